// The ready-made ranges of the date-range dialog, around month, year and
// week ends and in leap years, and the dialog's end-before-start rule.
#include "core/filters/DateRangePresets.h"

#include <QtTest>

using namespace dv;

// This registration lets the enum be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(DateRangePreset)

class TestDateRangePresets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void presets_data()
    {
        QTest::addColumn<DateRangePreset>("preset");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("weekStartsSunday");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        using P = DateRangePreset;
        // This is a shorthand that adds one named data row with the five columns in order.
        const auto row = [](const char *name, P p, QDate today, bool sunday, QDate start, QDate end) {
            QTest::newRow(name) << p << today << sunday << start << end;
        };
        // Months.
        row("this month in a leap February ends on the 29th", P::ThisMonth, {2024, 2, 10}, true, {2024, 2, 1},
            {2024, 2, 29});
        // The 28th is both today and the last day here, so the end must not move past it.
        row("this month in a common February ends on the 28th", P::ThisMonth, {2023, 2, 28}, true, {2023, 2, 1},
            {2023, 2, 28});
        // 1900 is divisible by 100 but not by 400, so it is a common year; 2000 is divisible by
        // 400, so it is a leap year.
        row("February 1900 has 28 days (no leap year)", P::ThisMonth, {1900, 2, 14}, true, {1900, 2, 1}, {1900, 2, 28});
        row("February 2000 has 29 days (leap year)", P::ThisMonth, {2000, 2, 14}, true, {2000, 2, 1}, {2000, 2, 29});
        // Today is the last day of the year, so the next month falls in the following year.
        row("next month in December is January of the next year", P::NextMonth, {2025, 12, 31}, true, {2026, 1, 1},
            {2026, 1, 31});
        // Today is the 31st and February has no 31st, yet the expected span is the whole of
        // February 2024, 1 to 29.
        row("next month from January 31 is all of February", P::NextMonth, {2024, 1, 31}, true, {2024, 2, 1},
            {2024, 2, 29});
        // Today is the first day of the year, so the previous month is December of the year
        // before.
        row("last month in January is December of the year before", P::LastMonth, {2026, 1, 1}, true, {2025, 12, 1},
            {2025, 12, 31});
        // From March 31, 2023 the previous month is February of a common year, which ends on the
        // 28th.
        row("last month from March 31 is all of February", P::LastMonth, {2023, 3, 31}, true, {2023, 2, 1},
            {2023, 2, 28});
        // Weeks.
        row("this week on a Sunday, weeks from Monday: the Monday before", P::ThisWeek, {2024, 3, 17}, false,
            {2024, 3, 11}, {2024, 3, 17});
        // 2024-03-17 is a Sunday. With Sunday-first weeks it opens its own week, 17 to 23, while
        // with Monday-first weeks it closes the week from the 11th.
        row("this week on a Sunday, weeks from Sunday: that Sunday to Saturday", P::ThisWeek, {2024, 3, 17}, true,
            {2024, 3, 17}, {2024, 3, 23});
        // Saturday the 16th is the last day of the Sunday-first week that starts on the 10th.
        row("this week on a Saturday, weeks from Sunday", P::ThisWeek, {2024, 3, 16}, true, {2024, 3, 10},
            {2024, 3, 16});
        row("this week on a Monday, weeks from Monday", P::ThisWeek, {2024, 3, 11}, false, {2024, 3, 11},
            {2024, 3, 17});
        // 2025-12-31 is a Wednesday, so its Monday-first week runs from Monday the 29th to Sunday
        // 2026-01-04.
        row("this week across the year end", P::ThisWeek, {2025, 12, 31}, false, {2025, 12, 29}, {2026, 1, 4});
        // 2024-02-29 is a Thursday, so its Sunday-first week runs from the 25th to March 2 and
        // includes the leap day.
        row("this week across a leap day", P::ThisWeek, {2024, 2, 29}, true, {2024, 2, 25}, {2024, 3, 2});
        // Sunday 2025-12-28 starts the week of the 28th to January 3, so the next week is January
        // 4 to 10.
        row("next week into the new year", P::NextWeek, {2025, 12, 28}, true, {2026, 1, 4}, {2026, 1, 10});
        // Friday 2026-01-02 lies in the Monday-first week of December 29 to January 4, so the week
        // before is December 22 to 28.
        row("last week back into the old year", P::LastWeek, {2026, 1, 2}, false, {2025, 12, 22}, {2025, 12, 28});
        row("last week on a Sunday, weeks from Monday", P::LastWeek, {2024, 3, 17}, false, {2024, 3, 4}, {2024, 3, 10});
        // Years and quarters: always of today's year.
        row("this year", P::ThisYear, {2024, 2, 29}, true, {2024, 1, 1}, {2024, 12, 31});
        row("next year on December 31", P::NextYear, {2025, 12, 31}, true, {2026, 1, 1}, {2026, 12, 31});
        row("last year on January 1", P::LastYear, {2026, 1, 1}, true, {2025, 1, 1}, {2025, 12, 31});
        // Each quarter is taken from today's year whatever today's quarter is: November 5, 2024
        // still gives January to March 2024.
        row("1st quarter", P::Quarter1, {2024, 11, 5}, true, {2024, 1, 1}, {2024, 3, 31});
        row("2nd quarter", P::Quarter2, {2024, 1, 1}, true, {2024, 4, 1}, {2024, 6, 30});
        row("3rd quarter", P::Quarter3, {2024, 12, 31}, true, {2024, 7, 1}, {2024, 9, 30});
        row("4th quarter", P::Quarter4, {2025, 2, 28}, true, {2025, 10, 1}, {2025, 12, 31});
    }
    void presets()
    {
        QFETCH(DateRangePreset, preset);
        QFETCH(QDate, today);
        QFETCH(bool, weekStartsSunday);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // Every preset in the table is expected to give a span; only the DateRange entry returns
        // none.
        const std::optional<DateSpan> span = dateRangeForPreset(preset, today, weekStartsSunday);
        QVERIFY(span.has_value());
        QCOMPARE(span->start, start);
        QCOMPARE(span->end, end);
    }

    void dateRangeEntryLeavesTheDates()
    {
        // The free "Date range" entry returns no span, so the dates already in the dialog stay as
        // they are.
        QVERIFY(!dateRangeForPreset(DateRangePreset::DateRange, QDate(2024, 5, 5), true).has_value());
    }

    void listHasFourteenEntriesInItsOrder()
    {
        // The names are indexed by the enum value, so the list order must follow the enum.
        const QStringList names = dateRangePresetNames();
        QCOMPARE(names.size(), 14);
        QCOMPARE(names.at(int(DateRangePreset::DateRange)), QStringLiteral("Date range"));
        QCOMPARE(names.at(int(DateRangePreset::ThisWeek)), QStringLiteral("This week"));
        QCOMPARE(names.at(int(DateRangePreset::Quarter3)), QStringLiteral("3rd quarter"));
        QCOMPARE(names.at(int(DateRangePreset::Quarter4)), QStringLiteral("4th quarter"));
    }

    void endBeforeStartBecomesTheStart()
    {
        // An end date before the start date is raised to the start date, and the start date is
        // kept.
        const DateSpan adjusted = adjustDateSpan({QDate(2024, 3, 10), QDate(2024, 3, 1)});
        QCOMPARE(adjusted, (DateSpan{QDate(2024, 3, 10), QDate(2024, 3, 10)}));
        // Day counts are inclusive and the text does not change for a single day: one day gives "1
        // days", Feb 1 to 29 gives 29, and Dec 29 to Jan 4 gives 7.
        QCOMPARE(daySpanText(adjusted), QStringLiteral("1 days"));
        QCOMPARE(daySpanText({QDate(2024, 2, 1), QDate(2024, 2, 29)}), QStringLiteral("29 days"));
        QCOMPARE(daySpanText({QDate(2025, 12, 29), QDate(2026, 1, 4)}), QStringLiteral("7 days"));
    }
};

QTEST_APPLESS_MAIN(TestDateRangePresets)
#include "tst_daterangepresets.moc"
