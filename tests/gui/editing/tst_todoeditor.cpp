/*
 * Exercises the to-do editor on each database engine listed by addEngineRows. It checks titles and
 * header lines, printing, cloning, the private-task question, the clipboard export, reloading the
 * category list and completion mode. Each test builds an EditorFixture, positions the shared to-do
 * table on a row with append or editTodo, and opens the editor with showEditor. It then checks
 * what the editor shows, what the fixture's prompter recorded, and what ended up stored. Modal
 * dialogs opened by the editor are closed by timers started before the blocking call.
 */
#include "EditorFixture.h"

#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/editing/TodoEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

using namespace dv;
using namespace dv::test;

namespace {

// The editor shown on the to-do the shared handle stands on, as the main
// window opens it.
std::unique_ptr<TodoEditor> showEditor(EditorFixture &f, bool completionMode = false)
{
    auto dialog = std::make_unique<TodoEditor>(f.dm);
    // Completion mode is set before show, so the editor opens already on the completion page.
    dialog->setCompletionMode(completionMode);
    dialog->show();
    return dialog;
}

} // namespace

// Dates and times as the program shows them under the tests' locale (C):
// the workstation's formats adjusted at start, "d MM yyyy" and "HH:mm".
class TestTodoEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The display formats are adjusted once for the whole run, so dates and times appear as "d MM
    // yyyy" and "HH:mm".
    void initTestCase() { DisplayFormats::adjustOnce(); }

    void titlesAndLines_data() { addEngineRows(); }
    void titlesAndLines()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.dm.tblTodo.append();
        {
            const auto dialog = showEditor(f);
            QCOMPARE(dialog->windowTitle(), QString("Edit To-Do"));
            QCOMPARE(dialog->lblTitle->text(), QString("Adding new to-do"));
            // A new to-do starts from the current user, AB, both as the sender and on the Who
            // list.
            QCOMPARE(dialog->lblFrom->text(), QString("From : AB"));
            QCOMPARE(dialog->edWho->text(), QString("AB;"));
            dialog->reject();
        }
        // Rejecting a new to-do must leave no row in storage.
        QCOMPARE(f.count("tasknone"), 0);
        const QString recno = f.addTodo({{"Subject", "Tidy up"}, {"Done", true}});
        f.editTodo(recno);
        const auto dialog = showEditor(f);
        QCOMPARE(dialog->lblTitle->text(), QString("Completed to-do"));
        QCOMPARE(dialog->lblAdded->text(),
                 QString("Added on 11 03 2026 14:20 by AB   Edited on 11 03 2026 14:20 by AB"));
        QVERIFY(!dialog->pnlComplete->isHidden());
    }

    void printSavesOnlyPendingChanges_data() { addEngineRows(); }
    void printSavesOnlyPendingChanges()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTodo({{"Subject", "Order paper"}});
        f.editTodo(recno);
        const auto dialog = showEditor(f);
        // Print previews the saved to-do; the preview is closed as it opens.
        QTimer closer;
        // The timer fires every 20 ms and rejects whatever modal dialog is open. This closes the
        // preview that printDetails blocks on.
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *preview = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                preview->reject();
        });
        closer.start();
        Clock::setFixed(kNow.addSecs(600));
        dialog->printDetails();
        // Printing posts the pending edit, leaving the table in Browse, and stamps EditTime with
        // the fixed clock: 14:20:33 plus 600 s gives 14:30:33.
        QCOMPARE(f.dm.tblTodo.state(), Table::State::Browse);
        QCOMPARE(f.stored("tasknone", recno)->asTime("EditTime"), QTime(14, 30, 33));
        Clock::setFixed(kNow.addSecs(1200));
        dialog->printDetails();
        // The second print, ten minutes later, finds nothing pending, so EditTime keeps 14:30:33.
        QCOMPARE(f.stored("tasknone", recno)->asTime("EditTime"), QTime(14, 30, 33));
        QVERIFY(dialog->isVisible());
    }

    void cloneClosesWithOk_data() { addEngineRows(); }
    void cloneClosesWithOk()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTodo({{"Subject", "Call printer"}});
        f.editTodo(recno);
        const auto dialog = showEditor(f);
        dialog->makeClone();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Info), QStringList{"Task was cloned"});
        QCOMPARE(f.count("tasknone"), 2);
        QVERIFY(!dialog->isVisible());
        // Cloning stores a second row, reports it once, and closes the editor as accepted.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void refusedPrivateQuestionStopsCommands_data() { addEngineRows(); }
    void refusedPrivateQuestionStopsCommands()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        // The current user AB is not on this private to-do's Who list ("CD;"), so each of the
        // three commands below asks the same question first.
        const QString recno = f.addTodo({{"Subject", "Secret"}, {"Who", "CD;"}, {"Private", true}});
        f.editTodo(recno);
        const auto dialog = showEditor(f);
        QGuiApplication::clipboard()->setText("untouched");
        f.prompter.answer(false);
        dialog->makeClone();
        f.prompter.answer(false);
        dialog->sendToClipboard();
        f.prompter.answer(false);
        dialog->accept();
        const QString question = "If you mark this task as private, since you are not on the Who list,  it will "
                                 "disappear from your view.  Really continue?";
        // Each refusal stops its own command. No clone is made, the clipboard keeps "untouched",
        // the editor stays open, and the table stays in Edit.
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question), QStringList(3, question));
        QCOMPARE(f.count("tasknone"), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(f.dm.tblTodo.state(), Table::State::Edit);
    }

    void sendToClipboard_data() { addEngineRows(); }
    void sendToClipboard()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.dm.tblTodo.append();
        const auto dialog = showEditor(f);
        QTest::keyClicks(dialog->edSubject, "Buy stamps");
        dialog->edNotes->setPlainText("Ten of them");
        dialog->sendToClipboard();
        QVERIFY(dialog->isVisible());
        // Labels are padded to ten columns. Empty category and priority still get their lines, and
        // the notes follow indented by three spaces.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("To-do\n"
                                                               "Subject:  Buy stamps\n"
                                                               "Category: \n"
                                                               "Priority: \n"
                                                               "Private:  False\n"
                                                               "Who:      AB;\n"
                                                               "Who from: AB\n"
                                                               " \n"
                                                               "Added:    11 03 2026 14:20 by AB\n"
                                                               "Edited:   11 03 2026 14:20 by AB\n"
                                                               "Notes:\n"
                                                               "   Ten of them"));
    }

    // A category added through the category dialog is in the to-do
    // editor's list when the dialog closes, as in the task editor's.
    void categoryListReloadedAfterItsDialog()
    {
        // This runs on sqlite only, since it has no _data rows.
        EditorFixture f(QStringLiteral("sqlite"));
        f.dm.tblTodo.append();
        const auto dialog = showEditor(f);
        QVERIFY(dialog->cbCategory->findText(QStringLiteral("Errands")) < 0);
        // The zero-delay timer runs inside the category dialog's event loop. It adds the category
        // as that dialog would, then closes the dialog.
        QTimer::singleShot(0, [&f] {
            // Added meanwhile (as the dialog's Add does), then the dialog closes.
            f.dm.tblCat.append();
            f.dm.tblCat.setValue(Fields::Categories::Category, QStringLiteral("Errands"));
            f.dm.tblCat.post();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        dialog->editCategories();
        // The editor reloads its list once the category dialog closes, so "Errands" must now be
        // found.
        QVERIFY(dialog->cbCategory->findText(QStringLiteral("Errands")) >= 0);
        dialog->reject();
    }

    void completionMode_data() { addEngineRows(); }
    void completionMode()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTodo({{"Subject", "File taxes"}});
        f.editTodo(recno);
        const auto dialog = showEditor(f, true);
        QCOMPARE(dialog->pages->currentWidget(), dialog->tabComplete);
        // Merely opening in completion mode already stores Done as true.
        QVERIFY(f.stored("tasknone", recno)->asBoolean("Done"));
        QCOMPARE(dialog->cbDoneWho->text(), QString("AB;"));
        dialog->reject();
        // Rejecting the editor does not undo that stored Done.
        QVERIFY(f.stored("tasknone", recno)->asBoolean("Done"));
    }
};

QTEST_MAIN(TestTodoEditor)
#include "tst_todoeditor.moc"
