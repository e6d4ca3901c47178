/*
 * Tests conversion between QDateTime and a day count: day zero is midnight on 1899-12-30, and the
 * fraction holds the time of day. It also tests weekday numbering, which runs from Sunday = 1 to
 * Saturday = 7.
 */
#include "core/datastore/DayCount.h"

#include <QtTest>

using namespace dv;

class TestDayCount : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<double>("count");
        QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("noon 1 Jan 1900") << QDateTime(QDate(1900, 1, 1), QTime(12, 0)) << 2.5;
        QTest::newRow("6am 2000-01-01") << QDateTime(QDate(2000, 1, 1), QTime(6, 0)) << 36526.25;
        // 18:00 on day −1 is −1 + 0.75, so the fraction still runs forward within the day.
        QTest::newRow("before day zero") << QDateTime(QDate(1899, 12, 29), QTime(18, 0)) << -0.25;
    }
    void roundTrip()
    {
        QFETCH(QDateTime, moment);
        QFETCH(double, count);
        QCOMPARE(toDayCount(moment), count);
        QCOMPARE(fromDayCount(count), moment);
    }
    void weekdayNumbering()
    {
        QCOMPARE(dayOfWeek(QDate(2026, 12, 13)), 1); // a Sunday
        QCOMPARE(dayOfWeek(QDate(2026, 12, 12)), 7); // a Saturday
        // An invalid date gives day number 0.
        QCOMPARE(dayNumber(QDate()), 0);
    }
};

QTEST_GUILESS_MAIN(TestDayCount)
#include "tst_daycount.moc"
