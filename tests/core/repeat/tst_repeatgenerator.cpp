/*
 * Table tests for RepeatGenerator, which turns a RepeatSettings pattern into the dates between a
 * start and an end, leaving out the master date. Small helpers build settings for each pattern;
 * dates_data lists ranges with the dates expected in order, and dates() compares them with what
 * the generator returns. Further slots pin the longest accepted range, a full daily run, early
 * stop through a sink callback, and how everyFromText clamps a typed count to each pattern's
 * range.
 */
#include "core/repeat/RepeatGenerator.h"

#include <QtTest>

using namespace dv;

// Lets RepeatSettings be a test column, so QTest::addColumn and QFETCH can carry whole settings
// objects.
Q_DECLARE_METATYPE(dv::RepeatSettings)

namespace {

// Weekdays 1 = Sunday .. 7 = Saturday.
enum { Sun = 1, Mon, Tue, Wed, Thu, Fri, Sat };

RepeatSettings daily(int every, bool avoidSat = false, bool avoidSun = false)
{
    RepeatSettings s;
    s.pattern = RepeatPattern::Daily;
    s.every = every;
    s.avoidSaturdays = avoidSat;
    s.avoidSundays = avoidSun;
    return s;
}

// Weekdays use the 1 = Sunday .. 7 = Saturday numbering of the enum above.
RepeatSettings weekly(int every, std::initializer_list<int> weekdays)
{
    RepeatSettings s;
    s.pattern = RepeatPattern::Weekly;
    s.every = every;
    for (int w : weekdays)
        s.setWeekday(w, true);
    return s;
}

RepeatSettings daysOfMonth(int every, std::initializer_list<int> days, bool avoidSat = false, bool avoidSun = false)
{
    RepeatSettings s;
    s.pattern = RepeatPattern::DaysOfMonth;
    s.every = every;
    for (int d : days)
        s.setMonthDay(d, true);
    s.avoidSaturdays = avoidSat;
    s.avoidSundays = avoidSun;
    return s;
}

// Ordinals and weekdays are independent sets; every chosen ordinal is combined with every chosen
// weekday in each month of the series.
RepeatSettings weekOfMonth(int every, std::initializer_list<RepeatOrdinal> ordinals,
                           std::initializer_list<int> weekdays)
{
    RepeatSettings s;
    s.pattern = RepeatPattern::WeekOfMonth;
    s.every = every;
    for (RepeatOrdinal o : ordinals)
        s.setOrdinal(o, true);
    for (int w : weekdays)
        s.setWeekday(w, true);
    return s;
}

// Only the pattern is set; the tests treat the start date's day and month as the yearly
// anniversary.
RepeatSettings annually()
{
    RepeatSettings s;
    s.pattern = RepeatPattern::Annually;
    return s;
}

QDate D(int y, int m, int d) { return QDate(y, m, d); }

} // namespace

class TestRepeatGenerator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dates_data()
    {
        QTest::addColumn<RepeatSettings>("settings");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("master");
        QTest::addColumn<QList<QDate>>("expected");

        // A date far outside every range below, so no generated date is ever dropped as the
        // master.
        const QDate noMaster(1990, 1, 1);

        // Daily ------------------------------------------------------------
        // Monday 6 March 2023 to Sunday 19 March: the ten weekdays.
        QTest::newRow("daily avoiding weekends gives ten weekdays")
            << daily(1, true, true) << D(2023, 3, 6) << D(2023, 3, 19) << noMaster
            << QList<QDate>{D(2023, 3, 6),  D(2023, 3, 7),  D(2023, 3, 8),  D(2023, 3, 9),  D(2023, 3, 10),
                            D(2023, 3, 13), D(2023, 3, 14), D(2023, 3, 15), D(2023, 3, 16), D(2023, 3, 17)};
        // The master date is dropped from the output while the surrounding days keep their places.
        QTest::newRow("daily skips the master date") << daily(1) << D(2023, 3, 6) << D(2023, 3, 9) << D(2023, 3, 7)
                                                     << QList<QDate>{D(2023, 3, 6), D(2023, 3, 8), D(2023, 3, 9)};
        // Steps still count from the start: 6 March is the master and drops out, leaving 9, 12 and
        // 15 three days apart.
        QTest::newRow("daily starting on the master date starts one step later")
            << daily(3) << D(2023, 3, 6) << D(2023, 3, 15) << D(2023, 3, 6)
            << QList<QDate>{D(2023, 3, 9), D(2023, 3, 12), D(2023, 3, 15)};
        // Every 2 days from Friday 10 March: the Sunday 12th is skipped, not
        // moved to the Monday; the steps keep their rhythm.
        QTest::newRow("daily avoided day is skipped, never moved")
            << daily(2, false, true) << D(2023, 3, 10) << D(2023, 3, 17) << noMaster
            << QList<QDate>{D(2023, 3, 10), D(2023, 3, 14), D(2023, 3, 16)};
        // Every 5 days from 1 March gives 1, 6 and 11; the next step, the 16th, is past the end on
        // the 14th and is not emitted.
        QTest::newRow("daily step past the end date") << daily(5) << D(2023, 3, 1) << D(2023, 3, 14) << noMaster
                                                      << QList<QDate>{D(2023, 3, 1), D(2023, 3, 6), D(2023, 3, 11)};
        QTest::newRow("daily one-day range")
            << daily(1) << D(2023, 3, 1) << D(2023, 3, 1) << noMaster << QList<QDate>{D(2023, 3, 1)};
        // An end before the start yields an empty list rather than a failure.
        QTest::newRow("daily end before start")
            << daily(1) << D(2023, 3, 5) << D(2023, 3, 1) << noMaster << QList<QDate>{};
        // A count of 1000 is clamped to 364: 1 January 2023 plus 364 days is 31 December 2023, and
        // another 364 days, across leap 2024, is 29 December 2024.
        QTest::newRow("daily count above its range counts as 364")
            << daily(1000) << D(2023, 1, 1) << D(2024, 12, 31) << noMaster
            << QList<QDate>{D(2023, 1, 1), D(2023, 12, 31), D(2024, 12, 29)};
        // A count of 0 is raised to 1, giving every day.
        QTest::newRow("daily count below its range counts as 1")
            << daily(0) << D(2023, 1, 1) << D(2023, 1, 3) << noMaster
            << QList<QDate>{D(2023, 1, 1), D(2023, 1, 2), D(2023, 1, 3)};

        // Weekly -----------------------------------------------------------
        // Wednesday 1 March 2023: that week gives only its Thursday.
        QTest::newRow("weekly every 2 weeks Mon and Thu from a Wednesday")
            << weekly(2, {Mon, Thu}) << D(2023, 3, 1) << D(2023, 3, 31) << noMaster
            << QList<QDate>{D(2023, 3, 2), D(2023, 3, 13), D(2023, 3, 16), D(2023, 3, 27), D(2023, 3, 30)};
        // Weeks run Sunday to Saturday: Sunday 5 March and Saturday 11 March share a week, and the
        // dates still come out in calendar order.
        QTest::newRow("weekly days in week order Sunday first")
            << weekly(1, {Sat, Sun}) << D(2023, 3, 1) << D(2023, 3, 12) << noMaster
            << QList<QDate>{D(2023, 3, 4), D(2023, 3, 5), D(2023, 3, 11), D(2023, 3, 12)};
        // Friday 10 March is the master, so only that week's Friday is missing.
        QTest::newRow("weekly skips the master date")
            << weekly(1, {Fri}) << D(2023, 3, 1) << D(2023, 3, 24) << D(2023, 3, 10)
            << QList<QDate>{D(2023, 3, 3), D(2023, 3, 17), D(2023, 3, 24)};
        // With no weekday chosen nothing is produced, however long the range.
        QTest::newRow("weekly without weekdays")
            << weekly(1, {}) << D(2023, 3, 1) << D(2023, 6, 1) << noMaster << QList<QDate>{};

        // Days of month ----------------------------------------------------
        QTest::newRow("days of month 31 from January to June")
            << daysOfMonth(1, {31}) << D(2023, 1, 1) << D(2023, 6, 30) << noMaster
            << QList<QDate>{D(2023, 1, 31), D(2023, 3, 31), D(2023, 5, 31)};
        // February 2023 has no 29th to 31st, so those days give nothing that month instead of
        // moving to 1 March; 29 January is before the start and drops out.
        QTest::newRow("days of month 29 to 31 skip February")
            << daysOfMonth(1, {29, 30, 31}) << D(2023, 1, 30) << D(2023, 3, 29) << noMaster
            << QList<QDate>{D(2023, 1, 30), D(2023, 1, 31), D(2023, 3, 29)};
        // In leap 2024 the 29th exists in February and is produced.
        QTest::newRow("days of month 29 February in a leap year")
            << daysOfMonth(1, {29}) << D(2024, 2, 1) << D(2024, 3, 1) << noMaster << QList<QDate>{D(2024, 2, 29)};
        // 1 April 2023 is a Saturday, 1 October a Sunday: skipped, not moved.
        QTest::newRow("days of month avoided weekend skipped")
            << daysOfMonth(1, {1}, true, true) << D(2023, 3, 1) << D(2023, 10, 31) << noMaster
            << QList<QDate>{D(2023, 3, 1), D(2023, 5, 1), D(2023, 6, 1), D(2023, 8, 1), D(2023, 9, 1)};
        // The 5 March date falls before the 10 March start and the 20 April one after the end,
        // leaving one date in each month.
        QTest::newRow("days of month before the start date drop out")
            << daysOfMonth(1, {5, 20}) << D(2023, 3, 10) << D(2023, 4, 10) << noMaster
            << QList<QDate>{D(2023, 3, 20), D(2023, 4, 5)};
        // Month steps cross the year: October 2023, then March and August 2024; the next step,
        // January 2025, is past the end.
        QTest::newRow("days of month every 5 months wraps the year")
            << daysOfMonth(5, {15}) << D(2023, 10, 1) << D(2024, 12, 31) << noMaster
            << QList<QDate>{D(2023, 10, 15), D(2024, 3, 15), D(2024, 8, 15)};
        QTest::newRow("days of month skips the master date")
            << daysOfMonth(1, {15}) << D(2023, 1, 1) << D(2023, 3, 31) << D(2023, 2, 15)
            << QList<QDate>{D(2023, 1, 15), D(2023, 3, 15)};
        // The end day itself counts, so 1 February is kept while 2 February and the January days
        // before the start are not.
        QTest::newRow("days of month last month reached by its 1st")
            << daysOfMonth(1, {1, 2}) << D(2023, 1, 10) << D(2023, 2, 1) << noMaster << QList<QDate>{D(2023, 2, 1)};

        // Week of month ----------------------------------------------------
        // Last Friday of each month; the fourth would be a week earlier in
        // March and June 2023, which have five Fridays.
        QTest::newRow("week of month last Friday")
            << weekOfMonth(1, {RepeatOrdinal::Last}, {Fri}) << D(2023, 1, 1) << D(2023, 6, 30) << noMaster
            << QList<QDate>{D(2023, 1, 27), D(2023, 2, 24), D(2023, 3, 31),
                            D(2023, 4, 28), D(2023, 5, 26), D(2023, 6, 30)};
        // March 2023 has five Fridays, so the fourth (24th) is a week before the last (31st); in
        // April, May and June the fourth is also the last.
        QTest::newRow("week of month fourth Friday")
            << weekOfMonth(1, {RepeatOrdinal::Fourth}, {Fri}) << D(2023, 3, 1) << D(2023, 6, 30) << noMaster
            << QList<QDate>{D(2023, 3, 24), D(2023, 4, 28), D(2023, 5, 26), D(2023, 6, 23)};
        // September 2023: 1st Friday is the 1st, 1st Monday the 4th; the
        // Monday line still comes first (weekday order within the ordinal).
        QTest::newRow("week of month order follows the boxes, not the calendar")
            << weekOfMonth(1, {RepeatOrdinal::First}, {Mon, Fri}) << D(2023, 9, 1) << D(2023, 10, 31) << noMaster
            << QList<QDate>{D(2023, 9, 4), D(2023, 9, 1), D(2023, 10, 2), D(2023, 10, 6)};
        // Ordinals before weekdays: 1st Sun, 1st Sat, then 3rd Sun, 3rd Sat.
        QTest::newRow("week of month ordinals outer, weekdays inner")
            << weekOfMonth(1, {RepeatOrdinal::First, RepeatOrdinal::Third}, {Sat, Sun}) << D(2023, 7, 1)
            << D(2023, 7, 31) << noMaster << QList<QDate>{D(2023, 7, 2), D(2023, 7, 1), D(2023, 7, 16), D(2023, 7, 15)};
        // Months step by three from November 2023, wrapping into 2024, taking the first Tuesday of
        // each.
        QTest::newRow("week of month every 3 months, first Tuesday")
            << weekOfMonth(3, {RepeatOrdinal::First}, {Tue}) << D(2023, 11, 1) << D(2024, 8, 31) << noMaster
            << QList<QDate>{D(2023, 11, 7), D(2024, 2, 6), D(2024, 5, 7), D(2024, 8, 6)};
        // The second Wednesday of March is the 8th, one day before the start, so March contributes
        // nothing.
        QTest::newRow("week of month dates before start drop out")
            << weekOfMonth(1, {RepeatOrdinal::Second}, {Wed}) << D(2023, 3, 9) << D(2023, 4, 30) << noMaster
            << QList<QDate>{D(2023, 4, 12)};
        QTest::newRow("week of month skips the master date")
            << weekOfMonth(1, {RepeatOrdinal::Second}, {Wed}) << D(2023, 3, 1) << D(2023, 5, 31) << D(2023, 4, 12)
            << QList<QDate>{D(2023, 3, 8), D(2023, 5, 10)};
        // April 2023 has four Fridays: the 4th and the last are the 28th,
        // listed once; March has five, so both come.
        QTest::newRow("week of month 4th and last meeting on one date")
            << weekOfMonth(1, {RepeatOrdinal::Fourth, RepeatOrdinal::Last}, {Fri}) << D(2023, 3, 1) << D(2023, 4, 30)
            << noMaster << QList<QDate>{D(2023, 3, 24), D(2023, 3, 31), D(2023, 4, 28)};
        // With no ordinal chosen nothing is produced even though a weekday is set.
        QTest::newRow("week of month without ordinal")
            << weekOfMonth(1, {}, {Mon}) << D(2023, 3, 1) << D(2023, 5, 31) << noMaster << QList<QDate>{};

        // Annually ---------------------------------------------------------
        QTest::newRow("annually from 29 February 2000")
            << annually() << D(2000, 2, 29) << D(2004, 12, 31) << noMaster
            << QList<QDate>{D(2000, 2, 29), D(2001, 2, 28), D(2002, 2, 28), D(2003, 2, 28), D(2004, 2, 29)};
        // The start is the master, so its own year drops out and the series begins on the next
        // anniversary.
        QTest::newRow("annually starting on the master date begins a year later")
            << annually() << D(2023, 5, 17) << D(2026, 5, 17) << D(2023, 5, 17)
            << QList<QDate>{D(2024, 5, 17), D(2025, 5, 17), D(2026, 5, 17)};
        // The end falls one day before the 2025 anniversary, so that year is left out.
        QTest::newRow("annually stops before the end date") << annually() << D(2023, 5, 17) << D(2025, 5, 16)
                                                            << noMaster << QList<QDate>{D(2023, 5, 17), D(2024, 5, 17)};
        // The range is the longest the generator accepts; the lambda builds the expected 1 January
        // of every year from 2000 through 2020, 21 dates in all.
        QTest::newRow("annually over the full range")
            << annually() << D(2000, 1, 1) << D(2000, 1, 1).addDays(RepeatGenerator::kMaxRangeDays) << noMaster << [] {
                   QList<QDate> l;
                   for (int y = 2000; y <= 2020; ++y)
                       l << D(y, 1, 1);
                   return l;
               }();
    }
    void dates()
    {
        QFETCH(RepeatSettings, settings);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, master);
        QFETCH(QList<QDate>, expected);
        // Compares the whole ordered list, so both missing dates and wrong order fail the row.
        QCOMPARE(RepeatGenerator(settings).dates(start, end, master), expected);
    }

    void rangeLimit_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("tooLong");
        // 7400 days past the start is the longest accepted range; one day more is refused.
        QTest::newRow("7400 days accepted") << 7400 << false;
        QTest::newRow("7401 days refused") << 7401 << true;
        // A negative length is not reported as too long; such a range simply yields no dates.
        QTest::newRow("end before start") << -50 << false;
    }
    void rangeLimit()
    {
        QFETCH(int, days);
        QFETCH(bool, tooLong);
        const QDate start(2001, 6, 15);
        QCOMPARE(RepeatGenerator::rangeTooLong(start, start.addDays(days)), tooLong);
    }

    // The full range of a daily series: 7401 dates, one pass.
    void dailyOverTheFullRange()
    {
        const QDate start(2010, 1, 1);
        // An invalid QDate as master skips nothing, so every day of the range comes back.
        const QList<QDate> all = RepeatGenerator(daily(1)).dates(start, start.addDays(7400), QDate());
        // Both ends count, so a 7400-day span holds 7401 dates.
        QCOMPARE(all.size(), 7401);
        QCOMPARE(all.last(), start.addDays(7400));
    }

    // A sink that refuses a date ends the generation at once.
    void sinkStopsGeneration()
    {
        QList<QDate> taken;
        // generate hands each date to the callback in order; a false return ends generation
        // without further calls.
        RepeatGenerator(daily(1)).generate(D(2023, 1, 1), D(2023, 12, 31), QDate(), [&](const QDate &d) {
            // The fourth call returns false before storing, so exactly three dates are collected.
            if (taken.size() == 3)
                return false;
            taken << d;
            return true;
        });
        QCOMPARE(taken, (QList<QDate>{D(2023, 1, 1), D(2023, 1, 2), D(2023, 1, 3)}));
    }

    void everyFromText_data()
    {
        // The pattern is carried as an int and turned back into a RepeatPattern when fetched.
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("every");
        QTest::newRow("months in range") << int(RepeatPattern::WeekOfMonth) << "3" << 3;
        // Month patterns clamp above to 12, weekly to 52 and daily to 364; anything below 1
        // becomes 1.
        QTest::newRow("months above") << int(RepeatPattern::DaysOfMonth) << "13" << 12;
        QTest::newRow("weeks above") << int(RepeatPattern::Weekly) << "60" << 52;
        QTest::newRow("days above") << int(RepeatPattern::Daily) << "365" << 364;
        QTest::newRow("days highest") << int(RepeatPattern::Daily) << "364" << 364;
        QTest::newRow("below") << int(RepeatPattern::Daily) << "0" << 1;
        QTest::newRow("negative") << int(RepeatPattern::Weekly) << "-4" << 1;
        // Text that does not read as a number, including empty text, falls back to 1.
        QTest::newRow("unreadable") << int(RepeatPattern::Weekly) << "two" << 1;
        QTest::newRow("empty") << int(RepeatPattern::Daily) << "" << 1;
        // A number too large even for an int still clamps to the pattern's maximum instead of
        // falling back to 1.
        QTest::newRow("too many digits") << int(RepeatPattern::Daily) << "99999999999999999999999" << 364;
    }
    void everyFromText()
    {
        QFETCH(int, pattern);
        QFETCH(QString, text);
        QFETCH(int, every);
        QCOMPARE(dv::everyFromText(RepeatPattern(pattern), text), every);
    }
};

QTEST_GUILESS_MAIN(TestRepeatGenerator)
#include "tst_repeatgenerator.moc"
