/*
 * Checks that the one-scan lookup of a month's holiday days agrees with the per-day holiday search
 * on every day of several months, on each storage engine. Each Rule literal is written by addRule
 * as a row of the taskhol table. The rules mix yearly, floating, one-time, user-listed, expired
 * and leap-day holidays. HolidayDaysOfMonth returns a bitset indexed by day of month, with bit 0
 * unused, while FindHolidays is called once per date for the same user. A few bits are then
 * checked against dates worked out by hand.
 */
#include "core/datastore/Table.h"
#include "core/holidays/HolidayFinder.h"
#include "core/mainwindow/MonthHolidays.h"
#include "support/TestStores.h"

#include <QtTest>

using namespace dv;

namespace {
// Fields that do not apply to a rule's kind are zero or a null date. For example, a yearly rule
// leaves start and end null and nth 0.
struct Rule {
    const char *name;
    bool fixed;
    QDate start, end;
    bool floating;
    int month, monthDay, nth, weekday;
    const char *who;
    QDate until;
};

void addRule(Store &store, const Rule &r, int n)
{
    Table t(store, QStringLiteral("taskhol"));
    t.open();
    t.append();
    // Recno becomes h1, h2 and so on in the order the rules are added, so every row gets a
    // distinct key.
    t.setValue("Recno", QStringLiteral("h%1").arg(n));
    t.setValue("Holiday", QLatin1String(r.name));
    t.setValue("Fixed", r.fixed);
    if (r.fixed) {
        t.setValue("FixStart", r.start);
        t.setValue("FixEnd", r.end);
    }
    t.setValue("Floating", r.floating);
    // For a one-time rule, Imonth and MonthDay are taken from its first day, as in the table's
    // other one-time rows.
    t.setValue("Imonth", r.fixed ? r.start.month() : r.month);
    t.setValue("MonthDay", r.fixed ? r.start.day() : r.monthDay);
    t.setValue("Nth", r.nth);
    t.setValue("DayOfWeek", r.weekday);
    // Global is true only for the exact text Everybody. Any other who value is kept as a semicolon
    // list of users.
    const bool global = QLatin1String(r.who) == QLatin1String("Everybody");
    t.setValue("Global", global);
    t.setValue("Who", QLatin1String(r.who));
    // QUntil is set only when an end date is given. Otherwise Until stays unwritten.
    t.setValue("QUntil", r.until.isValid());
    if (r.until.isValid())
        t.setValue("Until", r.until);
    t.post();
}
} // namespace

// The calendars ask for a month's holidays in one scan; every day must get
// the answer FindHolidays gives for it alone.
class TestMonthHolidays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameAsFindHolidays_data() { test::addEngineRows(); }
    void sameAsFindHolidays()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // ABC is the user asked about. Its rules include a winter break from 2001 into 2002, a
        // vacation from February into March 2002, a rule that ended in 2001, and a rule listed
        // only for DEF.
        const Rule rules[] = {
            {"New Year", false, {}, {}, false, 1, 1, 0, 0, "Everybody", {}},
            {"Winter break", true, QDate(2001, 12, 27), QDate(2002, 1, 4), false, 0, 0, 0, 0, "ABC;", {}},
            {"Memorial Day", false, {}, {}, true, 5, 0, 5, 2, "Everybody", {}},
            {"Thanksgiving", false, {}, {}, true, 11, 0, 4, 5, "Everybody", {}},
            {"Leap day", false, {}, {}, false, 2, 29, 0, 0, "Everybody", {}},
            {"Old rule", false, {}, {}, false, 3, 15, 0, 0, "Everybody", QDate(2001, 12, 31)},
            {"Someone else's", false, {}, {}, false, 3, 16, 0, 0, "DEF;", {}},
            {"Vacation", true, QDate(2002, 2, 25), QDate(2002, 3, 8), false, 0, 0, 0, 0, "ABC;DEF;", {}},
            {"Year end", false, {}, {}, false, 12, 31, 0, 0, "Everybody", {}},
        };
        int n = 0;
        for (const Rule &r : rules)
            addRule(ts.store(), r, ++n);
        Table holidays(ts.store(), QStringLiteral("taskhol"));
        holidays.open();
        const QString user = QStringLiteral("ABC");
        // The months cover the end of the winter break, both sides of the vacation, the floating
        // Memorial Day and Thanksgiving, December, and February of the leap year 2004.
        for (const QDate &month : {QDate(2002, 1, 1), QDate(2002, 2, 1), QDate(2002, 3, 1), QDate(2002, 5, 1),
                                   QDate(2002, 11, 1), QDate(2002, 12, 1), QDate(2004, 2, 1)}) {
            const std::bitset<32> days = HolidayDaysOfMonth(holidays, user, month.year(), month.month());
            for (int d = 1; d <= month.daysInMonth(); ++d) {
                const QDate date(month.year(), month.month(), d);
                const bool expected = !FindHolidays(holidays, user, true, nullptr, date).isEmpty();
                // Bit d of the bitset stands for day d, so day 1 is tested as bit 1.
                QVERIFY2(days.test(size_t(d)) == expected, qPrintable(date.toString(Qt::ISODate)));
            }
        }
        // A few days checked by hand.
        QVERIFY(HolidayDaysOfMonth(holidays, user, 2002, 1).test(1));
        QVERIFY(HolidayDaysOfMonth(holidays, user, 2002, 1).test(4));  // end of the winter break
        QVERIFY(HolidayDaysOfMonth(holidays, user, 2002, 5).test(27)); // last Monday of May 2002
        // 15 March is set out by an Until of 31 December 2001. The 16 March rule lists only DEF.
        QVERIFY(!HolidayDaysOfMonth(holidays, user, 2002, 3).test(15)); // ended
        QVERIFY(!HolidayDaysOfMonth(holidays, user, 2002, 3).test(16)); // not this user's
        // 8 March 2002 is the vacation's last day, and ABC is on its list.
        QVERIFY(HolidayDaysOfMonth(holidays, user, 2002, 3).test(8));
    }
};

QTEST_GUILESS_MAIN(TestMonthHolidays)
#include "tst_monthholidays.moc"
