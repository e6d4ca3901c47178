/*
 * Drives three planning windows against an OfficeFixture store. The statistics dialog's daily,
 * weekly and monthly tables and its weekly bar chart are checked to start from one shared day as
 * the daily page moves. The move-forward dialog is counted and previewed before moving, while a
 * second store connection holds one row. The system information lines are built from SystemInfo
 * facts. Tasks come from a local addTask that puts every start at 09:30, and two small helpers
 * read table headings and cells as text. A last test opens each window through the main window's
 * menu actions and closes it from a scripted modal handler.
 */
#include "core/common/Prompter.h"
#include "core/datastore/Table.h"
#include "core/planning/SystemInfo.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/planning/MoveForwardDialog.h"
#include "gui/planning/StatisticsDialog.h"
#include "gui/planning/SystemInfoDialog.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"
#include "support/TestRows.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
namespace F = Fields::Events;

namespace {

// Every date below is counted from this fixed day, so headings and ranges come out the same on
// each run.
const QDate kToday(2026, 3, 18); // a Wednesday

// Writes one Events row keyed by key, titled 'Subject ' + key so previews and warnings can be
// matched, always at 09:30; who is a list of initials each ended by a semicolon.
void addTask(Store &store, const QString &key, const QDate &date, const QString &who, bool done, int minutes = 0)
{
    test::insertRow(store, TableNames::Events,
                    {{F::Recno, key},
                     {F::Date, date},
                     {F::Time, QTime(9, 30)},
                     {F::Who, who},
                     {F::Done, done},
                     {F::Duration, minutes},
                     {F::Subject, QStringLiteral("Subject ") + key}});
}

// Expects a header item in every column.
QStringList headings(const QTableWidget *t)
{
    QStringList h;
    for (int c = 0; c < t->columnCount(); ++c)
        h << t->horizontalHeaderItem(c)->text();
    return h;
}

// Expects an item in every cell of row r.
QStringList row(const QTableWidget *t, int r)
{
    QStringList cells;
    for (int c = 0; c < t->columnCount(); ++c)
        cells << t->item(r, c)->text();
    return cells;
}

} // namespace

// The statistics, move forward and system information windows.
class TestPlanningDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statisticsPagesMoveTogether()
    {
        OfficeFixture office(kToday);
        // A names both JD and AB, so it counts once in each person's row.
        addTask(office.store(), "A", QDate(2026, 3, 15), "JD;AB;", false, 45);
        addTask(office.store(), "B", QDate(2026, 3, 22), "AB;", true, 90);
        addTask(office.store(), "C", QDate(2026, 3, 16), "JD;", true, 30);
        StatisticsDialog dialog(office.store(), {});
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Statistics / counts"));
        auto *daily = dialog.findChild<QTableWidget *>("grdDaily");
        QVERIFY(daily);
        QCOMPARE(dialog.currentPeriod(), Statistics::Period::Day);
        // The daily page starts on the Sunday of today's week, 15 March, and covers seven days to
        // the 21st.
        QCOMPARE(headings(daily).mid(0, 3), (QStringList{"User", "Sun, 15 Mar", "Mon, 16 Mar"}));
        QCOMPARE(daily->rowCount(), 2);
        // Cells read not done / done / total time, with - for a zero count: JD's pending 45-minute
        // task on the 15th gives 1/-/0:45, the done 30-minute one on the 16th -/1/0:30.
        QCOMPARE(row(daily, 0).mid(0, 3), (QStringList{"JD", "1/-/0:45", "-/1/0:30"}));
        QCOMPARE(dialog.findChild<QLabel *>("lblRangeDaily")->text(),
                 QStringLiteral("From ") + DisplayFormats::dateText(QDate(2026, 3, 15)) + QStringLiteral(" thru ") +
                     DisplayFormats::dateText(QDate(2026, 3, 21)));

        // Page Down with the focus in the table moves the page a day on.
        daily->setFocus();
        QTest::keyClick(daily, Qt::Key_PageDown);
        QCOMPARE(headings(daily).at(1), QStringLiteral("Mon, 16 Mar"));
        QCOMPARE(row(daily, 0).at(1), QStringLiteral("-/1/0:30"));
        QCOMPARE(row(daily, 1).at(1), QStringLiteral("-")); // AB's row stays
        // Back moves the page a day earlier again.
        QTest::mouseClick(dialog.findChild<QWidget *>("btBackDaily"), Qt::LeftButton);
        QCOMPARE(headings(daily).at(1), QStringLiteral("Sun, 15 Mar"));
        // Left on 16 March, the start the other pages take up.
        QTest::keyClick(daily, Qt::Key_PageDown);

        // The weekly page starts on the same day, not on a Sunday.
        auto *tabs = dialog.findChild<QTabWidget *>("PageControl1");
        tabs->setCurrentIndex(1);
        auto *weekly = dialog.findChild<QTableWidget *>("grdWeekly");
        // 16 to 22 March drops A and holds C for JD and B for AB, whose 90 done minutes read
        // -/1/1:30.
        QCOMPARE(headings(weekly).at(1), QStringLiteral("16 Mar - 22 Mar"));
        QCOMPARE(weekly->item(0, 0)->text(), QStringLiteral("JD"));
        QCOMPARE(weekly->item(0, 1)->text(), QStringLiteral("-/1/0:30"));
        QCOMPARE(weekly->item(1, 1)->text(), QStringLiteral("-/1/1:30"));

        // The chart beside it: one bar per person, done and not done stacked.
        auto *view = dialog.findChild<QChartView *>("chartWeekly");
        QVERIFY(view && view->chart());
        const auto series = view->chart()->series();
        QCOMPARE(series.size(), 1);
        auto *bars = qobject_cast<QHorizontalStackedBarSeries *>(series.first());
        QVERIFY(bars);
        QCOMPARE(bars->barSets().size(), 2);
        // Set 0 is the not-done counts, so set 1 holds the done ones.
        QCOMPARE(bars->barSets().at(0)->label(), QStringLiteral("Not done"));
        // From the bottom up: AB, then JD at the top.
        auto *axis = qobject_cast<QBarCategoryAxis *>(view->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->categories(), (QStringList{"AB", "JD"}));
        QCOMPARE(bars->barSets().at(1)->at(0), 1.0); // AB done
        QCOMPARE(bars->barSets().at(1)->at(1), 1.0); // JD done

        // The monthly page from the month of that day.
        tabs->setCurrentIndex(2);
        auto *monthly = dialog.findChild<QTableWidget *>("grdMonthly");
        // Four months from March, the month of the page's start day.
        QCOMPARE(headings(monthly).mid(1), (QStringList{"Mar 2026", "Apr 2026", "May 2026", "Jun 2026"}));
        // AB's row is found by name; March holds A and B, 45 + 90 = 135 minutes, shown as 2:15.
        QCOMPARE(monthly->item(monthly->findItems("AB", Qt::MatchExactly).first()->row(), 1)->text(),
                 QStringLiteral("1/1/2:15"));
    }

    void statisticsFilterCountsAnew()
    {
        OfficeFixture office(kToday);
        addTask(office.store(), "A", QDate(2026, 3, 15), "JD;", false, 10);
        addTask(office.store(), "B", QDate(2026, 3, 15), "JD;", true, 20);
        int asked = 0;
        // The filter callback sets excludeDone and answers true, after which the dialog counts
        // again.
        StatisticsDialog dialog(office.store(), [&] {
            ++asked;
            office.filter().excludeDone = true;
            return true;
        });
        auto *daily = dialog.findChild<QTableWidget *>("grdDaily");
        QCOMPARE(daily->item(0, 1)->text(), QStringLiteral("1/1/0:30"));
        QTest::mouseClick(dialog.findChild<QPushButton *>("btFilter"), Qt::LeftButton);
        QCOMPARE(asked, 1);
        // With done tasks left out only A's 10 minutes remain, against 10 + 20 before.
        QCOMPARE(daily->item(0, 1)->text(), QStringLiteral("1/-/0:10"));
        office.filter().excludeDone = false;
    }

    void movePreviewThenMove()
    {
        OfficeFixture office(kToday);
        ScriptedPrompter prompter;
        // P1 and P2 lie before today for ABC alone; P3 also names JD and P4 is dated today, and
        // the count of 2, with P1 previewed and P2 warned about, shows only P1 and P2 are taken.
        addTask(office.store(), "P1", kToday.addDays(-2), "ABC;", false);
        addTask(office.store(), "P2", kToday.addDays(-1), "ABC;", false);
        addTask(office.store(), "P3", kToday.addDays(-1), "ABC;JD;", false);
        addTask(office.store(), "P4", kToday, "ABC;", false);
        MoveForwardDialog dialog(office.store(), QStringLiteral("ABC"), kToday);
        auto *move = dialog.findChild<QPushButton *>("btMove");
        // Move stays off until Count has built the preview.
        QVERIFY(!move->isEnabled());
        QTest::mouseClick(dialog.findChild<QPushButton *>("btCount"), Qt::LeftButton);
        QCOMPARE(dialog.findChild<QLabel *>("lblCount")->text(), QStringLiteral("2 tasks"));
        // Counting switches to the preview page.
        QCOMPARE(dialog.findChild<QTabWidget *>("PageControl1")->currentIndex(), 1);
        auto *list = dialog.findChild<QListWidget *>("lbPreview");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), DisplayFormats::dateText(kToday.addDays(-2)) + QLatin1Char(' ') +
                                            DisplayFormats::timeText(QTime(9, 30)) + QStringLiteral(" Subject P1"));
        QVERIFY(move->isEnabled());
        QVERIFY(dialog.findChild<QPushButton *>("btAll")->isEnabled());

        // Another workstation holds P2.
        auto other = openOfficeStore(office.storeSettings());
        other->setIdentity(QStringLiteral("JD"), QStringLiteral("DESK2"));
        Table theirs(*other, TableNames::Events);
        theirs.open();
        QVERIFY(theirs.findKey({QStringLiteral("P2")}));
        theirs.edit();

        // All ticks every previewed task; the scripted prompter then answers yes to the
        // confirmation.
        QTest::mouseClick(dialog.findChild<QPushButton *>("btAll"), Qt::LeftButton);
        prompter.answer(true);
        QTest::mouseClick(move, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(prompter.texts(Prompter::Kind::Question),
                 QStringList{"Really move 2 tasks forward to today for user \"ABC\"?"});
        // Only P1 moves: the held P2 is skipped and reported in one warning.
        QCOMPARE(dialog.outcome().moved, 1);
        const QStringList warnings = prompter.texts(Prompter::Kind::Warning);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(DisplayFormats::dateText(kToday.addDays(-1)) + QLatin1Char(' ') +
                                           DisplayFormats::timeText(QTime(9, 30)) +
                                           QStringLiteral(" Subject P2 - being edited at another workstation")),
                 qPrintable(warnings.first()));
        // Releases P2 before the rows are read back.
        theirs.cancel();

        // A fresh table shows P1 dated today and P2 left on yesterday.
        Table t(office.store(), TableNames::Events);
        t.open();
        QVERIFY(t.findKey({QStringLiteral("P1")}));
        QCOMPARE(t.asDate(F::Date), kToday);
        QVERIFY(t.findKey({QStringLiteral("P2")}));
        QCOMPARE(t.asDate(F::Date), kToday.addDays(-1));
    }

    void moveWithoutTicksChangesNothing()
    {
        OfficeFixture office(kToday);
        ScriptedPrompter prompter;
        addTask(office.store(), "P1", kToday.addDays(-2), "ABC;", false);
        MoveForwardDialog dialog(office.store(), QStringLiteral("ABC"), kToday);
        // Counting without ticking anything, then Move, gives an error, yet the dialog still
        // closes accepted and P1 keeps its date.
        QTest::mouseClick(dialog.findChild<QPushButton *>("btCount"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btMove"), Qt::LeftButton);
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{"There are no tasks checked"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        Table t(office.store(), TableNames::Events);
        t.open();
        QVERIFY(t.findKey({QStringLiteral("P1")}));
        QCOMPARE(t.asDate(F::Date), kToday.addDays(-2));
    }

    void systemInformationLines()
    {
        OfficeFixture office(kToday);
        // The temporary folder is passed as the program path, so the program path and Private
        // entries can be matched against it.
        QTemporaryDir program;
        SystemInfo::Facts facts = SystemInfo::read(office.store(), program.path(), office.dataFolder());
        SystemInfoDialog::readScreen(facts, nullptr);
        SystemInfoDialog dialog(facts);
        const QStringList lines = dialog.lines();
        QCOMPARE(lines.value(0), QStringLiteral("Program path: ") + program.path());
        QCOMPARE(lines.value(1), QStringLiteral("Data path: ") + office.dataFolder());
        QVERIFY(lines.value(2).startsWith(QStringLiteral("Netdir = ")));
        QVERIFY(lines.value(3).startsWith(QStringLiteral("Private = ") + program.path()));
        QVERIFY2(lines.value(4).startsWith(QStringLiteral("Size of the data file : ")) &&
                     lines.value(4).endsWith(QStringLiteral(" bytes")) && facts.dataBytes > 0,
                 qPrintable(lines.value(4)));
        // The facts must hold free space at most the total and not below zero.
        QVERIFY(facts.totalBytes >= facts.freeBytes && facts.freeBytes >= 0);
        QCOMPARE(lines.value(6),
                 QStringLiteral("Total space on %1: %2").arg(facts.driveRoot, SystemInfo::megabytes(facts.totalBytes)));
        QVERIFY(lines.value(7).startsWith(QStringLiteral("Monitor Resolution: ")));
        // 3 × 1048576 - 1 bytes, just short of three 1048576-byte units, reads 2 Mb, so megabytes
        // truncates rather than rounds.
        QCOMPARE(SystemInfo::megabytes(3 * 1048576 - 1), QStringLiteral("2 Mb"));
        QVERIFY(dialog.findChild<QPushButton *>("btClose"));
    }

    void menuItemsOpenTheWindows()
    {
        OfficeFixture office(kToday);
        office.show();
        // Each handler queues reject, so the close runs from the dialog's own event loop once it
        // is modal; the script records each window as objectName:title.
        auto close = [](QWidget *w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); };
        test::ModalScript script({close, close, close});
        office.trigger(QStringLiteral("Statistics1"));
        office.trigger(QStringLiteral("Movetasksforward1"));
        office.trigger(QStringLiteral("SystemInfo1"));
        // The windows appear in the order the menu actions were triggered.
        QCOMPARE(script.seen,
                 (QStringList{"TfrmStats:Statistics / counts", "TfrmMoveForward:Move non-done tasks forward",
                              "TfrmSysInfo:System Information"}));
    }
};

QTEST_MAIN(TestPlanningDialogs)
#include "tst_planningdialogs.moc"
