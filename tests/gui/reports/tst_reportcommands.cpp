// The Print commands of the main window and the editors: the report choice,
// the preview, "Nothing to print" instead of an empty preview, and the PDF
// export.
#include "core/common/Prompter.h"
#include "core/datastore/Table.h"
#include "core/records/DataModule.h"
#include "core/reports/ReportSettings.h"
#include "gui/common/FilePick.h"
#include "gui/common/RecordGridView.h"
#include "gui/editing/CategoryPicker.h"
#include "gui/editing/TaskEditor.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/reports/ReportChoiceDialog.h"
#include "gui/reports/ReportPreview.h"
#include "gui/reports/ReportSettingsDialog.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"
#include "support/TempSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <deque>

using namespace dv;

namespace {

// The date every OfficeFixture is built on, and the date the tasks are added for.
const QDate kToday(2026, 3, 11);

using test::ModalScript;

// Ticks Detailed only when asked to, so the default Summary stays otherwise. It then clicks the
// given button: btOK to go on, btPdf to export.
void chooseAndOk(QWidget *w, bool detailed, const char *button = "btOK")
{
    if (detailed)
        w->findChild<QRadioButton *>("rbDetailed")->setChecked(true);
    w->findChild<QPushButton *>(button)->click();
}

// The object names (or, for a toolbar button, its command's) that Tab
// visits from the focus on, once round.
QStringList tabCycle(int most = 40)
{
    QStringList names;
    QWidget *start = QApplication::focusWidget();
    for (int i = 0; i < most; ++i) {
        QWidget *w = QApplication::focusWidget();
        if (!w)
            break;
        QString name = w->objectName();
        // A toolbar button is recorded under its default action's object name, since the button
        // itself has none.
        if (auto *button = qobject_cast<QToolButton *>(w); button && button->defaultAction())
            name = button->defaultAction()->objectName();
        names << name;
        QTest::keyClick(w, Qt::Key_Tab);
        if (QApplication::focusWidget() == start)
            break;
    }
    return names;
}

QString pdfText(const QString &path)
{
    QProcess p;
    // Runs the external pdftotext tool with -layout, writing to stdout, and waits up to 30
    // seconds. The result is empty if the tool writes nothing.
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestReportCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choiceDialog_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        // The mode travels as int, because that is the column type the data table declares.
        QTest::newRow("to-dos") << int(ReportChoiceDialog::Mode::Todos) << "To-do reports";
        QTest::newRow("daily tasks") << int(ReportChoiceDialog::Mode::DailyTasks) << "Daily event reports";
    }
    void choiceDialog()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        ReportChoiceDialog d{ReportChoiceDialog::Mode(mode)};
        QCOMPARE(d.windowTitle(), caption);
        // A new choice dialog starts on Summary, so detailed() is false.
        QVERIFY(d.findChild<QRadioButton *>("rbSummary")->isChecked());
        QVERIFY(!d.detailed());
        QCOMPARE(d.findChild<QRadioButton *>("rbSummary")->text(), QString("&Summary report"));
        QCOMPARE(d.findChild<QRadioButton *>("rbDetailed")->text(), QString("&Detailed report"));
    }

    void emptyListSaysNothingToPrint()
    {
        // No tasks are added, so after Summary and OK the command reports "Nothing to print" and
        // opens no preview.
        OfficeFixture office(kToday);
        office.show();
        ScriptedPrompter prompter;
        ModalScript script({[](QWidget *w) { chooseAndOk(w, false); }});
        office.trigger("Print1");
        // ModalScript records each modal it handles as objectName:windowTitle. Here only the
        // choice dialog appears.
        QCOMPARE(script.seen, QStringList{"frmTodoReports:Daily event reports"});
        QCOMPARE(prompter.texts(Prompter::Kind::Info), QStringList{"Nothing to print"});
    }

    void previewOpensOnTheChosenReport_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("seen");
        // Each row pairs a command and the Detailed choice with the preview title it must reach.
        QTest::newRow("daily summary") << "Print1" << false << "reportPreview:Daily Task Summary";
        QTest::newRow("daily details") << "Print1" << true << "reportPreview:Daily Task Details";
        QTest::newRow("to-do summary") << "Print2" << false << "reportPreview:To-do Event Summary";
        QTest::newRow("to-do details") << "Print2" << true << "reportPreview:To-do Details";
    }
    void previewOpensOnTheChosenReport()
    {
        QFETCH(QString, command);
        QFETCH(bool, detailed);
        QFETCH(QString, seen);
        OfficeFixture office(kToday);
        office.addTask(kToday, QTime(9, 0), "Audit");
        office.addTodo("Order paper");
        office.show();
        ScriptedPrompter prompter;
        // One step for each modal, in the order they open: the choice, the settings dialog (whose
        // Preview opens the preview), then the preview, which is rejected.
        ModalScript script({[detailed](QWidget *w) { chooseAndOk(w, detailed); },
                            [](QWidget *w) { w->findChild<QPushButton *>("btPreview")->click(); },
                            [](QWidget *w) { static_cast<QDialog *>(w)->reject(); }});
        office.trigger(command);
        QCOMPARE(script.seen.value(1), QString("ReportSettings:Report Settings"));
        QCOMPARE(script.seen.value(2), seen);
        QVERIFY(prompter.texts().isEmpty());
    }

    // The report choice's OK leads to the report settings; Cancel there
    // shows no preview.
    void settingsCancelShowsNothing()
    {
        OfficeFixture office(kToday);
        office.addTask(kToday, QTime(9, 0), "Audit");
        office.show();
        ScriptedPrompter prompter;
        // The third step is never used, because Cancel in the settings opens no preview and seen
        // stops after two entries.
        ModalScript script({[](QWidget *w) { chooseAndOk(w, false); },
                            [](QWidget *w) { w->findChild<QPushButton *>("btCancel")->click(); },
                            [](QWidget *w) { static_cast<QDialog *>(w)->reject(); }});
        office.trigger("Print1");
        QCOMPARE(script.seen, (QStringList{"frmTodoReports:Daily event reports", "ReportSettings:Report Settings"}));
    }

    // The dialog shows the workstation's choices (Letter, half an inch,
    // the report's own orientation); Apply keeps them in the settings store,
    // Cancel forgets what changed since.
    void settingsDialog()
    {
        // TempSettings holds the settings store for this test. The current settings are reset to
        // defaults before the test and again at its end, so later tests start from defaults.
        TempSettings temp;
        ReportSettings::current() = ReportSettings();
        ReportSettingsDialog d("Daily Task Summary", QPageLayout::Landscape);
        QCOMPARE(d.objectName(), QString("ReportSettings"));
        QCOMPARE(d.windowTitle(), QString("Report Settings"));
        auto *paper = d.findChild<QComboBox *>("cbPaper");
        auto *width = d.findChild<QDoubleSpinBox *>("edWidth");
        auto *length = d.findChild<QDoubleSpinBox *>("edLength");
        auto *top = d.findChild<QDoubleSpinBox *>("edTop");
        auto *units = d.findChild<QComboBox *>("cbUnits");
        QCOMPARE(paper->currentText(), QString("Letter"));
        QCOMPARE(width->value(), 8.5);
        QCOMPARE(length->value(), 11.0);
        // Letter has a fixed size, so its width (8.5) and length (11) are shown but cannot be
        // edited.
        QVERIFY(!width->isEnabled());
        QCOMPARE(top->value(), 0.5);
        QVERIFY(d.findChild<QRadioButton *>("rbLandscape")->isChecked());
        QCOMPARE(d.findChild<QSpinBox *>("edFontSize")->value(), 10);
        for (const char *b : {"btPreview", "btApply", "btCancel"})
            QVERIFY(d.findChild<QPushButton *>(b));
        QCOMPARE(d.findChild<QPushButton *>("btPreview")->text(), QString("&Preview"));
        QCOMPARE(d.findChild<QPushButton *>("btApply")->text(), QString("&Apply"));

        // Millimetres convert what is shown; A4 shows its size.
        units->setCurrentIndex(1);
        QCOMPARE(top->value(), 12.7);
        paper->setCurrentText("A4");
        QCOMPARE(width->value(), 210.0);
        QCOMPARE(length->value(), 297.0);
        top->setValue(20);
        d.findChild<QRadioButton *>("rbPortrait")->setChecked(true);
        d.findChild<QPushButton *>("btApply")->click();
        QCOMPARE(ReportSettings::current().paper, QString("A4"));
        // Apply writes to the "Reports" group. The top margin is kept as the 20 shown, together
        // with the unit "mm". The orientation is kept under a key built from the report title
        // without spaces.
        QCOMPARE(temp.store().readString("Reports", "Paper"), QString("A4"));
        QCOMPARE(temp.store().readString("Reports", "MarginTop"), QString("20"));
        QCOMPARE(temp.store().readString("Reports", "Units"), QString("mm"));
        QCOMPARE(temp.store().readString("Reports", "OrientationDailyTaskSummary"), QString("Portrait"));

        // Legal is chosen and then cancelled, so the current paper stays A4. A fresh dialog shows
        // A4 and portrait, the values that Apply stored.
        paper->setCurrentText("Legal");
        d.findChild<QPushButton *>("btCancel")->click();
        QCOMPARE(ReportSettings::current().paper, QString("A4"));
        ReportSettingsDialog again("Daily Task Summary", QPageLayout::Landscape);
        QCOMPARE(again.findChild<QComboBox *>("cbPaper")->currentText(), QString("A4"));
        QVERIFY(again.findChild<QRadioButton *>("rbPortrait")->isChecked());
        ReportSettings::current() = ReportSettings();
    }

    void settingsDialogTabOrder()
    {
        TempSettings temp;
        ReportSettings::current() = ReportSettings();
        ReportSettingsDialog d("Daily Task Details", QPageLayout::Portrait);
        d.show();
        // Focus and Tab only work in an active window, so the dialog is shown and waited for
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.findChild<QWidget *>("cbPaper")->setFocus();
        // Only rbPortrait appears of the two orientation buttons: Tab enters an exclusive radio
        // group at its checked button.
        QCOMPARE(tabCycle(), (QStringList{"cbPaper", "rbPortrait", "edTop", "edBottom", "edLeft", "edRight", "cbUnits",
                                          "cbFont", "edFontSize", "btPreview", "btApply", "btCancel"}));
    }

    // The preview: Print (Ctrl+P) and Export to PDF (Ctrl+E) in its File
    // menu, every toolbar control reached by Tab, Ctrl+E working from the
    // page field, the file proposed in the documents folder under the
    // report's title, and the status bars telling where it went.
    void previewKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.pdf");
        QString proposed;
        // Replaces the file dialog: it records what was proposed and returns the temporary path,
        // and it is removed again once the preview has closed.
        setFilePickHandler([&](const FilePickRequest &r) {
            proposed = r.directory;
            return path;
        });
        OfficeFixture office(kToday);
        office.addTask(kToday, QTime(9, 0), "Audit of the stores");
        office.show();
        ScriptedPrompter prompter;
        QStringList cycle, fileMenu;
        QString printKey, pdfKey, pdfButton, previewStatus;
        ModalScript script({[&](QWidget *w) {
            auto *preview = static_cast<QPrintPreviewDialog *>(w);
            preview->resize(1500, 900); // the whole toolbar shown, none in its overflow menu
            // Made active and waited for, so that Tab and the Ctrl+E shortcut reach the preview.
            QApplication::setActiveWindow(preview);
            QVERIFY(QTest::qWaitForWindowActive(preview));
            preview->findChild<QPrintPreviewWidget *>()->setFocus();
            auto *print = preview->findChild<QAction *>("actPrint");
            auto *pdf = preview->findChild<QAction *>("actExportPdf");
            printKey = print->shortcut().toString();
            pdfKey = pdf->shortcut().toString();
            pdfButton = qobject_cast<QToolButton *>(preview->findChild<QToolBar *>()->widgetForAction(pdf))->text();
            for (QAction *a : preview->findChild<QMenu *>("mnuFile")->actions())
                if (!a->isSeparator())
                    fileMenu << a->text() + (a->shortcut().isEmpty() ? QString() : "\t" + a->shortcut().toString());
            cycle = tabCycle();
            QLineEdit *page = nullptr;
            // The page field is the visible line edit in the toolbar that is not the editor of a
            // combo box, which leaves out the zoom combo's edit.
            for (QLineEdit *e : preview->findChild<QToolBar *>()->findChildren<QLineEdit *>())
                if (e->isVisible() && !qobject_cast<QComboBox *>(e->parentWidget()))
                    page = e;
            page->setFocus();
            // Ctrl+E pressed with the page field focused must still export. The status bar message
            // is read right after.
            QTest::keyClick(page, Qt::Key_E, Qt::ControlModifier);
            previewStatus = preview->findChild<QStatusBar *>("stbPreview")->currentMessage();
            preview->reject();
        }});
        ReportRequest request;
        request.kind = ReportKind::DailySummary;
        request.userId = "ANN";
        // Opens the preview directly from a request, with no choice dialog in between, so the
        // script's single step handles the preview.
        ReportPreview::show(&office.window(), office.data(), request);
        setFilePickHandler({});

        QCOMPARE(printKey, QString("Ctrl+P"));
        QCOMPARE(pdfKey, QString("Ctrl+E"));
        QCOMPARE(pdfButton, QString("Export to PDF (Ctrl+E)"));
        QCOMPARE(fileMenu, (QStringList{"&Print...\tCtrl+P", "&Export to PDF...\tCtrl+E", "Page set&up...",
                                        "Report &settings...", "&Close\tEsc"}));
        for (const char *reached : {"actPrint", "actExportPdf", "actPageSetup"})
            QVERIFY2(cycle.contains(reached), qPrintable(cycle.join(' ')));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The request's directory holds the full proposed path: the report title plus .pdf, in the
        // documents folder, or in the home folder when that folder is missing.
        QCOMPARE(proposed,
                 QDir(QDir(documents).exists() ? documents : QDir::homePath()).filePath("Daily Task Summary.pdf"));
        QVERIFY(QFile::exists(path));
        const QString told = "Daily Task Summary written to " + path;
        QCOMPARE(previewStatus, told);
        // The same message appears in the preview's status bar and in the main window's.
        QCOMPARE(office.window().statusBar()->currentMessage(), told);
        QVERIFY(prompter.texts().isEmpty());
    }

    // The category list prints its entries under its own caption; an empty
    // list has nothing to print.
    void categoryListPrint()
    {
        OfficeFixture office(kToday);
        Table &cats = office.data().tblCat;
        CategoryPicker empty(cats, false);
        empty.setTitle("Edit Categories");
        {
            ScriptedPrompter prompter;
            empty.findChild<QAction *>("mnuPrint")->trigger();
            QCOMPARE(prompter.texts(Prompter::Kind::Info), QStringList{"Nothing to print"});
        }
        for (const char *c : {"Admin", "Meetings"}) {
            cats.append();
            cats.setValue("Category", c);
            QVERIFY(cats.post());
        }
        // A new picker is built after the categories are posted, and its Print opens a preview
        // titled with the picker's own title.
        CategoryPicker list(cats, false);
        list.setTitle("Edit Categories");
        list.show();
        ScriptedPrompter prompter;
        ModalScript script({[](QWidget *w) { static_cast<QDialog *>(w)->reject(); }});
        list.findChild<QAction *>("mnuPrint")->trigger();
        QCOMPARE(script.seen, QStringList{"reportPreview:Edit Categories"});
        QVERIFY(prompter.texts().isEmpty());
    }

    // The task editor's Print previews the details of that one task.
    void editorPrint()
    {
        OfficeFixture office(kToday);
        const QString recno = office.addTask(kToday, QTime(9, 0), "Audit");
        Table &t = office.data().tblEvents;
        // Finds the task by its primary key with no index set, then restores iDateTime and puts
        // the record in edit state for the editor.
        t.setIndexName(QString());
        QVERIFY(t.findKey({recno}));
        t.setIndexName("iDateTime");
        t.edit();
        TaskEditor editor(office.data());
        editor.show();
        ScriptedPrompter prompter;
        ModalScript script({[](QWidget *w) { static_cast<QDialog *>(w)->reject(); }});
        editor.findChild<QAction *>("Print1")->trigger();
        // The editor's Print opens the details preview directly, with no report choice first.
        QCOMPARE(script.seen, QStringList{"reportPreview:Daily Task Details"});
        QVERIFY(prompter.texts().isEmpty());
        editor.reject();
    }

    // "Export to PDF..." in the choice writes the report to the chosen file.
    void exportFromTheChoice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tasks.pdf");
        setFilePickHandler([&](const FilePickRequest &r) {
            // QVERIFY needs a void function to return from, and the handler returns a QString, so
            // the check that a save was requested runs in a lambda.
            [&] { QVERIFY(r.save); }();
            return path;
        });
        OfficeFixture office(kToday);
        office.addTask(kToday, QTime(9, 0), "Audit of the stores");
        office.show();
        ScriptedPrompter prompter;
        ModalScript script({[](QWidget *w) { chooseAndOk(w, false, "btPdf"); }});
        office.trigger("Print1");
        setFilePickHandler({});
        QVERIFY(QFile::exists(path));
        const QString text = pdfText(path);
        QVERIFY2(text.contains("Daily Task Summary") && text.contains("Audit of the stores"), qPrintable(text));
        QVERIFY(prompter.texts().isEmpty());
    }

    // The to-do reports print the list in the order the user sorted it by.
    void todoReportFollowsTheGridsOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("todos.pdf");
        setFilePickHandler([&](const FilePickRequest &) { return path; });
        OfficeFixture office(kToday);
        office.addTodo("Alpha order", "ZED;");
        office.addTodo("Beta order", "ABC;");
        office.show();
        // Sorting the to-do grid by "who" puts ABC before ZED, so Beta must print before Alpha
        // even though Alpha was added first.
        Q_EMIT office.todoGrid().titleClicked("who");
        ScriptedPrompter prompter;
        ModalScript script({[](QWidget *w) { chooseAndOk(w, false, "btPdf"); }});
        office.trigger("Print2");
        setFilePickHandler({});
        const QString text = pdfText(path);
        QVERIFY2(text.indexOf("Beta order") >= 0 && text.indexOf("Beta order") < text.indexOf("Alpha order"),
                 qPrintable(text));
    }
};

QTEST_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
