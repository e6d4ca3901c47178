// The Print commands of the main window and the editors: the report choice,
// the preview, "Nothing to print" instead of an empty preview, and the PDF
// export.
#include "core/common/Prompter.h"
#include "core/datastore/Table.h"
#include "core/records/DataModule.h"
#include "gui/common/RecordGridView.h"
#include "gui/editing/FilePick.h"
#include "gui/editing/TfrmCategory.h"
#include "gui/editing/TfrmEditTask.h"
#include "gui/mainwindow/TfrmMain.h"
#include "gui/reports/TfrmTodoReports.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>

using namespace dv;

namespace {

const QDate kToday(2026, 3, 11);

using test::ModalScript;

void chooseAndOk(QWidget *w, bool detailed, const char *button = "btOK")
{
    if (detailed)
        w->findChild<QRadioButton *>("rbDetailed")->setChecked(true);
    w->findChild<QPushButton *>(button)->click();
}

QString pdfText(const QString &path)
{
    QProcess p;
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
        QTest::newRow("to-dos") << int(TfrmTodoReports::Mode::Todos) << "To-do reports";
        QTest::newRow("daily tasks") << int(TfrmTodoReports::Mode::DailyTasks) << "Daily event reports";
    }
    void choiceDialog()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        TfrmTodoReports d{TfrmTodoReports::Mode(mode)};
        QCOMPARE(d.windowTitle(), caption);
        QVERIFY(d.findChild<QRadioButton *>("rbSummary")->isChecked());
        QVERIFY(!d.detailed());
        QCOMPARE(d.findChild<QRadioButton *>("rbSummary")->text(), QString("&Summary report"));
        QCOMPARE(d.findChild<QRadioButton *>("rbDetailed")->text(), QString("&Detailed report"));
    }

    void emptyListSaysNothingToPrint()
    {
        OfficeFixture office(kToday);
        office.show();
        ScriptedPrompter prompter;
        ModalScript script({[](QWidget *w) { chooseAndOk(w, false); }});
        office.trigger("Print1");
        QCOMPARE(script.seen, QStringList{"dv::TfrmTodoReports:Daily event reports"});
        QCOMPARE(prompter.texts(Prompter::Kind::Info), QStringList{"Nothing to print"});
    }

    void previewOpensOnTheChosenReport_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("seen");
        QTest::newRow("daily summary") << "Print1" << false << "QPrintPreviewDialog:Daily Task Summary";
        QTest::newRow("daily details") << "Print1" << true << "QPrintPreviewDialog:Daily Task Details";
        QTest::newRow("to-do summary") << "Print2" << false << "QPrintPreviewDialog:To-do Event Summary";
        QTest::newRow("to-do details") << "Print2" << true << "QPrintPreviewDialog:To-do Details";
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
        ModalScript script({[detailed](QWidget *w) { chooseAndOk(w, detailed); },
                            [](QWidget *w) { static_cast<QDialog *>(w)->reject(); }});
        office.trigger(command);
        QCOMPARE(script.seen.value(1), seen);
        QVERIFY(prompter.texts().isEmpty());
    }

    // The category list prints its entries under its own caption; an empty
    // list has nothing to print.
    void categoryListPrint()
    {
        OfficeFixture office(kToday);
        Table &cats = office.data().tblCat;
        TfrmCategory empty(cats, false);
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
        TfrmCategory list(cats, false);
        list.setTitle("Edit Categories");
        list.show();
        ScriptedPrompter prompter;
        ModalScript script({[](QWidget *w) { static_cast<QDialog *>(w)->reject(); }});
        list.findChild<QAction *>("mnuPrint")->trigger();
        QCOMPARE(script.seen, QStringList{"QPrintPreviewDialog:Edit Categories"});
        QVERIFY(prompter.texts().isEmpty());
    }

    // The task editor's Print previews the details of that one task.
    void editorPrint()
    {
        OfficeFixture office(kToday);
        const QString recno = office.addTask(kToday, QTime(9, 0), "Audit");
        Table &t = office.data().tblEvents;
        t.setIndexName(QString());
        QVERIFY(t.findKey({recno}));
        t.setIndexName("iDateTime");
        t.edit();
        TfrmEditTask editor(office.data());
        editor.show();
        ScriptedPrompter prompter;
        ModalScript script({[](QWidget *w) { static_cast<QDialog *>(w)->reject(); }});
        editor.findChild<QAction *>("Print1")->trigger();
        QCOMPARE(script.seen, QStringList{"QPrintPreviewDialog:Daily Task Details"});
        QVERIFY(prompter.texts().isEmpty());
        editor.reject();
    }

    // "Export to PDF..." in the choice writes the report to the chosen file.
    void exportFromTheChoice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tasks.pdf");
        setFilePickHandler([&](const FilePickRequest &r) {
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
