/*
 * Drives the task editor through a full round trip: a task is typed in control by control, saved,
 * read back from storage field by field, reopened, partly changed, saved again and finally shown
 * once more. The helpers stand in for the user. typeInto replaces a box's text and commits it, and
 * pickUsersWhenAsked and the inline lookup timer answer modal dialogs. Each of those answers is
 * queued before the call that opens the dialog, because that call blocks until the dialog closes.
 * checkControls is the single comparison of every bound control against a stored record, used on
 * both reopenings.
 */
#include "EditorFixture.h"

#include "core/common/TextHelpers.h"
#include "core/editing/EditTexts.h"
#include "core/editing/TaskTexts.h"
#include "core/options/Options.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/ContactLookup.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/editing/TaskEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace dv;
using namespace dv::test;

namespace {

// A click on the box itself (a wide check box only reacts near its text).
void click(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }

// Selecting all first makes the typed text replace the box's content rather than extend it.
// QTest::keyClicks does not end the edit by itself, so editingFinished is emitted by hand for
// handlers that commit on it.
void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
    Q_EMIT box->editingFinished();
}

// The contact table is read only to the program: filled as the contact
// manager would.
void addContact(Store &store)
{
    // The first row fills all thirteen columns, and the second gives only four. The lookup later
    // has to choose between Doe (C-17) and Adams (C-18).
    const QList<QVariantList> rows{
        {"C-17", "Main", "Jo", "Doe", "Acme", "1 Main St", "Springfield", "IL", "62701", "USA", "555-1234",
         "jo@example.com", "Client"},
        {"C-18", "Main", "Al", "Adams"},
    };
    int n = 0;
    // The callback is asked for rows until it returns false, and n counts the rows already handed
    // out.
    store.insertRows("contact", [&](QVariantList &row) {
        if (n >= rows.size())
            return false;
        row = rows.at(n++);
        return true;
    });
}

// Answers the assignee dialog with exactly these users selected.
void pickUsersWhenAsked(const QStringList &ids)
{
    // With a zero delay, this runs inside the event loop of the dialog that chooseWho opens.
    // Scheduled any later, it would find no modal widget.
    QTimer::singleShot(0, [ids] {
        QWidget *who = QApplication::activeModalWidget();
        QVERIFY(who);
        QCOMPARE(who->objectName(), QString("frmWho"));
        QCOMPARE(who->windowTitle(), QString("Select assignees"));
        auto *list = who->findChild<QListWidget *>("lbUsers");
        QVERIFY(list);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(ids.contains(list->item(i)->text().section('\t', 0, 0)));
        who->findChild<QPushButton *>("btOK")->click();
    });
}

// Every bound control shows what the record holds.
void checkControls(TaskEditor &d, const RecordView &r)
{
    QCOMPARE(d.edDate->text(), EditTexts::dateText(r.asDate("Date")));
    QCOMPARE(d.cdTime->text(), EditTexts::timeText(r.asTime("Time")));
    QCOMPARE(d.cbCategory->currentText(), r.asString("Category"));
    QCOMPARE(d.edWho->text(), r.asString("Who"));
    QCOMPARE(d.cbPriority->currentText(), r.asString("Priority"));
    QCOMPARE(d.cbPrivate->isChecked(), r.asBoolean("Private"));
    QCOMPARE(d.edSubject->text(), r.asString("Subject"));
    QCOMPARE(d.edNotes->toPlainText(), TaskTexts::plainNotes(r.asString("Description")));
    QCOMPARE(d.dbAlarm->isChecked(), r.asBoolean("Alarm"));
    QCOMPARE(d.edDays->value(), r.asInteger("AlarmLeadDay"));
    QCOMPARE(d.edLead->text(), durationText(r.asInteger("AlarmLeadMin")));
    QCOMPARE(d.edSound->text(), r.asString("AlarmFile"));
    QCOMPARE(d.edDuration->text(), durationText(r.asInteger("Duration")));
    QCOMPARE(d.edAttach->text(), r.asString("Attachment"));
    QCOMPARE(d.cbComplete->isChecked(), r.asBoolean("Done"));
    QCOMPARE(d.cbDoneWho->text(), r.asString("DoneWho"));
    QCOMPARE(d.cbDoneDate->text(), EditTexts::dateText(r.asDate("DoneDate")));
    QCOMPARE(d.cbDoneTime->text(), EditTexts::timeText(r.asTime("DoneTime")));
    QCOMPARE(d.edDoneNotes->toPlainText(), TaskTexts::plainNotes(r.asString("DoneNotes")));
    // The linked-contact panel must be hidden exactly when the record has no Crecno.
    QCOMPARE(d.pnlLinked->isHidden(), r.asString("Crecno").isEmpty());
}

} // namespace

class TestTaskRoundTrip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new task has no duration yet; the box says so, as "0 min", and a
    // task saved without touching it keeps none.
    void noDurationReadsZeroMinutes()
    {
        EditorFixture f(QStringLiteral("sqlite"));
        f.dm.tblEvents.append();
        f.dm.tblEvents.setValue("Date", QDate(2026, 4, 2));
        const QString recno = f.dm.tblEvents.asString("Recno");
        TaskEditor d(f.dm);
        d.show();
        QCOMPARE(d.findChild<QLineEdit *>("edDuration")->text(), QStringLiteral("0 min"));
        d.accept();
        // The field must be null, not zero, when the box was left at its "0 min".
        QVERIFY(f.stored("dayvault", recno)->isNull("Duration"));
    }

    void typedSavedReopenedChanged_data() { addEngineRows(); }
    void typedSavedReopenedChanged()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine, true);
        addContact(f.contacts->store());
        // Closing and reopening the tables after writing straight into the contact store lets the
        // tables that are then opened start from the stored rows.
        f.dm.closeAll();
        f.dm.openAll();
        for (const char *id : {"AB", "CD", "EF"}) {
            f.dm.tblUsers.append();
            f.dm.tblUsers.setValue("who", id);
            f.dm.tblUsers.setValue("fullname", QString("User ") + id);
            f.dm.tblUsers.post();
        }
        for (const char *c : {"Admin", "Meetings"}) {
            f.dm.tblCat.append();
            f.dm.tblCat.setValue("Category", c);
            f.dm.tblCat.post();
        }

        f.dm.tblEvents.append();
        const QString recno = f.dm.tblEvents.asString("Recno");
        {
            TaskEditor d(f.dm);
            d.show();
            typeInto(d.edDate, EditTexts::dateText(QDate(2026, 4, 2)));
            typeInto(d.cdTime, EditTexts::timeText(QTime(10, 45)));
            d.cbCategory->lineEdit()->selectAll();
            QTest::keyClicks(d.cbCategory->lineEdit(), "Meetings");
            QTest::keyClick(d.cbPriority, Qt::Key_Down);
            QTest::keyClick(d.cbPriority, Qt::Key_Down);
            // The test expects two presses on a new task's box to land on entry 1 of the
            // configured priorities.
            QCOMPARE(d.cbPriority->currentText(), Options::current().priorities.at(1));
            click(d.cbPrivate);
            QTest::keyClicks(d.edSubject, "Quarterly review");
            pickUsersWhenAsked({"AB", "CD"});
            // With false, the picked users go to Who, and each id is written with a trailing ";",
            // giving "AB;CD;".
            d.chooseWho(false);
            QCOMPARE(d.edWho->text(), QString("AB;CD;"));
            QTest::keyClicks(d.edNotes, "Bring the figures");
            click(d.dbAlarm);
            QVERIFY(!d.pnlAlarm->isHidden());
            d.edDays->setValue(1);
            typeInto(d.edLead, "45");
            QTest::keyClicks(d.edSound, "/tmp/ding.wav");
            typeInto(d.edDuration, "1 hr 30 min");
            QTest::keyClicks(d.edAttach, "/tmp/plan.txt");
            click(d.cbComplete);
            pickUsersWhenAsked({"CD"});
            // With true, the pick goes to DoneWho, which the stored check expects as "CD;".
            d.chooseWho(true);
            typeInto(d.cbDoneDate, EditTexts::dateText(QDate(2026, 4, 3)));
            typeInto(d.cbDoneTime, EditTexts::timeText(QTime(16, 5)));
            QTest::keyClicks(d.edDoneNotes, "Done early");
            QTimer::singleShot(0, [] {
                auto *lookup = qobject_cast<ContactLookupDialog *>(QApplication::activeModalWidget());
                QVERIFY(lookup);
                // The search "Do" must settle on Doe, so that Crecno is saved as "C-17" rather
                // than the Adams row.
                lookup->search("Do");
                lookup->accept();
            });
            d.lookUpContact();
            QVERIFY(!d.pnlLinked->isHidden());
            d.accept();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        // No question or message may be raised while the new task is saved.
        QVERIFY(f.prompter.texts().isEmpty());
        auto stored = f.stored("dayvault", recno);
        QVERIFY(stored);
        QCOMPARE(stored->asDate("Date"), QDate(2026, 4, 2));
        QCOMPARE(stored->asTime("Time"), QTime(10, 45));
        QCOMPARE(stored->asString("Category"), QString("Meetings"));
        QCOMPARE(stored->asString("Who"), QString("AB;CD;"));
        QCOMPARE(stored->asString("DoneWho"), QString("CD;"));
        QCOMPARE(stored->asString("Priority"), Options::current().priorities.at(1));
        QVERIFY(stored->asBoolean("Private"));
        QCOMPARE(stored->asString("Subject"), QString("Quarterly review"));
        QCOMPARE(TaskTexts::plainNotes(stored->asString("Description")), QString("Bring the figures"));
        QVERIFY(stored->asBoolean("Alarm"));
        QCOMPARE(stored->asInteger("AlarmLeadDay"), 1);
        QCOMPARE(stored->asInteger("AlarmLeadMin"), 45);
        // The alarm moment is derived from the task's own moment. 2 Apr minus AlarmLeadDay 1 gives
        // 1 Apr, and 10:45 minus AlarmLeadMin 45 gives 10:00.
        QCOMPARE(stored->asDate("AlarmDate"), QDate(2026, 4, 1));
        QCOMPARE(stored->asTime("AlarmTime"), QTime(10, 0));
        QCOMPARE(stored->asString("AlarmFile"), QString("/tmp/ding.wav"));
        // "1 hr 30 min" is stored as minutes: 60 + 30 = 90.
        QCOMPARE(stored->asInteger("Duration"), 90);
        QCOMPARE(stored->asString("Attachment"), QString("/tmp/plan.txt"));
        QVERIFY(stored->asBoolean("Done"));
        QCOMPARE(stored->asDate("DoneDate"), QDate(2026, 4, 3));
        QCOMPARE(stored->asTime("DoneTime"), QTime(16, 5));
        QCOMPARE(TaskTexts::plainNotes(stored->asString("DoneNotes")), QString("Done early"));
        QCOMPARE(stored->asString("Crecno"), QString("C-17"));

        // Reopened, the editor shows every value; then some are changed.
        f.editTask(recno);
        {
            TaskEditor d(f.dm);
            d.show();
            checkControls(d, *stored);
            // Because Done is set, the title reads "Completed task - " followed by the subject.
            QCOMPARE(d.lblTitle->text(), QString("Completed task - Quarterly review"));
            d.edSubject->selectAll();
            QTest::keyClicks(d.edSubject, "Quarterly review, moved");
            // One upward step takes the duration from 90 to 95, as checked after the save.
            d.stepDuration(true);
            QTest::keyClick(d.cbPriority, Qt::Key_Down);
            QTest::keyClick(d.cbPriority, Qt::Key_Down);
            // The reopened box starts on entry 1, so two more presses reach entry 3.
            QCOMPARE(d.cbPriority->currentText(), Options::current().priorities.at(3));
            click(d.cbPrivate);
            typeInto(d.cdTime, EditTexts::timeText(QTime(11, 0)));
            // clearContact asks for confirmation, so the yes answer is queued before the call.
            f.prompter.answer(true);
            d.clearContact();
            QVERIFY(d.pnlLinked->isHidden());
            d.accept();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        stored = f.stored("dayvault", recno);
        QCOMPARE(stored->asString("Subject"), QString("Quarterly review, moved"));
        QCOMPARE(stored->asInteger("Duration"), 95);
        QCOMPARE(stored->asString("Priority"), Options::current().priorities.at(3));
        QVERIFY(!stored->asBoolean("Private"));
        QCOMPARE(stored->asTime("Time"), QTime(11, 0));
        // The alarm is recomputed from the new time: 11:00 minus 45 minutes gives 10:15. The lead
        // day and date are unchanged.
        QCOMPARE(stored->asTime("AlarmTime"), QTime(10, 15));
        QCOMPARE(stored->asString("Crecno"), QString());
        // Fields not touched in the second session, such as Category and DoneTime, must keep their
        // first values.
        QCOMPARE(stored->asString("Category"), QString("Meetings"));
        QCOMPARE(stored->asTime("DoneTime"), QTime(16, 5));

        f.editTask(recno);
        TaskEditor d(f.dm);
        d.show();
        checkControls(d, *stored);
        // Rejecting leaves the record exactly as checkControls just compared it.
        d.reject();
    }
};

QTEST_MAIN(TestTaskRoundTrip)
#include "tst_taskroundtrip.moc"
