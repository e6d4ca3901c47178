/*
 * Data-driven tests for the date helpers: each *_data slot fills a row table, and the slot with
 * the same name fetches one row and compares the helper's result with it. relativeDateText reads
 * "today" from Clock, which is pinned per row, and cleanup resets Clock after every row so a fixed
 * moment never leaks into the next test. initTestCase runs first and pins the process to Berlin
 * time, which the localToUtc expectations depend on.
 */
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/datastore/DayCount.h"

#include <QtTest>

#include <ctime>

using namespace dv;

class TestDateHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // CTest runs every test in this zone; pin it also for a run by hand.
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C runtime re-read TZ. Setting the variable alone would leave the zone
        // the process loaded at start in force for local-time conversions.
        tzset();
    }
    // QtTest calls cleanup after each test function and after each of its data rows, so every row
    // starts with the real clock again.
    void cleanup() { Clock::reset(); }

    void relativeDateText_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        const QDate wed(2026, 12, 16); // a Wednesday
        QTest::newRow("today") << wed << wed << "Today";
        QTest::newRow("yesterday") << wed << QDate(2026, 12, 15) << "Yesterday";
        QTest::newRow("tomorrow") << wed << QDate(2026, 12, 17) << "Tomorrow";
        // Past: weeks count from the start of the date's week.
        QTest::newRow("10 days back, a Sunday") << wed << QDate(2026, 12, 6) << "10 days ago";
        // 45 days back is still shown in days. One day more (the next row) switches to weeks.
        QTest::newRow("45 days back, a Sunday") << wed << QDate(2026, 11, 1) << "45 days ago";
        // Weeks are counted from the Sunday that starts the date's week. Saturday 31 Oct belongs
        // to the week of Sunday 25 Oct, which is 52 days before Wed 16 Dec, and 52 / 7 gives 7
        // whole weeks.
        QTest::newRow("46 days back, a Saturday") << wed << QDate(2026, 10, 31) << "7 wks ago";
        QTest::newRow("50 days back, a Tuesday") << wed << QDate(2026, 10, 27) << "7 wks ago";
        // The dates are the same 50 days apart as the previous row, but today is Sunday 20 Dec, so
        // 25 Oct to 20 Dec is 56 days, which gives 8 weeks.
        QTest::newRow("50 days back, a Saturday") << QDate(2026, 12, 20) << QDate(2026, 10, 31) << "8 wks ago";
        // October to December is two calendar months, so weeks still apply: Sunday 27 Sep to 16
        // Dec is 80 days, which gives 11 weeks.
        QTest::newRow("two calendar months back") << wed << QDate(2026, 10, 1) << "11 wks ago";
        // Months take over once the calendar months differ by three, whatever the day of the
        // month.
        QTest::newRow("three calendar months back") << wed << QDate(2026, 9, 30) << "3 mons ago";
        QTest::newRow("13 months back") << wed << QDate(2025, 11, 16) << "13 mons ago";
        QTest::newRow("January of the year before last") << wed << QDate(2024, 1, 10) << "35 mons ago";
        // Years take over once the calendar years differ by three. 2024 in the previous row
        // differs by two and stays in months.
        QTest::newRow("three calendar years back") << wed << QDate(2023, 12, 20) << "3 yrs ago";
        QTest::newRow("3 years 1 month back") << wed << QDate(2023, 11, 5) << "3 yrs 1 mon ago";
        QTest::newRow("4 years 2 months back") << wed << QDate(2022, 10, 16) << "4 yrs 2 mons ago";
        QTest::newRow("exactly 4 years back") << wed << QDate(2022, 12, 16) << "4 yrs ago";
        // An invalid date gives the same text as 1899-12-30, day zero of the day count: 127 years
        // × 12 months back.
        QTest::newRow("empty date field") << wed << QDate() << "127 yrs ago";
        QTest::newRow("day zero") << wed << QDate(1899, 12, 30) << "127 yrs ago";
        // Future: weeks count from the start of this week.
        QTest::newRow("20 days ahead") << wed << QDate(2027, 1, 5) << "20 days";
        QTest::newRow("38 days ahead") << wed << QDate(2027, 1, 23) << "38 days";
        // Forward weeks count from this week's Sunday, 13 Dec: 13 Dec to 24 Jan is 42 days, which
        // is 6 weeks.
        QTest::newRow("39 days ahead") << wed << QDate(2027, 1, 24) << "6 wks";
        QTest::newRow("two calendar months ahead") << wed << QDate(2027, 2, 28) << "11 wks";
        QTest::newRow("three calendar months ahead") << wed << QDate(2027, 3, 1) << "3 mons";
        QTest::newRow("24 months ahead") << wed << QDate(2028, 12, 31) << "24 mons";
        // The switch to years uses the year difference (2029 − 2026 = 3), but the value comes from
        // months: Dec 2026 to Jan 2029 is 25 months, which is 2 yrs 1 mon.
        QTest::newRow("three calendar years ahead") << wed << QDate(2029, 1, 5) << "2 yrs 1 mon";
        QTest::newRow("exactly 3 years ahead") << wed << QDate(2029, 12, 16) << "3 yrs";
        QTest::newRow("4 years 3 months ahead") << wed << QDate(2031, 3, 1) << "4 yrs 3 mons";
    }
    void relativeDateText()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, date);
        QFETCH(QString, text);
        // The fixed moment supplies the reference date that relativeDateText measures from.
        Clock::setFixed(QDateTime(today, QTime(15, 30)));
        QCOMPARE(dv::relativeDateText(date), text);
    }

    void daysInMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("plain");
        QTest::addColumn<int>("gregorian");
        // The "plain" column ignores the century rule, so 1900 and 2100 get 29 days. The Gregorian
        // variant gives 28 for those years and 29 for 2000.
        QTest::newRow("February 1900") << 2 << 1900 << 29 << 28;
        QTest::newRow("February 2000") << 2 << 2000 << 29 << 29;
        QTest::newRow("February 2024") << 2 << 2024 << 29 << 29;
        QTest::newRow("February 2026") << 2 << 2026 << 28 << 28;
        QTest::newRow("February 2100") << 2 << 2100 << 29 << 28;
        QTest::newRow("January") << 1 << 2026 << 31 << 31;
        QTest::newRow("April") << 4 << 2026 << 30 << 30;
        QTest::newRow("December") << 12 << 2026 << 31 << 31;
        // An out-of-range month gives 0 from both functions rather than failing.
        QTest::newRow("month 13") << 13 << 2026 << 0 << 0;
    }
    void daysInMonth()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, plain);
        QFETCH(int, gregorian);
        QCOMPARE(dv::daysInMonth(month, year), plain);
        QCOMPARE(daysInMonthGregorian(month, year), gregorian);
        // The guard keeps month 13 from building an invalid QDate. Only rows that pass it are
        // checked against Qt's own calendar.
        if (month >= 1 && month <= 12 && year > 1752)
            QCOMPARE(gregorian, QDate(year, month, 1).daysInMonth());
    }

    void firstOfMonth_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("next");
        QTest::addColumn<QDate>("previous");
        QTest::newRow("mid-year") << QDate(2026, 5, 31) << QDate(2026, 6, 1) << QDate(2026, 4, 1);
        QTest::newRow("December") << QDate(2026, 12, 16) << QDate(2027, 1, 1) << QDate(2026, 11, 1);
        QTest::newRow("January") << QDate(2026, 1, 1) << QDate(2026, 2, 1) << QDate(2025, 12, 1);
        // An invalid input date yields an invalid date in both directions.
        QTest::newRow("invalid") << QDate() << QDate() << QDate();
    }
    void firstOfMonth()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, next);
        QFETCH(QDate, previous);
        QCOMPARE(firstOfNextMonth(date), next);
        QCOMPARE(firstOfPrevMonth(date), previous);
    }

    // Converted with the offset in force at that moment, so a summer time is
    // two hours ahead of UTC in Berlin and a winter time one.
    void localToUtc_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QDateTime>("utc");
        QTest::newRow("winter") << QDateTime(QDate(2026, 1, 15), QTime(12, 0))
                                << QDateTime(QDate(2026, 1, 15), QTime(11, 0), Qt::UTC);
        QTest::newRow("summer") << QDateTime(QDate(2026, 7, 1), QTime(12, 0))
                                << QDateTime(QDate(2026, 7, 1), QTime(10, 0), Qt::UTC);
        QTest::newRow("summer, across midnight")
            << QDateTime(QDate(2001, 6, 1), QTime(1, 30)) << QDateTime(QDate(2001, 5, 31), QTime(23, 30), Qt::UTC);
        // On this day the Berlin clock jumps from 02:00 to 03:00. This row and the next sit just
        // before and just after the jump, at offsets of one and two hours.
        QTest::newRow("last winter hour")
            << QDateTime(QDate(2026, 3, 29), QTime(1, 59)) << QDateTime(QDate(2026, 3, 29), QTime(0, 59), Qt::UTC);
        QTest::newRow("first summer hour")
            << QDateTime(QDate(2026, 3, 29), QTime(3, 0)) << QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC);
    }
    void localToUtc()
    {
        QFETCH(QDateTime, local);
        QFETCH(QDateTime, utc);
        QCOMPARE(dv::localToUtc(local), utc);
        // The result must also carry the UTC spec, not just compare equal as an instant.
        QCOMPARE(dv::localToUtc(local).timeSpec(), Qt::UTC);
        // The day-count overload must agree with the QDateTime overload once the UTC date and time
        // are turned into a day count.
        QCOMPARE(dv::localToUtc(toDayCount(local)), toDayCount(utc.date(), utc.time()));
    }
};

QTEST_GUILESS_MAIN(TestDateHelpers)
#include "tst_datehelpers.moc"
