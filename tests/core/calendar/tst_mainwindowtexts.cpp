/*
 * Tests main-window texts that need no store. These are DayTitle's date line, user line and to-do
 * title, the parsing and printing of GridColumn descriptions, the design column lists, and
 * availableDayFields, which leaves out fields already shown as columns. titles fixes the clock,
 * and cleanup resets it after every test function.
 */
#include "core/calendar/DayTitle.h"
#include "core/calendar/GridColumns.h"
#include "core/common/Clock.h"
#include "core/datastore/Schema.h"
#include "core/records/Tables.h"

#include <QtTest>

using namespace dv;

// Texts of the main window that need no store: title lines and grid column
// descriptions.
class TestMainWindowTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function, so a fixed clock never leaks into a later test.
    void cleanup() { Clock::reset(); }

    void titles_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<bool>("counted");
        QTest::newRow("one task") << 1 << false;
        QTest::newRow("two tasks") << 2 << false;
        // Only from three tasks does the date line start with a count; one and two tasks give no
        // count.
        QTest::newRow("three tasks") << 3 << true;
    }
    void titles()
    {
        QFETCH(int, tasks);
        QFETCH(bool, counted);
        // Today is fixed at 14 March 2001, so 15 March reads as Tomorrow.
        Clock::setFixed(QDateTime(QDate(2001, 3, 14), QTime(9, 0)));
        const QString line = DayTitle::dateLine(tasks, QDate(2001, 3, 15));
        QCOMPARE(line.startsWith(QStringLiteral("3 tasks ")), counted);
        QVERIFY(line.endsWith(QStringLiteral("  Tomorrow")));
        // In QLocale, day 1 is Monday, so 4 is Thursday, which matches 15 March 2001.
        QVERIFY(line.contains(QLocale().dayName(4, QLocale::ShortFormat))); // a Thursday
        QCOMPARE(DayTitle::userLine(QStringLiteral("ABC")), QStringLiteral("User: ABC"));
        QCOMPARE(DayTitle::todoTitle(0), QStringLiteral("To-Do Tasks"));
        // Zero gives the plain title; a nonzero count is prefixed, with "To-do" in a different
        // case.
        QCOMPARE(DayTitle::todoTitle(7), QStringLiteral("7 To-do Tasks"));
    }

    void columnDescriptions()
    {
        // A description is tab-separated: field, width, title, and T or F for read-only.
        const GridColumn c = GridColumn::fromText(QStringLiteral("Subject\t40\tWhat\tT"));
        QCOMPARE(c.field, QStringLiteral("Subject"));
        QCOMPARE(c.width, 40);
        QCOMPARE(c.title, QStringLiteral("What"));
        QVERIFY(c.readOnly);
        // A bare field name gets width 10, its own name as the title, and F.
        QCOMPARE(GridColumn::fromText(QStringLiteral("Who")).toText(), QStringLiteral("Who\t10\tWho\tF"));
        QCOMPARE(addedColumnText(QStringLiteral("Duration")), QStringLiteral("Duration\t10\tDuration\tF"));
        QCOMPARE(designDayColumns().first(), QStringLiteral("Time\t8\tTime\tF"));
        QCOMPARE(designTodoColumns().last(), QStringLiteral("done\t5\tDone?\tF"));
    }

    void availableFields()
    {
        const TableDef *events = Tables::find(QStringLiteral("dayvault"));
        QVERIFY(events);
        const QStringList fields = availableDayFields(*events, designDayColumns());
        // The five design day columns listed below are removed, and Recno stays first.
        QCOMPARE(fields.size(), events->fields.size() - 5);
        QCOMPARE(fields.first(), QStringLiteral("Recno"));
        for (const char *shown : {"Time", "Who", "Priority", "Category", "Subject"})
            QVERIFY(!fields.contains(QLatin1String(shown), Qt::CaseInsensitive));
        // Compared without regard to case.
        QVERIFY(!availableDayFields(*events, {QStringLiteral("recno\t5\tKey")}).contains(QStringLiteral("Recno")));
    }
};

QTEST_GUILESS_MAIN(TestMainWindowTexts)
#include "tst_mainwindowtexts.moc"
