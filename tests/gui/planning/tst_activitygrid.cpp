// The activity grid window: the shown month's slots from the store, the
// person and interval choices, the month buttons, the floating list of a
// block and the stored settings.
#include "core/planning/ActivityChart.h"
#include "core/settings/SettingsStore.h"
#include "gui/planning/ActivityGridView.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"
#include "support/TestRows.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace dv;

namespace {

// Shorthand so the test dates below read as year, month, day.
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Inserts one row into the dayvault table; the subject also fills Recno, and Who defaults to the
// list ABC;, so a task names only ABC unless a test passes another list such as DEF;.
void addTask(OfficeFixture &office, const QString &subject, const QDate &date, const QTime &time, int duration,
             bool done, const QString &who = QStringLiteral("ABC;"))
{
    test::insertRow(office.store(), QStringLiteral("dayvault"),
                    {{"Recno", subject},
                     {"Date", date},
                     {"Time", time},
                     {"Duration", duration},
                     {"Who", who},
                     {"Done", done},
                     {"Subject", subject},
                     {"Category", QStringLiteral("Office")}});
}

// Builds the view on the fixture's data module with an edit-filter callback that always answers
// false, and shows it at once so visibility and row-in-view checks have a laid-out window; the
// caller owns the result.
std::unique_ptr<ActivityGridView> openGrid(OfficeFixture &office)
{
    auto view = std::make_unique<ActivityGridView>(
        ActivityGridView::Context{.data = &office.data(), .editFilter = [] { return false; }});
    view->show();
    return view;
}

// Rows come from the view's own chart, so the lookup follows the selected interval, and columns
// are day - 1: at 30 minutes, 09:30 on the 14th reads row 19, column 13.
QString cellText(ActivityGridView &view, int day, const QTime &time)
{
    const int slot = view.chart().slotOf(time);
    return view.grid()->model()->index(slot, day - 1).data().toString();
}

// Answers an empty list while the floating list is hidden, whatever items it still holds, so a
// click that shows nothing compares equal to QStringList().
QStringList listLines(ActivityGridView &view)
{
    QStringList lines;
    if (!view.floatingList()->isVisible())
        return lines;
    for (int i = 0; i < view.floatingList()->count(); ++i)
        lines << view.floatingList()->item(i)->text();
    return lines;
}

} // namespace

// Each test builds its own OfficeFixture with its own date, tasks and holidays.
class TestActivityGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Repeats the next test once for each store engine the test helper lists.
    void opensOnThisMonthForEverybody_data() { test::addEngineRows(); }
    void opensOnThisMonthForEverybody()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        // The fixture's clock, 14 March 2001 at 10:10, picks both the shown month and the marked
        // time label.
        OfficeFixture office(d(2001, 3, 14), QTime(10, 10), engine);
        addTask(office, QStringLiteral("mine"), d(2001, 3, 14), QTime(9, 0), 60, false);
        // Done and naming only DEF, so it counts for All users but drops out once ABC is chosen.
        addTask(office, QStringLiteral("theirs"), d(2001, 3, 14), QTime(9, 30), 30, true, QStringLiteral("DEF;"));
        // An hour from 23:30 runs past midnight into the first slot of the 21st.
        addTask(office, QStringLiteral("late"), d(2001, 3, 20), QTime(23, 30), 60, true);
        addTask(office, QStringLiteral("april"), d(2001, 4, 2), QTime(9, 0), 60, false);
        office.addHoliday(QStringLiteral("Spring Day"), d(2001, 3, 21));
        // Two users give the person box three entries with All users; the users table is refreshed
        // so the view reads them.
        test::insertRows(office.store(), QStringLiteral("taskuser"),
                         {{{"who", QStringLiteral("ABC")}}, {{"who", QStringLiteral("DEF")}}});
        office.data().tblUsers.refresh();
        auto view = openGrid(office);
        QCOMPARE(view->objectName(), QStringLiteral("TfrmTaskGrid"));
        QCOMPARE(view->windowTitle(), QStringLiteral("Task Grid for March 2001"));
        auto *who = view->findChild<QComboBox *>(QStringLiteral("cbWho"));
        QCOMPARE(who->currentText(), QStringLiteral("All users"));
        QCOMPARE(who->count(), 3);
        auto *interval = view->findChild<QComboBox *>(QStringLiteral("cbInterval"));
        QCOMPARE(interval->currentText(), QStringLiteral("30 Minute Interval"));
        QAbstractItemModel *m = view->grid()->model();
        // 24 hours in 30-minute slots make 48 rows.
        QCOMPARE(m->rowCount(), 48);
        QCOMPARE(m->columnCount(), 32); // 31 days and the repeated time labels
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("1\nT")); // 1 March 2001 a Thursday
        // Row 13 starts 13 × 30 minutes after midnight, at 06:30.
        QCOMPARE(m->headerData(13, Qt::Vertical).toString(), QStringLiteral("06:30 a"));
        // The current time (10:10) marks its label on both sides.
        QCOMPARE(m->headerData(20, Qt::Vertical).toString(), QStringLiteral("10:00 a>"));
        // Column 31, after the 31 days, repeats the row labels and cannot be selected.
        QCOMPARE(m->index(20, 31).data().toString(), QStringLiteral("<10:00 a"));
        QVERIFY(!(m->flags(m->index(20, 31)) & Qt::ItemIsSelectable));
        // The tasks, the shades.
        QCOMPARE(cellText(*view, 14, QTime(9, 0)), QStringLiteral("n"));
        // The pending 09:00 task and DEF's done 09:30 task share this slot, which reads *.
        QCOMPARE(cellText(*view, 14, QTime(9, 30)), QStringLiteral("*"));
        // Today's 10:00 slot holds no task yet reads T; it is the slot of the fixture's 10:10
        // clock.
        QCOMPARE(cellText(*view, 14, QTime(10, 0)), QStringLiteral("T"));
        QCOMPARE(cellText(*view, 20, QTime(23, 30)), QStringLiteral("d"));
        QCOMPARE(cellText(*view, 21, QTime(0, 0)), QStringLiteral("d")); // past midnight, on the holiday
        QCOMPARE(cellText(*view, 21, QTime(0, 30)), QStringLiteral("H"));
        QCOMPARE(cellText(*view, 17, QTime(12, 0)), QStringLiteral("w")); // a Saturday
        QCOMPARE(cellText(*view, 15, QTime(12, 0)), QString());
        // 07:00 is the first row in view.
        QCOMPARE(view->grid()->rowAt(0), 14);

        // One person: only the tasks naming that user.
        who->setCurrentText(QStringLiteral("ABC"));
        QCOMPARE(view->person(), QStringLiteral("ABC"));
        // With DEF's task gone, 09:30 holds only ABC's 09:00 to 10:00 task and reads n like 09:00.
        QCOMPARE(cellText(*view, 14, QTime(9, 30)), QStringLiteral("n"));
    }

    // Interval index 0 gives 96 rows of 15 minutes, putting 07:00 at row 28, and index 2 gives 24
    // hourly rows.
    void intervalsAndMonths()
    {
        OfficeFixture office(d(2001, 1, 14));
        // A zero-length task at 10:55 still marks the slot holding its start: 10:45 in quarter
        // hours, 10:00 in hours.
        addTask(office, QStringLiteral("dec"), d(2000, 12, 5), QTime(10, 55), 0, false);
        auto view = openGrid(office);
        auto *interval = view->findChild<QComboBox *>(QStringLiteral("cbInterval"));
        interval->setCurrentIndex(0);
        QCOMPARE(view->grid()->model()->rowCount(), 96);
        QCOMPARE(view->grid()->rowAt(0), 28); // 07:00
        // From January the previous month crosses into December 2000.
        view->findChild<QPushButton *>(QStringLiteral("btPrevMonth"))->click();
        QCOMPARE(view->windowTitle(), QStringLiteral("Task Grid for December 2000"));
        QCOMPARE(cellText(*view, 5, QTime(10, 45)), QStringLiteral("n"));
        interval->setCurrentIndex(2);
        QCOMPARE(view->grid()->model()->rowCount(), 24);
        QCOMPARE(cellText(*view, 5, QTime(10, 0)), QStringLiteral("n"));
        view->findChild<QPushButton *>(QStringLiteral("btNextMonth"))->click();
        // Two steps from December land on February 2001, whose 28 days plus the label column make
        // 29 columns.
        view->findChild<QPushButton *>(QStringLiteral("btNextMonth"))->click();
        QCOMPARE(view->windowTitle(), QStringLiteral("Task Grid for February 2001"));
        QCOMPARE(view->grid()->model()->columnCount(), 29);
        // Returns to the fixture's month, January 2001.
        view->findChild<QPushButton *>(QStringLiteral("btThisMonth"))->click();
        QCOMPARE(view->windowTitle(), QStringLiteral("Task Grid for January 2001"));
        // Closing writes the settings: Hours holds the interval index, 2 here, and the note and
        // top-row entries exist.
        view->reject();
        QCOMPARE(office.settings().readInteger(QStringLiteral("frmTaskGrid"), QStringLiteral("Hours"), -1), 2);
        QVERIFY(office.settings().contains(QStringLiteral("frmTaskGrid"), QStringLiteral("frmNote")));
        QVERIFY(office.settings().contains(QStringLiteral("TaskGridTop"), QStringLiteral("TopRow")));
        // The next opening takes the stored interval.
        auto again = openGrid(office);
        QCOMPARE(again->grid()->model()->rowCount(), 24);
    }

    void storedIntervalOutOfRangeReadsAsHalfHours()
    {
        OfficeFixture office(d(2001, 1, 14));
        // 5 lies past the interval indexes used here, so the view falls back to 30-minute slots
        // and 48 rows.
        office.settings().writeInteger(QStringLiteral("frmTaskGrid"), QStringLiteral("Hours"), 5);
        auto view = openGrid(office);
        QCOMPARE(view->grid()->model()->rowCount(), 48);
    }

    void floatingList()
    {
        OfficeFixture office(d(2001, 3, 14));
        addTask(office, QStringLiteral("Budget"), d(2001, 3, 14), QTime(9, 0), 60, false);
        addTask(office, QStringLiteral("Review"), d(2001, 3, 14), QTime(10, 0), 30, true);
        addTask(office, QStringLiteral("Lunch"), d(2001, 3, 14), QTime(12, 0), 30, false);
        office.addHoliday(QStringLiteral("Spring Day"), d(2001, 3, 21));
        addTask(office, QStringLiteral("Picnic"), d(2001, 3, 21), QTime(12, 0), 30, false);
        auto view = openGrid(office);
        // Before any click the grid carries a hint tooltip.
        QVERIFY(!view->grid()->toolTip().isEmpty());
        const auto click = [&](int day, const QTime &time) {
            // Calls showBlock straight with a chart slot instead of a mouse event, passing the
            // point as the position.
            view->showBlock(day, view->chart().slotOf(time), QPoint(20, 20));
            return listLines(*view);
        };
        // The run of taken slots from 09:00 to 10:30 holds both tasks.
        const QStringList block = click(14, QTime(9, 30));
        QCOMPARE(block.size(), 2);
        // Each line opens with the day number, and the 60-minute task's length reads (1 hr ).
        QVERIFY2(block.at(0).startsWith(QStringLiteral("14 - ")), qPrintable(block.at(0)));
        QVERIFY(block.at(0).endsWith(QStringLiteral("ABC; Office [pending] Budget")));
        QVERIFY(block.at(0).contains(QStringLiteral("(1 hr )")));
        QVERIFY(block.at(1).endsWith(QStringLiteral("[done] Review")));
        QVERIFY(view->grid()->toolTip().isEmpty()); // the hint is gone after the first click
        // An empty slot on an ordinary day shows nothing.
        QCOMPARE(click(14, QTime(11, 0)), QStringList());
        // An empty slot on a holiday shows only the holiday; a taken one the task too.
        QCOMPARE(click(21, QTime(9, 0)), QStringList{QStringLiteral("Holiday : Spring Day\tEverybody")});
        const QStringList holidayBlock = click(21, QTime(12, 0));
        // The holiday line comes first and the Picnic task second.
        QCOMPARE(holidayBlock.size(), 2);
        QVERIFY(holidayBlock.at(1).endsWith(QStringLiteral("Picnic")));
        // Another month hides it.
        view->findChild<QPushButton *>(QStringLiteral("btNextMonth"))->click();
        QVERIFY(!view->floatingList()->isVisible());
    }
};

QTEST_MAIN(TestActivityGrid)
#include "tst_activitygrid.moc"
