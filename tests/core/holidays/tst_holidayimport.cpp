// The built-in holiday table, the import of its lines through a holiday
// handle, and the import of iCalendar files.

#include "core/common/Clock.h"
#include "core/common/DateFormats.h"
#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/holidays/BuiltInHolidays.h"
#include "core/holidays/HolidayFinder.h"
#include "core/holidays/HolidayImport.h"
#include "core/holidays/HolidayRule.h"
#include "core/holidays/IcsHolidays.h"
#include "support/TestStores.h"

#include <QBuffer>
#include <QtTest>

#include <map>
#include <set>

using namespace dv;

namespace {

const QString kUser = QStringLiteral("JD");
const QDateTime kNow(QDate(2026, 3, 11), QTime(9, 41, 7));

// A handle as the holiday list opens it: the save rules on post.
struct HolidayHandle {
    explicit HolidayHandle(Store &store) : table(store, QStringLiteral("taskhol"))
    {
        table.beforePost = [](Table &t) { applyHolidaySaveRules(t); };
        table.open();
    }
    Table table;
};

BuiltInHoliday entry(const char *country, const char *name)
{
    const int c = builtInHolidayCountry(QLatin1String(country));
    for (const BuiltInHoliday &h : builtInHolidays(c)) {
        if (h.name == QString::fromUtf8(name))
            return h;
    }
    qFatal("no built-in entry %s / %s", country, name);
}

// The one result of importing a yearly rule (NotSaved when the import gave
// anything but one undated step).
HolidayImportResult ruleResult(const QList<HolidayImportStep> &steps)
{
    return steps.size() == 1 && !steps.front().date.isValid() ? steps.front().result : HolidayImportResult::NotSaved;
}

// The days of 2026 to 2030 on which each holiday falls, as findHolidays
// finds them.
std::map<QString, std::set<QDate>> datesFound(Table &t)
{
    std::map<QString, std::set<QDate>> found;
    HolidayLookupBatch batch(t); // the rules read once for all the days
    for (QDate d(2026, 1, 1); d <= QDate(2030, 12, 31); d = d.addDays(1)) {
        QStringList list;
        findHolidays(t, QStringLiteral("ZZ"), false, &list, d);
        for (const QString &line : std::as_const(list))
            found[line.section(QLatin1Char('\t'), 0, 0)].insert(d);
    }
    return found;
}

// Reference: the days these holidays fall on in 2026 to 2030, from the
// published calendars of the countries. A holiday on the same date every
// year is given as "MM-DD"; others by their five dates.
struct Reference {
    const char *name;
    std::vector<const char *> dates;
};

std::set<QDate> expand(const Reference &r)
{
    std::set<QDate> dates;
    for (const char *d : r.dates) {
        const QString s = QLatin1String(d);
        if (s.size() == 5) {
            for (int y = 2026; y <= 2030; ++y)
                dates.insert(QDate::fromString(QString::number(y) + QLatin1Char('-') + s, Qt::ISODate));
        } else {
            dates.insert(QDate::fromString(s, Qt::ISODate));
        }
    }
    return dates;
}

const std::map<QString, std::vector<Reference>> &references()
{
    static const std::map<QString, std::vector<Reference>> refs = {
        {QStringLiteral("United States"),
         {
             {"New Year's Day", {"01-01"}},
             {"Martin Luther King, Jr.", {"2026-01-19", "2027-01-18", "2028-01-17", "2029-01-15", "2030-01-21"}},
             {"Groundhog Day", {"02-02"}},
             {"Lincoln's Birthday", {"02-12"}},
             {"Valentine's Day", {"02-14"}},
             {"President's Day", {"2026-02-16", "2027-02-15", "2028-02-21", "2029-02-19", "2030-02-18"}},
             {"Washington's Birthday", {"02-22"}},
             {"Daylight Savings Time Begins", {"2026-03-08", "2027-03-14", "2028-03-12", "2029-03-11", "2030-03-10"}},
             {"St. Patrick's Day", {"03-17"}},
             {"April Fool's Day", {"04-01"}},
             {"Mother's Day", {"2026-05-10", "2027-05-09", "2028-05-14", "2029-05-13", "2030-05-12"}},
             {"Armed Forces Day", {"2026-05-16", "2027-05-15", "2028-05-20", "2029-05-19", "2030-05-18"}},
             {"Memorial Day (Observed)", {"2026-05-25", "2027-05-31", "2028-05-29", "2029-05-28", "2030-05-27"}},
             {"Flag Day", {"06-14"}},
             {"Juneteenth", {"06-19"}},
             {"Father's Day", {"2026-06-21", "2027-06-20", "2028-06-18", "2029-06-17", "2030-06-16"}},
             {"Independence Day", {"07-04"}},
             {"Labor Day", {"2026-09-07", "2027-09-06", "2028-09-04", "2029-09-03", "2030-09-02"}},
             {"Columbus Day (Observed)", {"2026-10-12", "2027-10-11", "2028-10-09", "2029-10-08", "2030-10-14"}},
             {"Halloween", {"10-31"}},
             {"Daylight Savings Time Ends", {"2026-11-01", "2027-11-07", "2028-11-05", "2029-11-04", "2030-11-03"}},
             {"Veterans Day", {"11-11"}},
             {"Thanksgiving", {"2026-11-26", "2027-11-25", "2028-11-23", "2029-11-22", "2030-11-28"}},
             {"Christmas", {"12-25"}},
             {"New Year's Eve", {"12-31"}},
             {"Easter Sunday", {"2026-04-05", "2027-03-28", "2028-04-16", "2029-04-01", "2030-04-21"}},
         }},
        {QStringLiteral("United Kingdom"),
         {
             {"New Year's Day", {"01-01"}},
             {"May Day", {"2026-05-04", "2027-05-03", "2028-05-01", "2029-05-07", "2030-05-06"}},
             {"Spring Bank Holiday", {"2026-05-25", "2027-05-31", "2028-05-29", "2029-05-28", "2030-05-27"}},
             {"Battle of the Boyne, Northern Ireland", {"07-12"}},
             {"Summer Bank Holiday", {"2026-08-31", "2027-08-30", "2028-08-28", "2029-08-27", "2030-08-26"}},
             {"Christmas Eve", {"12-24"}},
             {"Christmas", {"12-25"}},
             {"Boxing Day", {"12-26"}},
             {"New Year's Eve", {"12-31"}},
             {"Good Friday", {"2026-04-03", "2027-03-26", "2028-04-14", "2029-03-30", "2030-04-19"}},
             {"Easter Monday", {"2026-04-06", "2027-03-29", "2028-04-17", "2029-04-02", "2030-04-22"}},
         }},
        {QStringLiteral("Germany"),
         {
             {"Neujahr", {"01-01"}},
             {"Heilige Drei Könige", {"01-06"}},
             {"Maifeiertag", {"05-01"}},
             {"Tag der deutschen Einheit", {"10-03"}},
             {"Allerheiligen", {"11-01"}},
             {"Heiligabend", {"12-24"}},
             {"1. Weihnachtstag", {"12-25"}},
             {"2. Weihnachtstag", {"12-26"}},
             {"Silvester", {"12-31"}},
             {"Karfreitag", {"2026-04-03", "2027-03-26", "2028-04-14", "2029-03-30", "2030-04-19"}},
             {"Ostermontag", {"2026-04-06", "2027-03-29", "2028-04-17", "2029-04-02", "2030-04-22"}},
             {"Christi Himmelfahrt", {"2026-05-14", "2027-05-06", "2028-05-25", "2029-05-10", "2030-05-30"}},
             {"Pfingstmontag", {"2026-05-25", "2027-05-17", "2028-06-05", "2029-05-21", "2030-06-10"}},
             {"Fronleichnam", {"2026-06-04", "2027-05-27", "2028-06-15", "2029-05-31", "2030-06-20"}},
             {"Buß- und Bettag", {"2026-11-18", "2027-11-17", "2028-11-22", "2029-11-21", "2030-11-20"}},
         }},
        {QStringLiteral("France"),
         {
             {"Jour de l'An", {"01-01"}},
             {"Fête du Travail", {"05-01"}},
             {"Armistice 1945", {"05-08"}},
             {"Fête Nationale", {"07-14"}},
             {"Assomption", {"08-15"}},
             {"Toussaint", {"11-01"}},
             {"Armistice 1918", {"11-11"}},
             {"Noël", {"12-25"}},
             {"Lundi de Pâques", {"2026-04-06", "2027-03-29", "2028-04-17", "2029-04-02", "2030-04-22"}},
             {"Ascension", {"2026-05-14", "2027-05-06", "2028-05-25", "2029-05-10", "2030-05-30"}},
             {"Lundi de Pentecôte", {"2026-05-25", "2027-05-17", "2028-06-05", "2029-05-21", "2030-06-10"}},
         }},
        {QStringLiteral("Canada - English"),
         {
             {"New Year's Day", {"01-01"}},
             {"Canada Day", {"07-01"}},
             {"Civic Holiday", {"2026-08-03", "2027-08-02", "2028-08-07", "2029-08-06", "2030-08-05"}},
             {"Labour Day", {"2026-09-07", "2027-09-06", "2028-09-04", "2029-09-03", "2030-09-02"}},
             {"National Day for Truth and Reconciliation", {"09-30"}},
             {"Thanksgiving Day", {"2026-10-12", "2027-10-11", "2028-10-09", "2029-10-08", "2030-10-14"}},
             {"Remembrance Day", {"11-11"}},
             {"Christmas", {"12-25"}},
             {"Boxing Day", {"12-26"}},
             {"Good Friday", {"2026-04-03", "2027-03-26", "2028-04-14", "2029-03-30", "2030-04-19"}},
             {"Victoria Day", {"2026-05-18", "2027-05-24", "2028-05-22", "2029-05-21", "2030-05-20"}},
         }},
        {QStringLiteral("Australia"),
         {
             {"New Year's Day", {"01-01"}},
             {"Australia Day", {"01-26"}},
             {"ANZAC Day", {"04-25"}},
             {"King's Birthday", {"2026-06-08", "2027-06-14", "2028-06-12", "2029-06-11", "2030-06-10"}},
             {"Labour Day", {"2026-10-05", "2027-10-04", "2028-10-02", "2029-10-01", "2030-10-07"}},
             {"Boxing Day", {"12-26"}},
             {"Christmas", {"12-25"}},
             {"Good Friday", {"2026-04-03", "2027-03-26", "2028-04-14", "2029-03-30", "2030-04-19"}},
             {"Easter Saturday", {"2026-04-04", "2027-03-27", "2028-04-15", "2029-03-31", "2030-04-20"}},
             {"Easter Monday", {"2026-04-06", "2027-03-29", "2028-04-17", "2029-04-02", "2030-04-22"}},
         }},
    };
    return refs;
}

// A calendar as public-holiday services publish them: all-day events, some
// repeating yearly, a timed event and a monthly one among them, a folded
// line and a name with accents.
const char *kHolidayCalendar = "BEGIN:VCALENDAR\r\n"
                               "VERSION:2.0\r\n"
                               "PRODID:-//Example Government//Public Holidays//EN\r\n"
                               "CALSCALE:GREGORIAN\r\n"
                               "X-WR-CALNAME:Public holidays\r\n"
                               "BEGIN:VEVENT\r\n"
                               "UID:newyear@example.org\r\n"
                               "DTSTAMP:20250101T000000Z\r\n"
                               "DTSTART;VALUE=DATE:20260101\r\n"
                               "DTEND;VALUE=DATE:20260102\r\n"
                               "RRULE:FREQ=YEARLY\r\n"
                               "SUMMARY:New Year's Day\r\n"
                               "END:VEVENT\r\n"
                               "BEGIN:VEVENT\r\n"
                               "UID:thanks@example.org\r\n"
                               "DTSTAMP:20250101T000000Z\r\n"
                               "DTSTART;VALUE=DATE:20261126\r\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=4TH\r\n"
                               "SUMMARY:Thanksgiving\r\n"
                               "END:VEVENT\r\n"
                               "BEGIN:VEVENT\r\n"
                               "UID:goodfriday2026@example.org\r\n"
                               "DTSTAMP:20250101T000000Z\r\n"
                               "DTSTART;VALUE=DATE:20260403\r\n"
                               "DTEND;VALUE=DATE:20260404\r\n"
                               "SUMMARY:Good Friday\r\n"
                               "END:VEVENT\r\n"
                               "BEGIN:VEVENT\r\n"
                               "UID:fete@example.org\r\n"
                               "DTSTAMP:20250101T000000Z\r\n"
                               "DTSTART;VALUE=DATE:20260714\r\n"
                               "DTEND;VALUE=DATE:20260715\r\n"
                               "SUMMARY:F\xc3\xaate nationale de la R\xc3\xa9publique et des\r\n"
                               "  citoyens\r\n"
                               "END:VEVENT\r\n"
                               "BEGIN:VEVENT\r\n"
                               "UID:break@example.org\r\n"
                               "DTSTAMP:20250101T000000Z\r\n"
                               "DTSTART;VALUE=DATE:20261224\r\n"
                               "DTEND;VALUE=DATE:20270102\r\n"
                               "SUMMARY:Christmas break\r\n"
                               "END:VEVENT\r\n"
                               "BEGIN:VEVENT\r\n"
                               "UID:meeting@example.org\r\n"
                               "DTSTAMP:20250101T000000Z\r\n"
                               "DTSTART:20260310T090000Z\r\n"
                               "DTEND:20260310T100000Z\r\n"
                               "SUMMARY:Staff meeting\r\n"
                               "END:VEVENT\r\n"
                               "BEGIN:VEVENT\r\n"
                               "UID:payday@example.org\r\n"
                               "DTSTAMP:20250101T000000Z\r\n"
                               "DTSTART;VALUE=DATE:20260115\r\n"
                               "RRULE:FREQ=MONTHLY\r\n"
                               "SUMMARY:Pay day\r\n"
                               "END:VEVENT\r\n"
                               "END:VCALENDAR\r\n";

IcsHolidayFile readIcs(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readIcsHolidays(buffer);
}

} // namespace

class TestHolidayImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Session::current().currentUserId = QStringLiteral("JD");
    }

    void ruleText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1st") << "Jan01"
                             << "Jan 1st";
        QTest::newRow("2nd") << "Jan02"
                             << "Jan 2nd";
        QTest::newRow("3rd") << "Jan03"
                             << "Jan 3rd";
        QTest::newRow("11th") << "Feb11"
                              << "Feb 11th";
        QTest::newRow("12th") << "Feb12"
                              << "Feb 12th";
        QTest::newRow("13th") << "Jul13"
                              << "Jul 13th";
        QTest::newRow("21st") << "Apr21"
                              << "Apr 21st";
        QTest::newRow("22nd") << "Feb22"
                              << "Feb 22nd";
        QTest::newRow("23rd") << "Nov23"
                              << "Nov 23rd";
        QTest::newRow("25th") << "Dec25"
                              << "Dec 25th";
        QTest::newRow("31st") << "Dec31"
                              << "Dec 31st";
        QTest::newRow("fourth Thursday") << "45Nov"
                                         << "4th Thu in Nov";
        QTest::newRow("last Monday") << "52May"
                                     << "Last Mon in May";
        QTest::newRow("first Sunday") << "11Nov"
                                      << "1st Sun in Nov";
        QTest::newRow("third Saturday") << "37May"
                                        << "3rd Sat in May";
        QTest::newRow("Easter") << "E+0"
                                << "Easter Sunday";
        QTest::newRow("day before Easter") << "E-1"
                                           << "1 day before Easter";
        QTest::newRow("days before Easter") << "E-48"
                                            << "48 days before Easter";
        QTest::newRow("day after Easter") << "E+1"
                                          << "1 day after Easter";
        QTest::newRow("days after Easter") << "E+39"
                                           << "39 days after Easter";
        QTest::newRow("weekday before") << "2<May25"
                                        << "Mon before May 25th";
        QTest::newRow("weekday between") << "7>Jun20"
                                         << "Sat between Jun 20th and 26th";
        QTest::newRow("weekday between two months") << "7>Oct31"
                                                    << "Sat between Oct 31st and Nov 6th";
        QTest::newRow("equinox") << "EqSep"
                                 << "Equinox in Sep";
        QTest::newRow("unreadable") << "E+x"
                                    << "E+x";
        QTest::newRow("no such day") << "2<Feb30"
                                     << "2<Feb30";
    }
    void ruleText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(holidayRuleText(code), text);
    }

    void countries()
    {
        const QStringList c = builtInHolidayCountries();
        QCOMPARE(c.size(), 23);
        QCOMPARE(c.first(), QStringLiteral("Australia"));
        QCOMPARE(c.last(), QStringLiteral("United States"));
        QCOMPARE(builtInHolidayCountry(QStringLiteral("united kingdom")), 21);
        QCOMPARE(builtInHolidayCountry(QStringLiteral("Atlantis")), -1);
    }

    void importedFields_data() { test::addEngineRows(); }
    void importedFields()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Clock::setFixed(kNow);
        const auto resetClock = qScopeGuard([] { Clock::reset(); });
        test::TestStore ts(engine);
        HolidayHandle h(ts.store());
        Table &t = h.table;

        QCOMPARE(ruleResult(importBuiltInHoliday(t, entry("United States", "Thanksgiving"), kUser)),
                 HolidayImportResult::Imported);
        QVERIFY(t.findKey({11, QStringLiteral("Thanksgiving")}));
        QCOMPARE(t.asString("Holiday"), QStringLiteral("Thanksgiving"));
        QVERIFY(t.asBoolean("Floating"));
        QVERIFY(!t.asBoolean("Fixed"));
        QVERIFY(!t.asBoolean("QUntil"));
        QCOMPARE(t.asInteger("Imonth"), 11);
        QCOMPARE(t.asInteger("Nth"), 4);
        QCOMPARE(t.asInteger("DayOfWeek"), 5);
        QCOMPARE(t.asInteger("MonthDay"), 26);
        QCOMPARE(t.asString("Who"), QStringLiteral("Everybody"));
        QCOMPARE(holidayWhenText(t), QStringLiteral("Every Fourth Thursday in November perpetually"));

        QCOMPARE(importHolidayLine(t, QStringLiteral("Jan 1st\tNew Year's Day"), kUser), HolidayImportResult::Imported);
        QVERIFY(t.findKey({1, QStringLiteral("New Year's Day")}));
        QCOMPARE(t.asInteger("Imonth"), 1);
        QCOMPARE(t.asInteger("MonthDay"), 1);
        QVERIFY(t.asBoolean("Global"));
        QVERIFY(!t.asBoolean("Floating"));
        QCOMPARE(t.asString("Who"), QStringLiteral("Everybody"));
        QCOMPARE(t.asString("Recno"), QStringLiteral("New Year's Day"));
        QVERIFY(t.isNull("FixStart"));
        QVERIFY(t.isNull("Until"));
        // Stamped as added now by the user who imported it.
        QCOMPARE(t.asString("AddWho"), kUser);
        QCOMPARE(t.asDate("AddDate"), kNow.date());
        QCOMPARE(t.asTime("AddTime"), kNow.time());

        // The key field holds 22 characters: only Recno is cut.
        QCOMPARE(ruleResult(importBuiltInHoliday(t, entry("United States", "Martin Luther King, Jr."), kUser)),
                 HolidayImportResult::Imported);
        QVERIFY(t.findKey({1, QStringLiteral("Martin Luther King, Jr")}));
        QCOMPARE(t.asString("Recno"), QStringLiteral("Martin Luther King, Jr"));
        QCOMPARE(t.asString("Holiday"), QStringLiteral("Martin Luther King, Jr."));

        // The same line again is refused by the key, counted, and leaves
        // the handle browsing.
        HolidayImportCount count;
        count.add(importHolidayLine(t, QStringLiteral("Jan 1st\tNew Year's Day"), kUser));
        QCOMPARE(t.state(), Table::State::Browse);
        count.add(importHolidayLine(t, QStringLiteral("Dec 25th\tChristmas"), kUser));
        count.add(importHolidayLine(t, QStringLiteral("Last Mon in May\tMemorial Day (Observed)"), kUser));
        QCOMPARE(count.text(), QStringLiteral("2 imported, 1 already present"));
        QVERIFY(t.findKey({5, QStringLiteral("Memorial Day (Observed")}));
        QCOMPARE(t.asInteger("Nth"), 5);
        QCOMPARE(t.asInteger("DayOfWeek"), 2);
        QCOMPARE(t.asInteger("MonthDay"), 30);

        // A line no rule can be read from is not filed under January.
        count.add(importHolidayLine(t, QStringLiteral("Foo 3rd\tNonsense"), kUser));
        QCOMPARE(count.text(), QStringLiteral("2 imported, 1 already present, 1 not saved"));
        QCOMPARE(t.recordCount(), 5);
    }

    // Every entry of these countries, imported and evaluated through
    // findHolidays, falls on the days the countries observe.
    void referenceDates_data()
    {
        QTest::addColumn<QString>("country");
        for (const auto &[country, refs] : references())
            QTest::newRow(qPrintable(country)) << country;
    }
    void referenceDates()
    {
        QFETCH(QString, country);
        // Imported on New Year's Day 2026: the one-time holidays of 2026 to 2035.
        Clock::setFixed(QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
        const auto resetClock = qScopeGuard([] { Clock::reset(); });
        test::TestStore ts(QStringLiteral("sqlite"));
        HolidayHandle h(ts.store());
        const QList<BuiltInHoliday> entries = builtInHolidays(builtInHolidayCountry(country));
        HolidayImportCount count;
        int records = 0;
        for (const BuiltInHoliday &e : entries) {
            count.add(importBuiltInHoliday(h.table, e, kUser));
            records += e.computed() ? kComputedHolidayYears : 1;
        }
        QCOMPARE(count.imported, records);
        QCOMPARE(h.table.recordCount(), records);

        const auto found = datesFound(h.table);
        const std::vector<Reference> &refs = references().at(country);
        QCOMPARE(refs.size(), size_t(entries.size()));
        for (const Reference &r : refs) {
            const QString name = QString::fromUtf8(r.name);
            QVERIFY2(found.count(name), qPrintable(name));
            const std::set<QDate> expected = expand(r);
            if (found.at(name) != expected) {
                QStringList got;
                for (const QDate &d : found.at(name))
                    got << d.toString(Qt::ISODate);
                QFAIL(qPrintable(name + QStringLiteral(": ") + got.join(QLatin1Char(' '))));
            }
        }
    }

    // Every country imports whole (no two entries share a key) and each
    // entry falls on exactly one day of every year.
    void everyCountryOncePerYear()
    {
        Clock::setFixed(QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
        const auto resetClock = qScopeGuard([] { Clock::reset(); });
        const QStringList countries = builtInHolidayCountries();
        for (int c = 0; c < countries.size(); ++c) {
            // A store of its own for each country: quicker than emptying one.
            test::TestStore ts(QStringLiteral("sqlite"));
            HolidayHandle h(ts.store());
            const QList<BuiltInHoliday> entries = builtInHolidays(c);
            for (const BuiltInHoliday &e : entries) {
                for (const HolidayImportStep &step : importBuiltInHoliday(h.table, e, kUser))
                    QCOMPARE(step.result, HolidayImportResult::Imported);
            }
            const auto found = datesFound(h.table);
            QCOMPARE(found.size(), size_t(entries.size()));
            for (const auto &[name, dates] : found)
                QVERIFY2(dates.size() == 5, qPrintable(countries[c] + QStringLiteral(": ") + name));
        }
    }

    // Gregorian Easter Sunday against published tables of Easter dates.
    void easterSunday_data()
    {
        QTest::addColumn<QDate>("easter");
        const char *const dates[] = {// 2020 to 2036, as the Easter date tables list them.
                                     "2020-04-12", "2021-04-04", "2022-04-17", "2023-04-09", "2024-03-31", "2025-04-20",
                                     "2026-04-05", "2027-03-28", "2028-04-16", "2029-04-01", "2030-04-21", "2031-04-13",
                                     "2032-03-28", "2033-04-17", "2034-04-09", "2035-03-25", "2036-04-13",
                                     // Latest and earliest years, and years listed by their date.
                                     "1943-04-25", "2038-04-25", "2011-04-24", "2285-03-22", "2160-03-23", "1915-04-04",
                                     "1999-04-04", "1953-04-05", "2016-03-27", "2018-04-01"};
        for (const char *d : dates)
            QTest::newRow(d) << QDate::fromString(QLatin1String(d), Qt::ISODate);
    }
    void easterSunday()
    {
        QFETCH(QDate, easter);
        QCOMPARE(dv::easterSunday(easter.year()), easter);
    }

    // The holidays computed from their definitions, each through its entry
    // in the table, against published dates.
    void computedDates_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("date");
        struct Row {
            const char *country, *name, *date;
        };
        const Row rows[] = {
            // The Monday before 25 May, never the 25th itself.
            {"Canada - English", "Victoria Day", "2018-05-21"},
            {"Canada - English", "Victoria Day", "2024-05-20"},
            {"Canada - English", "Victoria Day", "2026-05-18"},
            {"Canada - English", "Victoria Day", "2989-05-18"},
            {"Canada - English", "Victoria Day", "2990-05-24"},
            {"Canada - English", "Victoria Day", "3396-05-23"},
            {"Canada - French", "Journée nationale des patriotes", "2026-05-18"},
            // The Wednesday before 23 November: the 16th when the 23rd is a
            // Wednesday.
            {"Germany", "Buß- und Bettag", "2026-11-18"},
            {"Germany", "Buß- und Bettag", "2028-11-22"},
            {"Germany", "Buß- und Bettag", "2031-11-19"},
            {"Germany", "Buß- und Bettag", "2032-11-17"},
            {"Germany", "Buß- und Bettag", "2033-11-16"},
            {"Germany", "Buß- und Bettag", "2034-11-22"},
            // The Saturday between 20 and 26 June.
            {"Sweden", "Midsommardagen", "2015-06-20"},
            {"Sweden", "Midsommardagen", "2026-06-20"},
            {"Sweden", "Midsommardagen", "2027-06-26"},
            {"Sweden", "Midsommardagen", "2028-06-24"},
            {"Sweden", "Midsommardagen", "2031-06-21"},
            {"Sweden", "Midsommardagen", "2049-06-26"},
            {"Finland", "Juhannuspäivä", "2030-06-22"},
            // Ascension, Pentecost and Corpus Christi.
            {"Austria", "Christi Himmelfahrt", "2019-05-30"},
            {"Austria", "Christi Himmelfahrt", "2020-05-21"},
            {"Denmark", "Pinsedag", "2019-06-09"},
            {"Denmark", "Pinsedag", "2020-05-31"},
            {"Austria", "Fronleichnam", "2019-06-20"},
            {"Austria", "Fronleichnam", "2020-06-11"},
            // Japan's equinox days, as observed and as calculated ahead.
            {"Japan", "Vernal Equinox Day", "2009-03-20"},
            {"Japan", "Vernal Equinox Day", "2010-03-21"},
            {"Japan", "Vernal Equinox Day", "2014-03-21"},
            {"Japan", "Vernal Equinox Day", "2024-03-20"},
            {"Japan", "Vernal Equinox Day", "2027-03-21"},
            {"Japan", "Vernal Equinox Day", "2030-03-20"},
            {"Japan", "Autumnal Equinox Day", "2012-09-22"},
            {"Japan", "Autumnal Equinox Day", "2013-09-23"},
            {"Japan", "Autumnal Equinox Day", "2016-09-22"},
            {"Japan", "Autumnal Equinox Day", "2024-09-22"},
            {"Japan", "Autumnal Equinox Day", "2025-09-23"},
            {"Japan", "Autumnal Equinox Day", "2028-09-22"},
            {"Japan", "Autumnal Equinox Day", "2030-09-23"},
            {"United Kingdom", "Good Friday", "2026-04-03"},
            {"United Kingdom", "Easter Monday", "2026-04-06"},
        };
        for (const Row &r : rows)
            QTest::newRow(qPrintable(QString::fromUtf8(r.name) + QLatin1Char(' ') + QLatin1String(r.date)))
                << QString::fromLatin1(r.country) << QString::fromUtf8(r.name)
                << QDate::fromString(QLatin1String(r.date), Qt::ISODate);
    }
    void computedDates()
    {
        QFETCH(QString, country);
        QFETCH(QString, name);
        QFETCH(QDate, date);
        const BuiltInHoliday h = entry(qPrintable(country), name.toUtf8().constData());
        QVERIFY(h.computed());
        QCOMPARE(builtInHolidayDate(h.code, date.year()), date);
    }

    // Ten days from the given one on, that day included; the note names
    // their years.
    void computedDays()
    {
        const BuiltInHoliday goodFriday = entry("United Kingdom", "Good Friday");
        const QList<QDate> onTheDay = builtInHolidayDates(goodFriday, QDate(2027, 3, 26));
        QCOMPARE(onTheDay.size(), kComputedHolidayYears);
        QCOMPARE(onTheDay.front(), QDate(2027, 3, 26));
        QCOMPARE(onTheDay.back(), QDate(2036, 4, 11));
        const QList<QDate> dayAfter = builtInHolidayDates(goodFriday, QDate(2027, 3, 27));
        QCOMPARE(dayAfter.front(), QDate(2028, 4, 14));
        QCOMPARE(dayAfter.size(), kComputedHolidayYears);
        QCOMPARE(builtInHolidayNote(goodFriday, QDate(2026, 12, 13)), QStringLiteral("one-time, 2027 to 2036"));
        QCOMPARE(builtInHolidayLine(goodFriday, QDate(2026, 1, 1)),
                 QStringLiteral("2 days before Easter\tGood Friday\tone-time, 2026 to 2035"));
        // The equinox days are known up to 2099 only.
        const QList<QDate> equinoxes = builtInHolidayDates(entry("Japan", "Vernal Equinox Day"), QDate(2095, 1, 1));
        QCOMPARE(equinoxes.size(), 5);
        QCOMPARE(equinoxes.back().year(), 2099);
        const BuiltInHoliday christmas = entry("United Kingdom", "Christmas");
        QVERIFY(!christmas.computed());
        QVERIFY(builtInHolidayDates(christmas, QDate(2026, 1, 1)).isEmpty());
        QCOMPARE(builtInHolidayLine(christmas, QDate(2026, 1, 1)), QStringLiteral("Dec 25th\tChristmas"));
    }

    // A country's holidays in the order of their days in the year asked.
    void dateOrder()
    {
        QStringList names;
        for (const BuiltInHoliday &h : builtInHolidays(builtInHolidayCountry(QStringLiteral("Australia")), 2026))
            names << h.name;
        QCOMPARE(names,
                 QStringList({"New Year's Day", "Australia Day", "Good Friday", "Easter Saturday", "Easter Monday",
                              "ANZAC Day", "King's Birthday", "Labour Day", "Christmas", "Boxing Day"}));
        for (int c = 0; c < builtInHolidayCountries().size(); ++c) {
            for (int year : {2026, 2038}) {
                QDate last;
                for (const BuiltInHoliday &h : builtInHolidays(c, year)) {
                    const QDate d = builtInHolidayDate(h.code, year);
                    QVERIFY2(d.isValid() && d >= last, qPrintable(h.name));
                    last = d;
                }
            }
        }
    }

    // A computed holiday comes as one-time holidays for everybody, one for
    // each of the next ten years, stamped as added; importing it again
    // finds each of them present.
    void computedImport_data() { test::addEngineRows(); }
    void computedImport()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        const QDateTime now(QDate(2026, 12, 13), QTime(19, 30));
        Clock::setFixed(now);
        const auto resetClock = qScopeGuard([] { Clock::reset(); });
        test::TestStore ts(engine);
        HolidayHandle h(ts.store());
        Table &t = h.table;
        const BuiltInHoliday karfreitag = entry("Germany", "Karfreitag");
        const QList<HolidayImportStep> steps = importBuiltInHoliday(t, karfreitag, kUser);
        // Good Friday of 2027 to 2036: two days before the published Easter Sundays.
        const QList<QDate> expected = {QDate(2027, 3, 26), QDate(2028, 4, 14), QDate(2029, 3, 30), QDate(2030, 4, 19),
                                       QDate(2031, 4, 11), QDate(2032, 3, 26), QDate(2033, 4, 15), QDate(2034, 4, 7),
                                       QDate(2035, 3, 23), QDate(2036, 4, 11)};
        QList<QDate> days;
        HolidayImportCount count;
        for (const HolidayImportStep &step : steps)
            days << step.date;
        count.add(steps);
        QCOMPARE(days, expected);
        QCOMPARE(count.text(), QStringLiteral("10 imported, 0 already present"));
        QCOMPARE(t.recordCount(), 10);
        QSet<QString> keys;
        for (t.first(); !t.eof(); t.next()) {
            QCOMPARE(t.asString("Holiday"), QStringLiteral("Karfreitag"));
            QVERIFY(t.asBoolean("Fixed"));
            QVERIFY(!t.asBoolean("Floating"));
            QVERIFY(t.asBoolean("Global"));
            QCOMPARE(t.asString("Who"), QStringLiteral("Everybody"));
            QCOMPARE(t.asDate("FixEnd"), t.asDate("FixStart"));
            QVERIFY(expected.contains(t.asDate("FixStart")));
            QCOMPARE(t.asInteger("Imonth"), t.asDate("FixStart").month());
            QCOMPARE(t.asInteger("MonthDay"), t.asDate("FixStart").day());
            QCOMPARE(t.asString("AddWho"), kUser);
            QCOMPARE(t.asDate("AddDate"), now.date());
            keys << t.asString("Recno");
        }
        QCOMPARE(keys.size(), 10);
        // Keyed by day and name: in date order within their month.
        QVERIFY(t.findKey({4, QStringLiteral("2031-04-11 Karfreitag")}));
        QCOMPARE(findHolidays(t, QStringLiteral("AB"), true, nullptr, QDate(2031, 4, 11)),
                 QStringLiteral("Karfreitag"));
        QCOMPARE(findHolidays(t, QStringLiteral("AB"), true, nullptr, QDate(2031, 4, 12)), QString());

        HolidayImportCount again;
        again.add(importBuiltInHoliday(t, karfreitag, kUser));
        QCOMPARE(again.text(), QStringLiteral("0 imported, 10 already present"));
        QCOMPARE(t.recordCount(), 10);
        QCOMPARE(t.state(), Table::State::Browse);

        // Two holidays of the same days whose long names begin alike are
        // two holidays, not one already present.
        for (const char *name : {"Karfreitag der Gemeinde Nord", "Karfreitag der Gemeinde Sued"}) {
            BuiltInHoliday local = karfreitag;
            local.name = QString::fromUtf8(name);
            HolidayImportCount c;
            c.add(importBuiltInHoliday(t, local, kUser));
            QCOMPARE(c.text(), QStringLiteral("10 imported, 0 already present"));
        }
        QCOMPARE(t.recordCount(), 30);
    }

    void icsRead()
    {
        const IcsHolidayFile f = readIcs(kHolidayCalendar);
        QCOMPARE(f.error, QString());
        QCOMPARE(f.holidays.size(), 5);
        QCOMPARE(f.skipped, QStringList({QStringLiteral("Staff meeting: not an all-day event"),
                                         QStringLiteral("Pay day: repeat rule cannot be kept")}));
        const RecordView &newYear = f.holidays[0].fields;
        QCOMPARE(newYear.asString("Holiday"), QStringLiteral("New Year's Day"));
        QVERIFY(!newYear.asBoolean("Fixed"));
        QVERIFY(!newYear.asBoolean("Floating"));
        QCOMPARE(newYear.asInteger("Imonth"), 1);
        QCOMPARE(newYear.asInteger("MonthDay"), 1);
        QCOMPARE(f.holidays[0].whenText(), QStringLiteral("Every January 1 perpetually"));
        const RecordView &thanks = f.holidays[1].fields;
        QVERIFY(thanks.asBoolean("Floating"));
        QCOMPARE(thanks.asInteger("Nth"), 4);
        QCOMPARE(thanks.asInteger("DayOfWeek"), 5);
        QCOMPARE(f.holidays[2].whenText(),
                 QStringLiteral("On ") + shortDateText(QDate(2026, 4, 3)) + QStringLiteral(" (1 day only)"));
        QCOMPARE(f.holidays[3].name(), QStringLiteral("Fête nationale de la République et des citoyens"));
        const RecordView &brk = f.holidays[4].fields;
        QVERIFY(brk.asBoolean("Fixed"));
        QCOMPARE(brk.asDate("FixStart"), QDate(2026, 12, 24));
        QCOMPARE(brk.asDate("FixEnd"), QDate(2027, 1, 1));
    }

    void icsImport_data() { test::addEngineRows(); }
    void icsImport()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        HolidayHandle h(ts.store());
        const IcsHolidayFile f = readIcs(kHolidayCalendar);
        HolidayImportCount first;
        for (const IcsHoliday &holiday : f.holidays)
            first.add(importIcsHoliday(h.table, holiday, QStringLiteral("JD")));
        QCOMPARE(first.text(), QStringLiteral("5 imported, 0 already present"));
        HolidayImportCount again;
        for (const IcsHoliday &holiday : f.holidays)
            again.add(importIcsHoliday(h.table, holiday, QStringLiteral("JD")));
        QCOMPARE(again.text(), QStringLiteral("0 imported, 5 already present"));
        QCOMPARE(h.table.recordCount(), 5);

        Table &t = h.table;
        QCOMPARE(findHolidays(t, QStringLiteral("AB"), true, nullptr, QDate(2029, 11, 22)),
                 QStringLiteral("Thanksgiving"));
        QStringList list;
        findHolidays(t, QStringLiteral("AB"), false, &list, QDate(2027, 1, 1));
        list.sort();
        QCOMPARE(list, QStringList({QStringLiteral("Christmas break\tEverybody"),
                                    QStringLiteral("New Year's Day\tEverybody")}));
        QCOMPARE(findHolidays(t, QStringLiteral("AB"), true, nullptr, QDate(2027, 4, 3)), QString());
        for (t.first(); !t.eof(); t.next()) {
            QCOMPARE(t.asString("AddWho"), QStringLiteral("JD"));
            QVERIFY(t.asString("Recno").size() >= 16);
        }
    }

    void icsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString notIcs = QStringLiteral("The file is not an iCalendar (.ics) file.");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << notIcs;
        QTest::newRow("other text") << QByteArray("Name,Date\nChristmas,2026-12-25\n") << notIcs;
        QTest::newRow("not UTF-8") << QByteArray("BEGIN:VCALENDAR\r\nSUMMARY:\xff\xfe\r\nEND:VCALENDAR\r\n") << notIcs;
        QByteArray cut(kHolidayCalendar);
        cut.truncate(cut.indexOf("SUMMARY:Good Friday"));
        QTest::newRow("cut short") << cut << QStringLiteral("The iCalendar file is not well formed: it is cut short.");
        QByteArray noStart(kHolidayCalendar);
        noStart.replace("DTSTART;VALUE=DATE:20260403\r\n", "");
        QTest::newRow("no start")
            << noStart
            << QStringLiteral(
                   "The iCalendar file is not well formed: the event \"Good Friday\" has no valid start date.");
        QByteArray badDate(kHolidayCalendar);
        badDate.replace("DTSTART;VALUE=DATE:20260403", "DTSTART;VALUE=DATE:2026-13-45");
        QTest::newRow("bad date")
            << badDate
            << QStringLiteral(
                   "The iCalendar file is not well formed: the event \"Good Friday\" has no valid start date.");
        QByteArray huge("BEGIN:VCALENDAR\r\n");
        huge += QByteArray(int(kMaxIcsFileSize), 'X');
        QTest::newRow("huge") << huge
                              << QStringLiteral("The file is larger than 2 MB: too large for a holiday calendar.");
    }
    void icsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const IcsHolidayFile f = readIcs(bytes);
        QCOMPARE(f.error, error);
        QVERIFY(f.holidays.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHolidayImport)
#include "tst_holidayimport.moc"
