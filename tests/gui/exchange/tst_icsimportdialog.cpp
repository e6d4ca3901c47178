/*
 * Checks IcsImportDialog against a hand-made IcsImportPlan, so no calendar file or store is
 * involved. samplePlan gives two items to add and one each that already exists, was deleted and is
 * unsupported, with none to update, which lets the tests see an empty outcome tab alongside full
 * ones. The tests find the dialog's parts by object name and flatten each tree's rows with
 * rowTexts for comparison. initTestCase runs DisplayFormats::adjustOnce before any test, and
 * expected dates and times are built through the same DisplayFormats calls as the texts they are
 * compared with.
 */
#include "core/settings/DisplayFormats.h"
#include "gui/exchange/IcsImportDialog.h"
#include "support/DialogKeys.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QtTest>

using namespace dv;

namespace {

// reason and allDay default to empty and false, so most items only give kind, subject, start and
// length in minutes.
IcsImportItem planItem(IcsImportItem::Kind kind, const QString &subject, const QDateTime &start, int minutes,
                       const QString &reason = QString(), bool allDay = false)
{
    IcsImportItem it;
    it.kind = kind;
    it.subject = subject;
    it.start = start;
    it.allDay = allDay;
    it.minutes = minutes;
    it.reason = reason;
    return it;
}

IcsImportPlan samplePlan()
{
    IcsImportPlan plan;
    // The items are listed out of date order, the April all-day item before the March one, so the
    // by-date order of the lists can be seen.
    plan.items << planItem(IcsImportItem::Add, "Office closed", QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 0, {}, true)
               << planItem(IcsImportItem::Add, "Planning", QDateTime(QDate(2026, 3, 10), QTime(14, 0)), 90)
               << planItem(IcsImportItem::Exists, "Dentist", QDateTime(QDate(2026, 5, 4), QTime(9, 30)), 60)
               << planItem(IcsImportItem::Deleted, "Old meeting", QDateTime(QDate(2026, 2, 1), QTime(8, 0)), 30)
               << planItem(IcsImportItem::Unsupported, "Sometime", QDateTime(), 0, "no start");
    return plan;
}

// Joins the cells of each top-level row with '|'; an empty cell shows as nothing between two bars.
QStringList rowTexts(QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestIcsImportDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DisplayFormats::adjustOnce(); }

    // One list per outcome, each by date.
    void showsThePlanByOutcome()
    {
        IcsImportDialog dialog(samplePlan());
        QCOMPARE(dialog.objectName(), QStringLiteral("frmIcsImport"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Import iCalendar"));
        // The other 3 are the exists, deleted and unsupported items: 5 items minus 2 to add.
        QCOMPARE(dialog.findChild<QLabel *>("lblSummary")->text(),
                 QStringLiteral("2 tasks will be added and 0 updated. The other 3 events of the file are left out."));
        auto *tabs = dialog.findChild<QTabWidget *>("pcPlan");
        QVERIFY(tabs);
        // The count in brackets comes from the plan; & marks the Alt letter.
        QCOMPARE(tabs->tabText(0), QStringLiteral("To be &added (2)"));
        QVERIFY(!tabs->isTabEnabled(1)); // nothing to update
        QCOMPARE(tabs->currentIndex(), 0);
        const auto date = [](int m, int d) { return DisplayFormats::dateText(QDate(2026, m, d)); };
        const auto time = [](int h, int m) { return DisplayFormats::timeText(QTime(h, m)); };
        QCOMPARE(rowTexts(dialog.findChild<QTreeWidget *>("lvAdd")),
                 (QStringList{date(3, 10) + '|' + time(14, 0) + "|1:30 h|Planning", date(4, 1) + "|||Office closed"}));
        QCOMPARE(rowTexts(dialog.findChild<QTreeWidget *>("lvExists")),
                 QStringList{date(5, 4) + '|' + time(9, 30) + "|1:00 h|Dentist"});
        QCOMPARE(dialog.findChild<QTreeWidget *>("lvDeleted")->topLevelItemCount(), 1);
        // Empty date, time and length cells, then the subject and the reason as a fifth column.
        QCOMPARE(rowTexts(dialog.findChild<QTreeWidget *>("lvUnsupported")), QStringList{"|||Sometime|no start"});
        auto *ok = dialog.findChild<QPushButton *>("btOK");
        QCOMPARE(ok->text(), QStringLiteral("&Import"));
        QVERIFY(ok->isEnabled());
        // An empty list means no two controls share an Alt letter.
        QVERIFY(test::mnemonicClashes(&dialog).isEmpty());
    }

    void importAndCancel_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // Each row pairs the button's object name with the exec result it must give.
        QTest::newRow("import") << "btOK" << int(QDialog::Accepted);
        QTest::newRow("cancel") << "btCancel" << int(QDialog::Rejected);
    }
    void importAndCancel()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        IcsImportDialog dialog(samplePlan());
        // A zero-time single shot fires only once exec has started its own event loop, so the
        // click lands inside the modal dialog; called directly it would run before exec and exec
        // would then block.
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton *>(button)->click(); });
        QCOMPARE(dialog.exec(), result);
    }

    // Nothing to add: Import cannot be chosen, Escape leaves.
    void nothingToImport()
    {
        IcsImportPlan plan;
        // A plan whose only item already exists: nothing to add or update.
        plan.items << planItem(IcsImportItem::Exists, "Dentist", QDateTime(QDate(2026, 5, 4), QTime(9, 30)), 60);
        IcsImportDialog dialog(plan);
        QVERIFY(!dialog.findChild<QPushButton *>("btOK")->isEnabled());
        // With nothing to add or update, the dialog opens on tab 2, the list of events already in
        // the calendar.
        QCOMPARE(dialog.findChild<QTabWidget *>("pcPlan")->currentIndex(), 2);
        // Escape rejects a QDialog, which must work though Import is disabled.
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void keyboard()
    {
        IcsImportDialog dialog(samplePlan());
        test::showActiveWindow(&dialog);
        // Only membership is checked in the four Tab steps from the tab widget, not their order.
        const QStringList order = test::tabOrder(dialog.findChild<QTabWidget *>("pcPlan"), 4);
        QVERIFY2(order.contains("lvAdd") && order.contains("btOK") && order.contains("btCancel"),
                 qPrintable(order.join(", ")));
        // Alt+U is no use (nothing to update); Alt+P shows what is already here.
        QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(dialog.findChild<QTabWidget *>("pcPlan")->currentIndex(), 2);
    }
};

// QTEST_MAIN runs initTestCase first, then each test slot in order.
QTEST_MAIN(TestIcsImportDialog)
#include "tst_icsimportdialog.moc"
