#include "EditorFixture.h"

#include "core/editing/TaskTexts.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/editing/TfrmEditNonTask.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

using namespace dv;
using namespace dv::test;

namespace {

QString addTodo(EditorFixture &f, const QList<QPair<QString, QVariant>> &values)
{
    Table &t = f.dm.tblTodo;
    t.append();
    for (const auto &[field, value] : values)
        t.setValue(field, value);
    const QString recno = t.asString("Recno");
    t.post();
    return recno;
}

void editTodo(EditorFixture &f, const QString &recno)
{
    QVERIFY(f.dm.tblTodo.findKey({recno}));
    f.dm.tblTodo.edit();
}

} // namespace

class TestTodoEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titlesAndLines_data() { addEngineRows(); }
    void titlesAndLines()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.dm.tblTodo.append();
        {
            TfrmEditNonTask dialog(f.dm);
            dialog.show();
            QCOMPARE(dialog.windowTitle(), QString("Edit To-Do"));
            QCOMPARE(dialog.lblTitle->text(), QString("Adding new to-do"));
            QCOMPARE(dialog.lblFrom->text(), QString("From : AB"));
            QCOMPARE(dialog.edWho->text(), QString("AB;"));
            dialog.btCancelClick();
        }
        QCOMPARE(f.count("tasknone"), 0);
        const QString recno = addTodo(f, {{"Subject", "Tidy up"}, {"Done", true}});
        editTodo(f, recno);
        TfrmEditNonTask dialog(f.dm);
        dialog.show();
        QCOMPARE(dialog.lblTitle->text(), QString("Completed to-do"));
        QCOMPARE(dialog.lblAdded->text(), TaskTexts::todoAddedLine(f.dm.tblTodo));
        QVERIFY(dialog.lblAdded->text().contains("   Edited on "));
        QVERIFY(!dialog.pnlComplete->isHidden());
    }

    void printSavesOnlyPendingChanges_data() { addEngineRows(); }
    void printSavesOnlyPendingChanges()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = addTodo(f, {{"Subject", "Order paper"}});
        editTodo(f, recno);
        TfrmEditNonTask dialog(f.dm);
        dialog.show();
        Clock::setFixed(kNow.addSecs(600));
        dialog.Print1Click();
        QCOMPARE(f.dm.tblTodo.state(), Table::State::Browse);
        QCOMPARE(f.stored("tasknone", recno)->asTime("EditTime"), QTime(14, 30, 33));
        Clock::setFixed(kNow.addSecs(1200));
        dialog.Print1Click();
        QCOMPARE(f.stored("tasknone", recno)->asTime("EditTime"), QTime(14, 30, 33));
        QVERIFY(dialog.isVisible());
    }

    void cloneClosesWithOk_data() { addEngineRows(); }
    void cloneClosesWithOk()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = addTodo(f, {{"Subject", "Call printer"}});
        editTodo(f, recno);
        TfrmEditNonTask dialog(f.dm);
        dialog.show();
        dialog.Clone1Click();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Info), QStringList{"Task was cloned"});
        QCOMPARE(f.count("tasknone"), 2);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void refusedPrivateQuestionStopsCommands_data() { addEngineRows(); }
    void refusedPrivateQuestionStopsCommands()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = addTodo(f, {{"Subject", "Secret"}, {"Who", "CD;"}, {"Private", true}});
        editTodo(f, recno);
        TfrmEditNonTask dialog(f.dm);
        dialog.show();
        QGuiApplication::clipboard()->setText("untouched");
        f.prompter.answer(false);
        dialog.Clone1Click();
        f.prompter.answer(false);
        dialog.Sendtodotoclipboard1Click();
        f.prompter.answer(false);
        dialog.btOKClick();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question),
                 QStringList(3, TaskTexts::privateQuestion()));
        QCOMPARE(f.count("tasknone"), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.dm.tblTodo.state(), Table::State::Edit);
    }

    void sendToClipboard_data() { addEngineRows(); }
    void sendToClipboard()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.dm.tblTodo.append();
        TfrmEditNonTask dialog(f.dm);
        dialog.show();
        QTest::keyClicks(dialog.edSubject, "Buy stamps");
        dialog.edMemo->setPlainText("Ten of them");
        dialog.Sendtodotoclipboard1Click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(TaskTexts::todoClipboardLines(f.dm.tblTodo).join('\n'), QGuiApplication::clipboard()->text());
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.first(), QString("To-do"));
        QCOMPARE(lines.last(), QString("   Ten of them"));
    }

    void completionMode_data() { addEngineRows(); }
    void completionMode()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = addTodo(f, {{"Subject", "File taxes"}});
        editTodo(f, recno);
        TfrmEditNonTask dialog(f.dm);
        dialog.setCompletionMode(true);
        dialog.show();
        QCOMPARE(dialog.PageControl1->currentWidget(), dialog.tabComplete);
        QVERIFY(f.stored("tasknone", recno)->asBoolean("Done"));
        QCOMPARE(dialog.cbDoneWho->text(), QString("AB;"));
        dialog.btCancelClick();
        QVERIFY(f.stored("tasknone", recno)->asBoolean("Done"));
    }
};

QTEST_MAIN(TestTodoEditor)
#include "tst_todoeditor.moc"
