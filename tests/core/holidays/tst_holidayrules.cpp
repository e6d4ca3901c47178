/*
 * Checks the holiday rule functions against fixed calendars. They cover the day of the nth weekday
 * in a month, whether a holiday record applies to a user on a date, whether a rule built from a
 * record matches a given day, and the sentence describing when a holiday falls. Three helpers
 * build in-memory records holding the fields the rule code reads: a yearly holiday, then a
 * floating or one-time variant made by changing its flags. Each check is data-driven, so a _data
 * slot adds rows and the slot of the same name fetches and compares them. The expected texts rely
 * on the US English locale and the M/d/yyyy short date format that initTestCase sets before any
 * other slot runs.
 */
#include "core/common/DateFormats.h"
#include "core/datastore/RecordView.h"
#include "core/holidays/HolidayRule.h"

#include <QtTest>

using namespace dv;

namespace {

// Builds a yearly holiday on a fixed month and day that applies to everybody and never ends. Until
// holds a null value of type QDate rather than an empty QVariant, the same form applies() uses
// when a row has no end date.
MapRecord annual(int month, int day)
{
    return MapRecord{{"Holiday", "Day"},
                     {"Fixed", false},
                     {"Floating", false},
                     {"Imonth", month},
                     {"MonthDay", day},
                     {"QUntil", false},
                     {"Until", QVariant(QMetaType(QMetaType::QDate))},
                     {"Global", true},
                     {"Who", "Everybody"}};
}

MapRecord floating(int month, int nth, int weekday)
{
    // MonthDay gets (nth - 1) * 7 + weekday, so floating(5, 5, 2) stores 30. The rule itself comes
    // from the Floating, Nth and DayOfWeek fields set below.
    MapRecord r = annual(month, (nth - 1) * 7 + weekday);
    r.set("Floating", true);
    r.set("Nth", nth);
    r.set("DayOfWeek", weekday);
    return r;
}

MapRecord oneTime(QDate start, QDate end)
{
    // Imonth and MonthDay are taken from the first day, so the record also reads as a yearly
    // holiday on that date until Fixed is set.
    MapRecord r = annual(start.month(), start.day());
    r.set("Fixed", true);
    r.set("FixStart", start);
    r.set("FixEnd", end);
    return r;
}

} // namespace

class TestHolidayRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Month names in the when-texts, such as May and December, come from this locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Gives dates such as 7/4/2024 and 12/31/2030 in the expected when-texts.
        setShortDateFormat("M/d/yyyy");
    }

    void nthWeekday_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("day");
        // March 2024 has five Fridays: 1, 8, 15, 22, 29.
        QTest::newRow("last Friday, five in the month") << 2024 << 3 << 5 << 6 << 29;
        QTest::newRow("fourth Friday") << 2024 << 3 << 4 << 6 << 22;
        QTest::newRow("first Friday on the 1st") << 2024 << 3 << 1 << 6 << 1;
        QTest::newRow("first Saturday") << 2024 << 3 << 1 << 7 << 2;
        QTest::newRow("last Sunday, four in the month") << 2024 << 2 << 5 << 1 << 25;
        QTest::newRow("last Thursday on leap day") << 2024 << 2 << 5 << 5 << 29;
        QTest::newRow("last Thursday, February 2023") << 2023 << 2 << 5 << 5 << 23;
        QTest::newRow("fourth Thursday of November 2024") << 2024 << 11 << 4 << 5 << 28;
        QTest::newRow("last Monday of May 2021") << 2021 << 5 << 5 << 2 << 31;
        // 1900 is not a leap year, so the last Wednesday must fall within 28 days.
        QTest::newRow("February 1900 has 28 days") << 1900 << 2 << 5 << 4 << 28;
        // Any nth above 5 is treated like 5, giving the last Friday again.
        QTest::newRow("nth 6 counts as last") << 2024 << 3 << 6 << 6 << 29;
        QTest::newRow("nth 0") << 2024 << 3 << 0 << 6 << 0;
        QTest::newRow("weekday 0") << 2024 << 3 << 1 << 0 << 0;
        QTest::newRow("weekday 8") << 2024 << 3 << 1 << 8 << 0;
        QTest::newRow("month 13") << 2024 << 13 << 1 << 1 << 0;
    }
    void nthWeekday()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, nth);
        QFETCH(int, weekday);
        QFETCH(int, day);
        QCOMPARE(nthWeekdayOfMonth(year, month, nth, weekday), day);
    }

    void applies_data()
    {
        QTest::addColumn<bool>("global");
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("qUntil");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("applies");
        const QDate d(2003, 1, 1);
        // The Who list uses semicolon-terminated initials. Only the Global flag makes a rule apply
        // to everyone; the text Everybody alone does not (see the not global, Everybody row).
        QTest::newRow("global") << true << "Everybody" << false << QDate() << "AB" << d << true;
        QTest::newRow("listed JD") << false << "JD;MK;" << false << QDate() << "JD" << d << true;
        QTest::newRow("listed MK") << false << "JD;MK;" << false << QDate() << "MK" << d << true;
        QTest::newRow("not listed") << false << "JD;MK;" << false << QDate() << "AB" << d << false;
        // The user is found as a substring of the list, so D matches through JD. The match is
        // case-sensitive, so jd does not match JD.
        QTest::newRow("substring D") << false << "JD;MK;" << false << QDate() << "D" << d << true;
        QTest::newRow("case counts") << false << "JD;MK;" << false << QDate() << "jd" << d << false;
        QTest::newRow("not global, Everybody") << false << "Everybody" << false << QDate() << "AB" << d << false;
        // The Until date counts as the last day the holiday applies. With QUntil set but no Until
        // date, the rule applies on no day at all.
        QTest::newRow("until the day itself") << true << "Everybody" << true << d << "AB" << d << true;
        QTest::newRow("past until") << true << "Everybody" << true << d << "AB" << d.addDays(1) << false;
        QTest::newRow("empty until") << true << "Everybody" << true << QDate() << "AB" << d << false;
        QTest::newRow("until ignored without QUntil")
            << true << "Everybody" << false << d << "AB" << d.addYears(1) << true;
    }
    void applies()
    {
        QFETCH(bool, global);
        QFETCH(QString, who);
        QFETCH(bool, qUntil);
        QFETCH(QDate, until);
        QFETCH(QString, user);
        QFETCH(QDate, date);
        QFETCH(bool, applies);
        MapRecord r = annual(1, 1);
        r.set("Global", global);
        r.set("Who", who);
        r.set("QUntil", qUntil);
        // An invalid row date is stored as a typed null date, the same form annual() uses.
        r.set("Until", until.isValid() ? QVariant(until) : QVariant(QMetaType(QMetaType::QDate)));
        QCOMPARE(holidayApplies(r, user, date), applies);
    }

    void ruleMatches_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("matches");
        // A 29 February rule matches only in leap years. In other years it moves to neither 28
        // February nor 1 March.
        QTest::newRow("29 Feb in 2000") << "feb29" << QDate(2000, 2, 29) << true;
        QTest::newRow("no 29 Feb in 1900: not on 1 Mar") << "feb29" << QDate(1900, 3, 1) << false;
        QTest::newRow("no 29 Feb in 2001: not on 28 Feb") << "feb29" << QDate(2001, 2, 28) << false;
        // The one-time span runs from 20 January to 17 February 2024, both ends inclusive, and
        // matching continues across the month boundary.
        QTest::newRow("span, inside, next month") << "span" << QDate(2024, 2, 10) << true;
        QTest::newRow("span, last day") << "span" << QDate(2024, 2, 17) << true;
        QTest::newRow("span, after") << "span" << QDate(2024, 2, 18) << false;
        QTest::newRow("span, before") << "span" << QDate(2024, 1, 19) << false;
        // This span runs from 28 December 2023 to 3 January 2024, so it must match across the
        // change of year.
        QTest::newRow("year end span, next year") << "yearend" << QDate(2024, 1, 2) << true;
        // floating(5, 5, 2) is the last Monday of May, which is 27 May in 2024. The last Monday of
        // June (24 June) shares nth and weekday but lies in another month, so it does not match.
        QTest::newRow("floating in its month") << "float" << QDate(2024, 5, 27) << true;
        QTest::newRow("floating, another Monday") << "float" << QDate(2024, 5, 20) << false;
        QTest::newRow("floating, same day other month") << "float" << QDate(2024, 6, 24) << false;
        QTest::newRow("specific day, other month") << "dec25" << QDate(2024, 11, 25) << false;
        QTest::newRow("specific day") << "dec25" << QDate(1999, 12, 25) << true;
    }
    void ruleMatches()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, date);
        QFETCH(bool, matches);
        MapRecord r;
        if (kind == "feb29")
            r = annual(2, 29);
        else if (kind == "span")
            r = oneTime(QDate(2024, 1, 20), QDate(2024, 2, 17));
        else if (kind == "yearend")
            r = oneTime(QDate(2023, 12, 28), QDate(2024, 1, 3));
        else if (kind == "float")
            r = floating(5, 5, 2);
        else
            r = annual(12, 25);
        const HolidayRule rule = HolidayRule::fromRecord(r);
        // matches() receives the date both as year, month and day and as a day count from 30
        // December 1899. For example, 31 December 1899 gives 1 and 1 January 1900 gives 2.
        QCOMPARE(rule.matches("AB", date.year(), date.month(), date.day(),
                              int(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay())),
                 matches);
    }

    void whenText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // A one-time holiday whose start and end are the same day is written as On ... (1 day
        // only). A span that ends on another day is written as From ... thru ....
        QTest::newRow("one day") << "oneday"
                                 << "On 7/4/2024 (1 day only)";
        QTest::newRow("several days") << "span"
                                      << "From 12/28/2023 thru 1/3/2024";
        // Nth 5 is named Last and Nth 4 Fourth. Without an end date the text ends in perpetually;
        // with QUntil set it ends in until and the formatted date.
        QTest::newRow("floating perpetually") << "float"
                                              << "Every Last Monday in May perpetually";
        QTest::newRow("floating until") << "floatuntil"
                                        << "Every Fourth Thursday in November until 12/31/2030";
        QTest::newRow("first Sunday") << "firstsunday"
                                      << "Every First Sunday in March perpetually";
        QTest::newRow("specific perpetually") << "dec25"
                                              << "Every December 25 perpetually";
        QTest::newRow("specific until") << "dec25until"
                                        << "Every December 25 until 1/1/2003";
        // A floating rule with Nth 0, a rule with month 0, or a weekday of 9 gives an empty text
        // instead of a sentence.
        QTest::newRow("floating without Nth") << "nonth"
                                              << "";
        QTest::newRow("without month") << "nomonth"
                                       << "";
        QTest::newRow("weekday out of range") << "badweekday"
                                              << "";
    }
    void whenText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        MapRecord r;
        if (kind == "oneday") {
            r = oneTime(QDate(2024, 7, 4), QDate(2024, 7, 4));
        } else if (kind == "span") {
            r = oneTime(QDate(2023, 12, 28), QDate(2024, 1, 3));
        } else if (kind == "float") {
            r = floating(5, 5, 2);
        } else if (kind == "floatuntil") {
            r = floating(11, 4, 5);
            r.set("QUntil", true);
            r.set("Until", QDate(2030, 12, 31));
        } else if (kind == "firstsunday") {
            r = floating(3, 1, 1);
        } else if (kind == "dec25") {
            r = annual(12, 25);
        } else if (kind == "dec25until") {
            r = annual(12, 25);
            r.set("QUntil", true);
            r.set("Until", QDate(2003, 1, 1));
        } else if (kind == "nonth") {
            r = floating(5, 1, 2);
            r.set("Nth", 0);
        } else if (kind == "nomonth") {
            r = annual(0, 25);
        } else {
            r = floating(5, 1, 9);
        }
        QCOMPARE(holidayWhenText(r), text);
    }
};

QTEST_GUILESS_MAIN(TestHolidayRules)
#include "tst_holidayrules.moc"
