/*
 * Drives the task editor through saving, its questions, completion, series changes, spinners,
 * cloning, repeats, the splitter, file picks, spell checking, contact commands and clipboard text,
 * mostly once per engine from engines(). Each test builds an EditorFixture and adds rows through
 * it. It then puts f.dm.tblEvents on one row with editTask or append before constructing
 * TaskEditor on f.dm, which works on that current row. Answers are queued on f.prompter before the
 * call that asks, and the collected texts are compared afterwards. Saved values are read back with
 * f.stored rather than from the open table.
 */
#include "EditorFixture.h"

#include "core/editing/TaskTexts.h"
#include "core/options/Options.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/FilePick.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/editing/SpinButtons.h"
#include "gui/editing/TaskEditor.h"
#include "gui/editing/TodoEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace dv;
using namespace dv::test;

namespace {

const QDate kDay(2026, 3, 20);

// Queues act to run on the active modal dialog once exec() starts its loop, so it must be called
// before exec().
void whenModal(std::function<void(QDialog *)> act)
{
    QTimer::singleShot(0, [act] { act(qobject_cast<QDialog *>(QApplication::activeModalWidget())); });
}

} // namespace

// Dates and times as the program shows them under the tests' locale (C):
// the workstation's formats adjusted at start, "d MM yyyy" and "HH:mm".
class TestTaskEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests, so every date and time in the expected texts follows the
    // adjusted formats.
    void initTestCase() { DisplayFormats::adjustOnce(); }

    void holidayQuestion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("newTask");
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("abOnHoliday");
        QTest::addColumn<QString>("question");
        // The double space before "Really" is part of the expected message.
        const QString cd = "You have added a task for \"CD\" on a holiday \"Vacation\".  Really continue?";
        const QString ab = "You have added a task for \"AB\" on a holiday \"Holiday of AB\".  Really continue?";
        for (const QString &e : engines()) {
            // CD is on holiday on kDay, AB only when abOnHoliday is set, and GH only on the next
            // day. With AB listed first but at work, the question names CD. With CD first and AB
            // also away, only CD is named, so a single question covers the first assignee found
            // away. Everybody is taken as the current user, AB.
            QTest::newRow(qPrintable(e + " new, the assignee on holiday named"))
                << e << true << "AB;CD;" << false << cd;
            QTest::newRow(qPrintable(e + " new, the first of two named")) << e << true << "CD;AB;" << true << cd;
            QTest::newRow(qPrintable(e + " new, Everybody means the current user"))
                << e << true << "Everybody" << true << ab;
            // An existing task is never asked about, even with an assignee away. A task whose only
            // assignee is away on a different day saves without a question.
            QTest::newRow(qPrintable(e + " existing task asks nothing")) << e << false << "AB;CD;" << true << QString();
            QTest::newRow(qPrintable(e + " new, nobody on holiday")) << e << true << "GH;" << true << QString();
        }
    }
    void holidayQuestion()
    {
        QFETCH(QString, engine);
        QFETCH(bool, newTask);
        QFETCH(QString, who);
        QFETCH(bool, abOnHoliday);
        QFETCH(QString, question);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.addHoliday("Vacation", "CD;EF;", kDay);
        f.addHoliday("Holiday of AB", "AB;", abOnHoliday ? kDay : kDay.addDays(1));
        f.addHoliday("Vacation of GH", "GH;", kDay.addDays(1));
        Table &t = f.dm.tblEvents;
        if (newTask) {
            t.append();
        } else {
            f.editTask(f.addTask({{"Subject", "x"}}));
        }
        // The values go straight into the table row before the editor is built, so the editor
        // opens showing them.
        t.setValue("Who", who);
        t.setValue("Date", kDay);
        t.setValue("Subject", "Audit");
        const QString recno = t.asString("Recno");

        TaskEditor dialog(f.dm);
        dialog.show();
        // Starting on the Complete page lets the test see that a No answer brings the dialog back
        // to the Task page.
        dialog.pages->setCurrentWidget(dialog.tabComplete);
        // The answer is queued before accept() because the question is asked inside it.
        f.prompter.answer(false);
        dialog.accept();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question),
                 question.isEmpty() ? QStringList() : QStringList{question});
        if (question.isEmpty()) {
            QVERIFY(!dialog.isVisible());
            // With no question, the save goes through at once and the dialog closes.
            QCOMPARE(f.stored("dayvault", recno)->asString("Subject"), QString("Audit"));
            return;
        }
        // An error-style box; No: the dialog stays open on the Task page,
        // nothing saved.
        QCOMPARE(f.prompter.shown().back().style, Prompter::Kind::Error);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.pages->currentWidget(), dialog.tabTask);
        // No leaves the row in Insert with nothing stored, so a second accept() answered Yes can
        // still save it.
        QCOMPARE(t.state(), Table::State::Insert);
        QVERIFY(!f.stored("dayvault", recno));
        f.prompter.answer(true);
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        QVERIFY(f.stored("dayvault", recno));
    }

    void privateQuestion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("asks");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " not listed")) << e << "CD;" << true;
            QTest::newRow(qPrintable(e + " Everybody")) << e << "Everybody" << false;
            QTest::newRow(qPrintable(e + " listed")) << e << "CD;AB;" << false;
        }
    }
    void privateQuestion()
    {
        QFETCH(QString, engine);
        QFETCH(QString, who);
        QFETCH(bool, asks);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTask({{"Who", who}, {"Subject", "Plan"}});
        f.editTask(recno);
        TaskEditor dialog(f.dm);
        dialog.show();
        // Clicking the check box turns Private on for the task.
        QTest::mouseClick(dialog.cbPrivate, Qt::LeftButton);
        f.prompter.answer(false);
        dialog.accept();
        // The question comes only when the current user, AB, is missing from Who. Everybody, or a
        // list naming AB, saves straight away. The two spaces after the comma are part of the
        // text.
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question),
                 asks ? QStringList{"If you mark this task as private, since you are not on the Who list,  it will "
                                    "disappear from your view.  Really continue?"}
                      : QStringList());
        QCOMPARE(dialog.isVisible(), asks);
        // After No the dialog stays open, the row stays in Edit and Private is not stored. That is
        // why the stored flag is the opposite of asks.
        QCOMPARE(f.stored("dayvault", recno)->asBoolean("Private"), !asks);
        if (asks)
            QCOMPARE(f.dm.tblEvents.state(), Table::State::Edit);
    }

    void subjectFromNotes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("subject");
        for (const QString &e : engines()) {
            // A new task saved with an empty subject takes its subject from the first line of the
            // notes. Empty notes give an empty subject, and the save still goes through.
            QTest::newRow(qPrintable(e + " first line")) << e << "Call Bob\nabout the audit"
                                                         << "Call Bob";
            QTest::newRow(qPrintable(e + " empty notes")) << e << ""
                                                          << "";
        }
    }
    void subjectFromNotes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, notes);
        QFETCH(QString, subject);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.dm.tblEvents.append();
        const QString recno = f.dm.tblEvents.asString("Recno");
        TaskEditor dialog(f.dm);
        dialog.show();
        QCOMPARE(dialog.lblTitle->text(), QString("Adding new task"));
        dialog.edNotes->setPlainText(notes);
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        const auto stored = f.stored("dayvault", recno);
        QCOMPARE(stored->asString("Subject"), subject);
        // plainNotes turns the stored form back into plain text, so the notes, line break
        // included, come back as typed.
        QCOMPARE(TaskTexts::plainNotes(stored->asString("Description")), notes);
    }

    void completionModeSavesAtOnce_data() { addEngineRows(); }
    void completionModeSavesAtOnce()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTask({{"Subject", "Report"}});
        f.editTask(recno);
        TaskEditor dialog(f.dm);
        // In completion mode the task is marked done and saved before the dialog's loop runs. When
        // the queued check fires, the stored row already has Done set, DoneWho "AB;" and the kNow
        // date, and the Complete page is showing.
        dialog.setCompletionMode(true);
        bool savedWhenShown = false;
        whenModal([&](QDialog *d) {
            const auto stored = f.stored("dayvault", recno);
            savedWhenShown = stored->asBoolean("Done") && stored->asString("DoneWho") == "AB;" &&
                             stored->asDate("DoneDate") == kNow.date();
            QCOMPARE(dialog.pages->currentWidget(), dialog.tabComplete);
            QVERIFY(dialog.pnlComplete->isVisible());
            static_cast<TaskEditor *>(d)->reject();
        });
        // Rejecting the dialog afterwards does not undo the completion.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(savedWhenShown);
        QVERIFY(f.stored("dayvault", recno)->asBoolean("Done"));
    }

    void seriesQuestion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("yes");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " No saves one task")) << e << false;
            QTest::newRow(qPrintable(e + " Yes updates the series")) << e << true;
        }
    }
    void seriesQuestion()
    {
        QFETCH(QString, engine);
        QFETCH(bool, yes);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        QStringList keys;
        for (int i = 0; i < 3; ++i)
            keys << f.addTask({{"Subject", "Weekly"}, {"Date", kDay.addDays(7 * i)}, {"Time", QTime(9, 0)}});
        for (const QString &k : keys) {
            f.editTask(k);
            // Every task, the first one included, gets the first key as MasterRecno, which makes
            // the three a series. post() saves each task before the next one is edited.
            f.dm.tblEvents.setValue("MasterRecno", keys.first());
            f.dm.tblEvents.post();
        }
        f.editTask(keys.at(1));
        TaskEditor dialog(f.dm);
        dialog.show();
        dialog.edSubject->clear();
        QTest::keyClicks(dialog.edSubject, "Weekly review");
        f.prompter.answer(yes);
        dialog.accept();
        // The series question is asked whatever the answer. Yes copies the new subject to all
        // three tasks and No to the edited one only. Each task keeps its own date, a week apart.
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question),
                 QStringList{"Apply changes to this task to ALL of the similar repeating tasks?"});
        for (int i = 0; i < 3; ++i) {
            const auto stored = f.stored("dayvault", keys.at(i));
            const bool changed = yes || i == 1;
            QCOMPARE(stored->asString("Subject"), changed ? QString("Weekly review") : QString("Weekly"));
            QCOMPARE(stored->asDate("Date"), kDay.addDays(7 * i));
        }
    }

    void spinnersStopAtZero_data() { addEngineRows(); }
    void spinnersStopAtZero()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTask({{"Duration", 3}, {"AlarmLeadMin", 7}, {"Alarm", true}});
        f.editTask(recno);
        f.dm.tblEvents.post(); // browsing: the spinner puts it back into edit
        TaskEditor dialog(f.dm);
        dialog.show();
        // One click down from 3 minutes gives 0, not a negative duration. The click alone puts the
        // browsing row back into Edit.
        QTest::mouseClick(dialog.durationSpin->downButton(), Qt::LeftButton);
        QCOMPARE(f.dm.tblEvents.state(), Table::State::Edit);
        QCOMPARE(f.dm.tblEvents.asInteger("Duration"), 0);
        QCOMPARE(dialog.edDuration->text(), QString("0 min"));
        dialog.stepLeadTime(false);
        // Two steps down from 7 also stop at 0.
        dialog.stepLeadTime(false);
        QCOMPARE(f.dm.tblEvents.asInteger("AlarmLeadMin"), 0);
        dialog.stepDuration(true);
        dialog.stepDuration(true);
        // Two steps up from 0 show 10 minutes, so each duration step here is 5.
        QCOMPARE(dialog.edDuration->text(), QString("10 min"));
    }

    void cloneKeepsStamps_data() { addEngineRows(); }
    void cloneKeepsStamps()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        // The task is added under an earlier fixed clock, and the clock then moves to kNow, so
        // renewed stamps would differ from the original's.
        Clock::setFixed(QDateTime(QDate(2026, 1, 5), QTime(8, 15)));
        const QString recno = f.addTask({{"Subject", "Original"}, {"MasterRecno", "series-key"}, {"Duration", 30}});
        Clock::setFixed(kNow);
        f.editTask(recno);
        TaskEditor dialog(f.dm);
        dialog.show();
        // makeClone adds a second row and shows one info message, while the dialog stays open on
        // the original record.
        dialog.makeClone();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Info), QStringList{"Task was cloned"});
        QCOMPARE(f.count("dayvault"), 2);
        QCOMPARE(dialog.task().asString("Recno"), recno);
        QVERIFY(dialog.isVisible());

        Table all(f.ts.store(), "dayvault");
        all.open();
        const auto original = f.stored("dayvault", recno);
        for (; !all.eof(); all.next()) {
            if (all.asString("Recno") == recno)
                continue;
            // The copy drops MasterRecno, so it is not part of the series, but keeps the subject
            // and duration. It also keeps the original's add and edit stamps and From rather than
            // taking the current clock.
            QCOMPARE(all.asString("MasterRecno"), QString());
            QCOMPARE(all.asString("Subject"), QString("Original"));
            QCOMPARE(all.asInteger("Duration"), 30);
            for (const char *field : {"AddDate", "AddTime", "From", "EditDate", "EditTime", "EditWho"})
                QCOMPARE(all.value(field), original->value(field));
            QCOMPARE(all.asDate("AddDate"), QDate(2026, 1, 5));
        }
    }

    void repeatOfCompletedTaskAsksFirst_data() { addEngineRows(); }
    void repeatOfCompletedTaskAsksFirst()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTask({{"Subject", "Backup"}, {"Done", true}});
        f.editTask(recno);
        TaskEditor dialog(f.dm);
        dialog.show();
        // A completed task still has the repeat button and the repeat and print actions enabled.
        QVERIFY(dialog.btRepeat->isEnabled());
        QVERIFY(dialog.repeatAction->isEnabled());
        QVERIFY(dialog.printAction->isEnabled());
        // end(false) moves the cursor to the end without selecting, so the typed text is appended.
        dialog.edSubject->end(false);
        QTest::keyClicks(dialog.edSubject, " tapes");
        f.prompter.answer(false);
        // editRepeat saves the pending change first and only then asks. A No stops there, leaving
        // the row in Browse with one task stored.
        dialog.editRepeat();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question), QStringList{"Really repeat a completed task?"});
        // The pending change was saved first; no series was made.
        QCOMPARE(f.stored("dayvault", recno)->asString("Subject"), QString("Backup tapes"));
        QCOMPARE(f.count("dayvault"), 1);
        QCOMPARE(f.dm.tblEvents.state(), Table::State::Browse);
    }

    void splitterPositionKept_data() { addEngineRows(); }
    void splitterPositionKept()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        // A stored split of 30 sets the first pane to about 30 percent of the notes splitter. The
        // 2-point allowance covers integer rounding of pane sizes.
        f.settings.store().writeInteger("Task", "Split", 30);
        f.editTask(f.addTask({{"Subject", "x"}}));
        {
            TaskEditor dialog(f.dm);
            dialog.show();
            const QList<int> sizes = dialog.notesSplitter->sizes();
            QVERIFY(qAbs(sizes[0] * 100 / (sizes[0] + sizes[1]) - 30) <= 2);
            // Giving the second pane 100 pixels moves the split, and the expected stored value is
            // that new share, rounded to a whole percent.
            dialog.notesSplitter->setSizes({sizes[0] + sizes[1] - 100, 100});
            const int percent = qRound(dialog.notesSplitter->sizes()[0] * 100.0 / (sizes[0] + sizes[1]));
            dialog.reject();
            // The split is written on reject as well, not only on accept.
            QCOMPARE(f.settings.store().readInteger("Task", "Split", 0), percent);
        }
        f.settings.store().remove("Task", "Split");
        f.editTask(f.addTask({{"Subject", "y"}}));
        TaskEditor dialog(f.dm);
        dialog.show();
        const QList<int> sizes = dialog.notesSplitter->sizes();
        // With no stored split, the first pane starts at about 49 percent.
        QVERIFY(qAbs(sizes[0] * 100 / (sizes[0] + sizes[1]) - 49) <= 2);
    }

    void filesPickedAndLaunched_data() { addEngineRows(); }
    void filesPickedAndLaunched()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        Options::current().defaultSoundFile = "/opt/sounds/alarm.wav";
        QList<FilePickRequest> requests;
        // Every request is recorded. The sound pick carries no title, so it gets the sound file,
        // and the titled attachment pick gets a path that does not exist.
        setFilePickHandler([&](const FilePickRequest &r) {
            requests << r;
            return r.title.isEmpty() ? QString("/opt/sounds/gong.wav") : QString("/no/such/file.doc");
        });
        f.editTask(f.addTask({{"Subject", "x"}}));
        f.dm.tblEvents.post();
        TaskEditor dialog(f.dm);
        dialog.show();
        dialog.chooseAttachment();
        dialog.chooseSound();
        // The handler is cleared before any check, so a failing check cannot leave it set for
        // later tests.
        setFilePickHandler({});
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].title, QString("Task Attachment"));
        // Filters come as name and pattern pairs joined by bars, and selectedFilter gives one of
        // those names.
        QCOMPARE(requests[0].filters,
                 QString("Word document|*.doc|Excel spreadsheet|*.xls|Text document|*.txt|Any file|*.*"));
        QCOMPARE(requests[0].selectedFilter, QString("Any file"));
        QCOMPARE(requests[1].filters, QString("Wav sound files|*.wav|All files|*.*"));
        QCOMPARE(requests[1].defaultSuffix, QString("wav"));
        // The sound pick starts in the folder of the default sound file set in Options.
        QCOMPARE(requests[1].directory, QString("/opt/sounds"));
        // Picking a file fills its box and puts the browsing row back into Edit.
        QCOMPARE(f.dm.tblEvents.state(), Table::State::Edit);
        QCOMPARE(dialog.edAttach->text(), QString("/no/such/file.doc"));
        QCOMPARE(dialog.edSound->text(), QString("/opt/sounds/gong.wav"));
        dialog.launchAttachment();
        // Launching a file that does not exist shows one error that names it.
        QCOMPARE(f.prompter.texts(Prompter::Kind::Error), QStringList{"Couldn't launch \"/no/such/file.doc\""});
        // A blank attachment is not launched.
        dialog.edAttach->clear();
        dialog.launchAttachment();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Error).size(), 1);
    }

    void spellCheckMarksTheTaskChanged_data() { addEngineRows(); }
    void spellCheckMarksTheTaskChanged()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        // All the notes are spelled correctly, so the check finds nothing to change.
        f.editTask(f.addTask({{"Subject", "x"}, {"Description", "All fine here."}, {"DoneNotes", "Done."}}));
        f.dm.tblEvents.post();
        TaskEditor dialog(f.dm);
        dialog.show();
        // spellCheck(true) ends on the Complete page and shows the completion message once. It
        // still puts the row into Edit, and the done notes text stays unchanged.
        dialog.spellCheck(true);
        QCOMPARE(dialog.pages->currentWidget(), dialog.tabComplete);
        QCOMPARE(f.prompter.texts(Prompter::Kind::Info), QStringList{"The spelling check is complete."});
        QCOMPARE(f.dm.tblEvents.state(), Table::State::Edit);
        QCOMPARE(TaskTexts::plainNotes(f.dm.tblEvents.asString("DoneNotes")), QString("Done."));
    }

    void contactCommands_data() { addEngineRows(); }
    void contactCommands()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        // The second argument gives the fixture a contact database.
        EditorFixture f(engine, true);
        int n = 0;
        // insertRows calls the lambda until it returns false. The first call fills one row keyed
        // C-1, and the second call stops.
        f.contacts->store().insertRows("contact", [&](QVariantList &row) {
            if (n++)
                return false;
            row = {"C-1", "Main", "Jo", "Doe", "", "1 Main St", "Springfield", "IL", "62701", "", "555-1234", ""};
            return true;
        });
        // Closing and reopening the tables lets the editor see the new contact.
        f.dm.closeAll();
        f.dm.openAll();
        f.editTask(f.addTask({{"Subject", "Visit"}, {"Crecno", "C-1"}}));
        TaskEditor dialog(f.dm);
        dialog.show();
        // A Crecno that matches a contact shows the linked panel and the lookup button.
        QVERIFY(!dialog.pnlLinked->isHidden());
        QVERIFY(!dialog.btLookup->isHidden());
        dialog.sendEmail();
        // The contact has no e-mail address, so sending one shows an error instead.
        QCOMPARE(f.prompter.texts(Prompter::Kind::Error),
                 QStringList{"The e-mail address is blank.  Cannot send an e-mail"});
        dialog.copyContact();
        // The copied contact is the name, the street, then city, state and zip, one per line.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Jo Doe\n1 Main St\nSpringfield IL 62701"));
        dialog.sendToClipboard();
        // The task text ends with a Contact section of indented lines, adding the phone number and
        // the row's "Main" value.
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(
            "Contact:\n   Jo Doe\n   1 Main St\n   Springfield IL 62701\n   555-1234\n   Main"));
        // A key that is not in the contact table shows the task as not linked.
        f.editTask(f.addTask({{"Subject", "Gone"}, {"Crecno", "C-404"}}));
        TaskEditor other(f.dm);
        other.show();
        QVERIFY(other.pnlLinked->isHidden());
        QVERIFY(!other.pnlNotLinked->isHidden());
    }

    void withoutContactDatabase_data() { addEngineRows(); }
    void withoutContactDatabase()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.editTask(f.addTask({{"Subject", "Visit"}, {"Crecno", "C-1"}}));
        TaskEditor dialog(f.dm);
        dialog.show();
        // Without a contact database, the lookup, clear and linked parts stay hidden even though
        // Crecno is set. The copied task text then has no Contact section.
        QVERIFY(dialog.btLookup->isHidden());
        QVERIFY(dialog.btClear->isHidden());
        QVERIFY(dialog.pnlLinked->isHidden());
        dialog.sendToClipboard();
        QVERIFY(!QGuiApplication::clipboard()->text().contains("Contact:"));
    }

    void clipboardOfPlainTask_data() { addEngineRows(); }
    void clipboardOfPlainTask()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno =
            f.addTask({{"Subject", "Budget"}, {"Who", "AB;"}, {"Date", kDay}, {"Time", QTime(9, 30)}});
        f.editTask(recno);
        TaskEditor dialog(f.dm);
        dialog.show();
        dialog.edNotes->setPlainText("Bring figures\nand coffee");
        dialog.sendToClipboard();
        // The copy leaves the row in Browse, and the typed notes are included in the text.
        QCOMPARE(f.dm.tblEvents.state(), Table::State::Browse);
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        // The first line uses the adjusted "d MM yyyy" and "HH:mm" formats. The notes come last as
        // indented lines after "Notes:", and a task with no contact gets no Contact line.
        QCOMPARE(lines.first(), QString("Task scheduled for 20 03 2026 09:30"));
        QCOMPARE(lines.mid(lines.size() - 3), (QStringList{"Notes:", "   Bring figures", "   and coffee"}));
        QVERIFY(!lines.contains("Contact:"));
    }

    // The contact table cannot be read: the contact page says so as an
    // error (the task is linked all the same), and copying the contact
    // tells the user instead of leaving it out.
    void contactUnreadable_data() { addEngineRows(); }
    void contactUnreadable()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine, true);
        f.editTask(f.addTask({{"Subject", "Visit"}, {"Crecno", "C-1"}}));
        // Dropping the contact table after the task is linked makes reading the contact fail.
        QVERIFY(QSqlQuery(f.contacts->store().database()).exec("DROP TABLE contact"));
        TaskEditor dialog(f.dm);
        dialog.show();
        QVERIFY(dialog.pnlLinked->isHidden());
        QVERIFY(!dialog.pnlNotLinked->isHidden());
        QVERIFY2(dialog.lblLinked->text().startsWith("The contact linked to this task cannot be read: "),
                 qPrintable(dialog.lblLinked->text()));
        // The error shows as plain text, so whatever the database message holds is not read as
        // markup.
        QCOMPARE(dialog.lblLinked->textFormat(), Qt::PlainText);
        // Clearing the clipboard first makes sure an empty result comes from this copy and not
        // from leftover text.
        QGuiApplication::clipboard()->clear();
        dialog.sendToClipboardAction->trigger();
        // The copy fails with one error, puts nothing on the clipboard and leaves the dialog open.
        QCOMPARE(f.prompter.texts(Prompter::Kind::Error).size(), 1);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QVERIFY(dialog.isVisible());
    }

    // What the record holds (its subject, the user it is from) shows in the
    // editors' lines as typed, never as markup.
    void recordTextsShowAsTyped_data()
    {
        QTest::addColumn<bool>("todo");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("from");
        // Each row runs for both the task and the to-do editor. The subjects and From values hold
        // tags, entities and an ampersand that would turn into markup or a mnemonic if taken as
        // rich text.
        for (bool todo : {false, true}) {
            const char *kind = todo ? "to-do " : "task ";
            QTest::newRow(qPrintable(kind + QString("bold tag"))) << todo << "<b>Team & Day"
                                                                  << "<b>";
            QTest::newRow(qPrintable(kind + QString("image tag"))) << todo << "<img src=x>Party"
                                                                   << "<i>";
            QTest::newRow(qPrintable(kind + QString("entity"))) << todo << "Fish &amp; Chips"
                                                                << "&lt";
            QTest::newRow(qPrintable(kind + QString("mnemonic"))) << todo << "&Urgent call"
                                                                  << "&AB";
        }
    }
    void recordTextsShowAsTyped()
    {
        QFETCH(bool, todo);
        QFETCH(QString, subject);
        QFETCH(QString, from);
        EditorFixture f("sqlite");
        const QList<QPair<QString, QVariant>> values{{"Subject", subject}, {"From", from}};
        // Holding either editor as RecordEditorBase lets the same label checks run on both.
        std::unique_ptr<RecordEditorBase> dialog;
        if (todo) {
            f.editTodo(f.addTodo(values));
            dialog = std::make_unique<TodoEditor>(f.dm);
        } else {
            f.editTask(f.addTask(values));
            dialog = std::make_unique<TaskEditor>(f.dm);
        }
        dialog->show();
        // The cast gives the braced list a single element type, QLabel *, so the list can be
        // iterated.
        for (QLabel *label : {static_cast<QLabel *>(dialog->lblTitle), dialog->lblFrom, dialog->lblAdded})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(dialog->lblFrom->text(), "From : " + from);
        if (!todo) {
            // Only the task editor's title is checked against the subject, and only there is
            // lblEdited checked.
            QCOMPARE(dialog->lblTitle->text(), "Editing task - " + subject);
            QCOMPARE(dialog->findChild<QLabel *>("lblEdited")->textFormat(), Qt::PlainText);
        }
        dialog->reject();
    }
};

QTEST_MAIN(TestTaskEditor)
#include "tst_taskeditor.moc"
