// The mail screens' main paths and their messages: send and its checks, the
// read screen's delete and save, the new-message list, the browse screen's
// predicate and find, the mail dialog's count, and attachments. With a
// second workstation on the same store (both engines): the lists act on the
// message picked by its key, the open windows follow new mail, and a send
// waits for a recipient's record held elsewhere without stopping the window
// and delivers all or nothing. Text from the store or the user shows as typed.
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/messaging/Broadcasts.h"
#include "core/messaging/MessageStore.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/MessageBoxPrompter.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/messaging/BroadcastPopup.h"
#include "gui/messaging/MailBrowser.h"
#include "gui/messaging/MailDialog.h"
#include "gui/messaging/MessageComposer.h"
#include "gui/messaging/MessageReader.h"
#include "gui/messaging/MessagingWidgets.h"
#include "gui/messaging/NewMessagesList.h"
#include "support/DialogKeys.h"
#include "support/FixedWorld.h"
#include "support/ModalScript.h"
#include "support/TempSettings.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <deque>

using namespace dv;
namespace M = Fields::Messages;
namespace U = Fields::Users;

namespace {

// Fixed moment for every MailOffice; add() stamps messages with its day and, unless told
// otherwise, 9:00, which is before it.
const QDateTime kNow(QDate(2026, 5, 4), QTime(10, 30));

using test::ModalScript;

// Clicks after the script's step has returned: a click that opens a modal
// window of its own must not run inside the script's timer.
void click(QWidget *w, const char *name)
{
    // A missing button fails the test with the button's name, but QVERIFY2 returns only from this
    // helper and the caller goes on.
    auto *b = w->findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    // The timer is tied to the button, so if the window closes and destroys the button before the
    // timer fires, the click is dropped.
    QTimer::singleShot(0, b, &QPushButton::click);
}

// ANN's workstation on a fresh store with the users ANN, BOB and CAL.
struct MailOffice {
    // Clock fixed and current user ANN, so the mail dialog greets ANN and messages are sent from
    // ANN.
    test::FixedWorld world{kNow, QStringLiteral("ANN")};
    TempSettings settings;
    test::TestStore ts;
    std::unique_ptr<MessageStore> msg;

    // The default engine is sqlite; tests that take an engine row pass its name. Users are
    // inserted before the MessageStore is built and opened, so the recipient list holds their full
    // names.
    explicit MailOffice(const QString &engine = QStringLiteral("sqlite")) : ts(engine)
    {
        test::insertRows(ts.store(), TableNames::Users,
                         {{{U::Who, "ANN"}, {U::FullName, "Ann Archer"}, {U::IsOn, true}},
                          {{U::Who, "BOB"}, {U::FullName, "Bob Baker"}, {U::IsOn, true}},
                          {{U::Who, "CAL"}, {U::FullName, "Cal Cooper"}, {U::IsOn, true}}});
        msg = std::make_unique<MessageStore>(ts.store());
        msg->openAll();
    }
    void add(const QString &from, const QString &to, const QString &subject, const QString &note, bool priv = false,
             bool saved = false, const QTime &time = QTime(9, 0))
    {
        // Static, so it is shared by every MailOffice in the run: keys go K1, K2 and so on and
        // never repeat within a run, even across fresh stores.
        static int n = 0;
        test::insertRow(ts.store(), TableNames::Messages,
                        {{M::Date, kNow.date()},
                         {M::Time, time},
                         {M::WhoFrom, from},
                         {M::WhoTo, to},
                         {M::Subject, subject},
                         {M::Note, note},
                         {M::Private, priv},
                         {M::Received, saved},
                         {M::MRecno, QStringLiteral("K%1").arg(++n)}});
        // The row was inserted beside msg's tables, not through them, so the open message table is
        // refreshed to see it.
        msg->tblMessage.refresh();
    }
    // Another workstation deletes the message with this subject.
    void deleteElsewhere(const QString &subject)
    {
        // A second connection to the same store stands for another workstation; msg's tables and
        // the open windows are not told of this deletion.
        auto other = ts.openAnother();
        Table t(*other, TableNames::Messages);
        t.open();
        // Removes only the first message with that subject and returns at once; the test fails
        // when none matches.
        for (t.first(); !t.eof(); t.next()) {
            if (t.asString(M::Subject) == subject) {
                t.remove();
                return;
            }
        }
        QFAIL("no such message");
    }
    // Reads the stored rows through a fresh Table and adds " (saved)" when Received is set, so a
    // saved "Only one" reads "Only one (saved)". The order is the table's own, so callers compare
    // lists of one entry or check for emptiness.
    QStringList subjectsTo(const QString &to)
    {
        Table t(ts.store(), TableNames::Messages);
        t.open();
        QStringList list;
        for (t.first(); !t.eof(); t.next()) {
            if (t.asString(M::WhoTo) == to)
                list << t.asString(M::Subject) + (t.asBoolean(M::Received) ? QStringLiteral(" (saved)") : QString());
        }
        return list;
    }
};

// Another workstation with a user's record in edit until release().
struct HeldAtAnotherDesk {
    // users is declared after desk, so it is destroyed before the connection it was opened on.
    std::unique_ptr<Store> desk;
    std::unique_ptr<Table> users;
    HeldAtAnotherDesk(const test::TestStore &ts, const QString &user)
        : desk(ts.openAnother()), users(std::make_unique<Table>(*desk, TableNames::Users))
    {
        // This identity is what a lock message names, as in "Record locked by ZED on DESK2."
        desk->setIdentity(QStringLiteral("ZED"), QStringLiteral("DESK2"));
        users->open();
        // The user's record is found by key and put in edit, where it stays held until release()
        // cancels the edit without writing.
        users->findKey({user});
        users->edit();
    }
    void release() { users->cancel(); }
};

// What the user reads of a text shown in this format (a tooltip and a
// label's automatic format guess markup, as Qt does).
QString shownText(const QString &text, Qt::TextFormat format)
{
    // Plain text, or automatic text that Qt does not take for rich text, is read as is; anything
    // else is parsed as HTML. For "<i>Ann</i> &amp; Bob" in a rich label this yields "Ann & Bob",
    // which differs from what was typed, so a comparison with the typed text fails.
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

QString shownText(const QLabel *label) { return shownText(label->text(), label->textFormat()); }

// Composes and sends a message at another workstation, as user from.
void sendElsewhere(test::TestStore &ts, const QString &from, const QString &to, const QString &subject)
{
    auto desk = ts.openAnother();
    // The other store's user function returns from, so the message is sent as that user whatever
    // user FixedWorld has set. No copies are named, so exactly one message is stored.
    MessageStore other(*desk, [from] { return from; });
    other.openAll();
    Table &t = other.tblMsgReply;
    t.append();
    t.setValue(M::WhoTo, to);
    t.setValue(M::Subject, subject);
    t.setValue(M::Note, QStringLiteral("Hello"));
    other.sendWithCopies(t);
}

} // namespace

class TestMailScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { DisplayFormats::adjustOnce(); }

    void sendChecks_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row gives the recipient and note typed, the error expected, and the name of the
        // control that must then have the focus.
        QTest::newRow("no recipient") << ""
                                      << "Hello"
                                      << "Cannot send a message without the \"TO\" field filled in."
                                      << "cbTo";
        QTest::newRow("blank note") << "BOB"
                                    << ""
                                    << "Cannot send a message with a blank note."
                                    << "memNote";
    }
    void sendChecks()
    {
        QFETCH(QString, to);
        QFETCH(QString, note);
        MailOffice office;
        ScriptedPrompter prompter;
        office.msg->tblMsgReply.append();
        MessageComposer send(*office.msg);
        send.show();
        auto *cbTo = send.findChild<QComboBox *>("cbTo");
        // For the empty row findData finds nothing and returns -1, which leaves no item current.
        // setEditText then also clears the text in the editable box.
        cbTo->setCurrentIndex(cbTo->findData(to));
        if (to.isEmpty())
            cbTo->setEditText(QString());
        send.findChild<QLineEdit *>("edSubject")->setText("Lunch");
        send.findChild<QTextEdit *>("memNote")->setPlainText(note);
        // Validation fails, so the screen stays open, is not accepted, moves the focus to the
        // control at fault and stores nothing.
        send.send();
        QTEST(prompter.texts(Prompter::Kind::Error).join('|'), "message");
        QVERIFY(send.isVisible());
        QVERIFY(send.result() != QDialog::Accepted);
        // focusWidget() can be null, and an empty name is compared then.
        QTEST(send.focusWidget() ? send.focusWidget()->objectName() : QString(), "focus");
        // What was typed is still there.
        QCOMPARE(send.findChild<QLineEdit *>("edSubject")->text(), QString("Lunch"));
        QCOMPARE(send.findChild<QTextEdit *>("memNote")->toPlainText(), note);
        QVERIFY(office.subjectsTo("BOB").isEmpty());
    }

    void sendDeliversWithCopies()
    {
        MailOffice office;
        ScriptedPrompter prompter;
        office.msg->tblMsgReply.append();
        MessageComposer send(*office.msg);
        QCOMPARE(send.windowTitle(), QString("Send a Dayvault Professional mail message"));
        QCOMPARE(send.findChild<QLineEdit *>("edFrom")->text(), QString("ANN"));
        auto *cbTo = send.findChild<QComboBox *>("cbTo");
        // Item 1 is BOB's entry: the user code and full name separated by three spaces.
        QCOMPARE(cbTo->itemText(1), QString("BOB   Bob Baker")); // the name as written
        cbTo->setCurrentIndex(cbTo->findData("BOB"));
        send.findChild<QLineEdit *>("edSubject")->setText("Lunch");
        // BOB is both the recipient and a copy, yet he gets only one "Lunch", so a copy to the
        // main recipient is not delivered twice.
        send.findChild<QLineEdit *>("edCC")->setText("CAL;BOB;");
        send.findChild<QTextEdit *>("memNote")->setPlainText("At noon?");
        send.send();
        QCOMPARE(send.result(), int(QDialog::Accepted));
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(office.subjectsTo("BOB"), QStringList{"Lunch"});
        QCOMPARE(office.subjectsTo("CAL"), QStringList{"Lunch"});
    }

    // Tab goes through the send screen in reading order: the message comes
    // before the private box, so a sentence typed after tabbing past CC
    // lands in the message and never toggles the box. In the message, Tab
    // goes on to the next control and Ctrl+Tab types a tab.
    void sendScreenByTab()
    {
        MailOffice office;
        office.msg->tblMsgReply.append();
        MessageComposer send(*office.msg);
        test::showActiveWindow(&send);
        // Ten Tab steps from cbTo yield eleven names, cbTo included.
        QCOMPARE(test::tabOrder(send.findChild<QWidget *>("cbTo"), 10),
                 (QStringList{"cbTo", "edSubject", "edCC", "memNote", "cbPrivate", "edAttachment", "btAttachment",
                              "btSend", "btCancel", "btCC", "btHelp"}));

        send.findChild<QWidget *>("edSubject")->setFocus();
        // Two Tabs from the subject pass edCC and land in memNote, so the keys typed next go into
        // the message.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "See you at noon");
        // Ctrl+Tab puts a tab character into the message instead of moving on, so the note becomes
        // "See you at noon\tAnn".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "Ann");
        auto *note = send.findChild<QTextEdit *>("memNote");
        QCOMPARE(note->toPlainText(), QString("See you at noon\tAnn"));
        QVERIFY(!send.findChild<QCheckBox *>("cbPrivate")->isChecked());
        // A plain Tab leaves the message for the private box, and the note gains no tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("cbPrivate"));
        QCOMPARE(note->toPlainText(), QString("See you at noon\tAnn"));
        send.reject();
    }

    // Only the box being typed in is tinted; the others keep the window
    // colour of an editable box (the button-face colour reads as disabled).
    void unfocusedBoxesDoNotLookDisabled()
    {
        MailOffice office;
        office.msg->tblMsgReply.append();
        MessageComposer send(*office.msg);
        test::showActiveWindow(&send);
        // The Base colour of the application palette is the reference for an untinted editable
        // box.
        const QColor window = QApplication::palette().color(QPalette::Base);
        auto *subject = send.findChild<QWidget *>("edSubject");
        auto *note = send.findChild<QWidget *>("memNote");
        note->setFocus();
        QCOMPARE(subject->palette().color(QPalette::Base), window);
        QVERIFY(note->palette().color(QPalette::Base) != window);
        // The tint must also differ from the button-face colour.
        QVERIFY(note->palette().color(QPalette::Base) != QApplication::palette().color(QPalette::Button));
        subject->setFocus();
        QCOMPARE(note->palette().color(QPalette::Base), window);
        QVERIFY(subject->palette().color(QPalette::Base) != window);
        send.reject();
    }

    // Typing stops at the length a subject is kept in, and the count shows
    // it; what was typed is sent whole.
    void subjectStopsAtItsLength()
    {
        MailOffice office;
        ScriptedPrompter prompter;
        office.msg->tblMsgReply.append();
        MessageComposer send(*office.msg);
        test::showActiveWindow(&send);
        auto *subject = send.findChild<QLineEdit *>("edSubject");
        auto *count = send.findChild<QLabel *>("lblSubjectCount");
        QVERIFY(count);
        // The count reads "typed/maximum", and the maximum is 120.
        QCOMPARE(count->text(), QString("0/120"));
        subject->setFocus();
        QTest::keyClicks(subject, QString(118, QLatin1Char('x')));
        QCOMPARE(count->text(), QString("118/120"));
        // Of the five letters only two fit: 118 + 2 = 120, and "cde" is dropped.
        QTest::keyClicks(subject, "abcde");
        QCOMPARE(subject->text(), QString(118, QLatin1Char('x')) + "ab");
        QCOMPARE(count->text(), QString("120/120"));
        auto *cbTo = send.findChild<QComboBox *>("cbTo");
        cbTo->setCurrentIndex(cbTo->findData("BOB"));
        send.findChild<QTextEdit *>("memNote")->setPlainText("Long");
        send.send();
        // The stored subject is all 120 characters, with nothing cut.
        QCOMPARE(office.subjectsTo("BOB"), QStringList{QString(118, QLatin1Char('x')) + "ab"});
    }

    // "Really delete?" offers Yes, No and Cancel; only Yes deletes.
    void deleteAsksYesNoOrCancel_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        // Answers travel as int because the column is declared int; the test casts them back to
        // Prompter::Answer.
        QTest::newRow("Yes") << int(Prompter::Answer::Yes) << true;
        QTest::newRow("No") << int(Prompter::Answer::No) << false;
        QTest::newRow("Cancel") << int(Prompter::Answer::Cancel) << false;
    }
    void deleteAsksYesNoOrCancel()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        MailOffice office;
        office.add("BOB", "ANN", "For Ann", "Hi Ann");
        // The second message is at 9:30, so first() lands on "For Ann" at 9:00, the one deleted or
        // kept.
        office.add("CAL", "ANN", "Also for Ann", "Hi", false, false, QTime(9, 30));
        ScriptedPrompter prompter;
        office.msg->tblMessage.first();
        MessageReader read(*office.msg, false);
        prompter.answer(Prompter::Answer(answer));
        read.deleteMessage();
        QCOMPARE(prompter.texts(), QStringList{"Really delete?"});
        // One question was asked, and it had three buttons.
        QCOMPARE(prompter.buttonCounts(), std::deque<int>{3});
        QCOMPARE(office.subjectsTo("ANN").contains("For Ann"), !deleted);
        QCOMPARE(office.subjectsTo("ANN").size(), deleted ? 1 : 2);
    }

    void readScreenDelete()
    {
        MailOffice office;
        office.add("CAL", "BOB", "For Bob", "Hi Bob");
        office.add("BOB", "ANN", "For Ann", "Hi Ann", false, false, QTime(9, 30));
        ScriptedPrompter prompter;
        // first() lands on "For Bob" at 9:00, addressed to BOB, so ANN's delete is refused.
        office.msg->tblMessage.first();
        MessageReader read(*office.msg, false);
        QCOMPARE(read.windowTitle(), QString("Receive your messages"));
        // With false as the reader's second argument, the Save button is hidden.
        QVERIFY(read.findChild<QPushButton *>("btSave")->isHidden());
        QCOMPARE(read.findChild<QLineEdit *>("edSubject")->text(), QString("For Bob"));
        read.deleteMessage();
        QCOMPARE(prompter.texts(), QStringList{"You cannot delete other user's mail"});
        read.navigate(1);
        QCOMPARE(read.findChild<QLineEdit *>("edSubject")->text(), QString("For Ann"));
        prompter.clear();
        // A No is queued: the question is asked, and the message stays.
        prompter.answer(false);
        read.deleteMessage();
        QCOMPARE(prompter.texts(), QStringList{"Really delete?"});
        QCOMPARE(office.subjectsTo("ANN"), QStringList{"For Ann"});
        prompter.answer(true);
        read.deleteMessage();
        QVERIFY(office.subjectsTo("ANN").isEmpty());
    }

    // A reply to a reply: no second "RE: ", quoted lines stay as they were;
    // the reply carries the moment it was sent (shown and sorted by it, after
    // mail that came between), the answered message is marked answered; the
    // read screen stays open.
    void respondAnswersAndMarks()
    {
        MailOffice office;
        // The subject already begins with "RE: ", and the note holds one quoted and one unquoted
        // line. CAL's "Coffee" to BOB at 10:00 lies between the original and the reply.
        office.add("BOB", "ANN", "RE: Plans", "ANN>earlier\nNew line", false, false, QTime(9, 0));
        office.add("CAL", "BOB", "Coffee", "x", false, false, QTime(10, 0));
        ScriptedPrompter prompter;
        office.msg->tblMessage.first();
        MessageReader read(*office.msg, true);
        read.show();
        QString note, subject, to;
        const QDateTime written(kNow.date(), QTime(10, 41, 5));
        // Runs when the send screen opens. It reads the proposed fields, moves the clock to
        // 10:41:05 so the reply's time differs from both the screen's opening and the other
        // messages, and clicks Send once the step has returned.
        ModalScript script({[&](QWidget *send) {
            subject = send->findChild<QLineEdit *>("edSubject")->text();
            note = send->findChild<QTextEdit *>("memNote")->toPlainText();
            to = send->findChild<QComboBox *>("cbTo")->currentData().toString();
            // Written for a while after the screen opened.
            Clock::setFixed(written);
            click(send, "btSend");
        }});
        read.reply();
        QCOMPARE(script.seen, QStringList{"frmMsgSend:Send a Dayvault Professional mail message"});
        QVERIFY(read.isVisible());
        QCOMPARE(subject, QString("RE: Plans"));
        // Only the unquoted line gets BOB's quote mark; "ANN>earlier" stays as it was.
        QCOMPARE(note, QString("ANN>earlier\nBOB>New line"));
        QCOMPARE(to, QString("BOB"));
        Table t(office.ts.store(), TableNames::Messages);
        t.open();
        // Ordered by date and time, so the reply at 10:41:05 must follow "Coffee" at 10:00.
        t.setIndexName(IndexNames::MessageDate);
        int replies = 0;
        QStringList toBob;
        for (t.first(); !t.eof(); t.next()) {
            if (t.asString(M::WhoTo) == QLatin1String("BOB")) {
                toBob << t.asString(M::Subject);
                if (t.asString(M::WhoFrom) != QLatin1String("ANN"))
                    continue;
                ++replies;
                QCOMPARE(t.asString(M::Subject), QString("RE: Plans"));
                QCOMPARE(t.asDate(M::Date), written.date());
                QCOMPARE(t.asTime(M::Time), written.time());
            } else {
                // The only message not to BOB is the one answered, from BOB to ANN; it is marked
                // answered at the moment the reply was sent.
                QVERIFY(t.asBoolean(M::Responded));
                QCOMPARE(t.asDate(M::DateRespond), kNow.date());
                QCOMPARE(t.asTime(M::TimeRespond), written.time());
            }
        }
        QCOMPARE(replies, 1);
        QCOMPARE(toBob, (QStringList{"Coffee", "RE: Plans"}));
    }

    // Page keys move between messages unless a text field has the focus;
    // Escape there hands the focus to the navigator.
    void readScreenKeys()
    {
        MailOffice office;
        office.add("BOB", "ANN", "One", "x", false, false, QTime(9, 0));
        office.add("BOB", "ANN", "Two", "x", false, false, QTime(9, 1));
        office.add("BOB", "ANN", "Three", "x", false, false, QTime(9, 2));
        office.msg->tblMessage.first();
        MessageReader read(*office.msg, false);
        read.show();
        auto subject = [&] { return read.findChild<QLineEdit *>("edSubject")->text(); };
        // Keys go to the window itself; with no text field focused, PageDown, End and Home move
        // between the three messages.
        QTest::keyClick(&read, Qt::Key_PageDown);
        QCOMPARE(subject(), QString("Two"));
        QTest::keyClick(&read, Qt::Key_End);
        QCOMPARE(subject(), QString("Three"));
        QTest::keyClick(&read, Qt::Key_Home);
        QCOMPARE(subject(), QString("One"));
        read.findChild<QTextEdit *>("memNote")->setFocus();
        // With the note focused, PageDown stays in the text and the message does not change.
        QTest::keyClick(&read, Qt::Key_PageDown);
        QCOMPARE(subject(), QString("One"));
        QTest::keyClick(&read, Qt::Key_Escape);
        QCOMPARE(read.focusWidget()->objectName(), QString("DBNavigator1"));
        // Shift+PageDown does not move to another message, while a plain PageDown does.
        QTest::keyClick(&read, Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(subject(), QString("One"));
        QTest::keyClick(&read, Qt::Key_PageDown);
        QCOMPARE(subject(), QString("Two"));
    }

    void printLines()
    {
        MailOffice office;
        // private is true, so the print shows "Private : Yes".
        office.add("BOB", "ANN", "Budget", "Line one\nLine two", true);
        office.msg->tblMessage.first();
        MessageReader read(*office.msg, false);
        const QStringList lines = read.printLines();
        // The first nine lines form the header. The date comes from DisplayFormats followed by the
        // time, and a blank line follows each header line.
        QCOMPARE(lines.mid(0, 9), (QStringList{"", "", "Dayvault Professional Message from BOB to ANN", "",
                                               "Date/Time : " + DisplayFormats::dateText(kNow.date()) + " 09:00 ", "",
                                               "Private : Yes", "CC: ", ""}));
        // Each line of the note is indented by five spaces.
        QCOMPARE(lines.mid(9, 8),
                 (QStringList{"Subject: Budget", "", "", "Message:", "", "     Line one", "     Line two", ""}));
        QVERIFY(lines.last().startsWith("Printed : "));
    }

    // Saving the last message closes the read screen and then the list; the
    // list's opening reset the counters.
    void savingTheLastMessageClosesReadScreenAndList()
    {
        MailOffice office;
        office.add("BOB", "ANN", "Only one", "Hello");
        office.add("BOB", "CAL", "Not for Ann", "Hello");
        // Sets ANN's pending counters, so the dialog's count starts at 1.
        office.msg->recordNewMailForUser("ANN", kNow.date(), QTime(9, 0));
        ScriptedPrompter prompter;
        MailDialog driver(*office.msg, {});
        driver.show();
        QCOMPARE(driver.pendingText(), QString("ANN, you have 1 pending messages"));
        // First the list opens, holding only ANN's message (CAL's is not counted), and Read is
        // clicked. Then the reader opens and Save is clicked. Saving the last message closes the
        // reader and then the list, so the script sees exactly these two windows.
        ModalScript script({
            [](QWidget *list) {
                QCOMPARE(list->findChild<QLabel *>("lblCount")->text(), QString("1"));
                click(list, "btRead");
            },
            [](QWidget *read) { click(read, "btSave"); },
        });
        driver.readNewMessages();
        QCOMPARE(script.seen, (QStringList{"frmMsgNew:List of new messages", "frmMsgReceive:Receive your messages"}));
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(office.subjectsTo("ANN"), QStringList{"Only one (saved)"});
        QCOMPARE(driver.pendingText(), QString("ANN, you have 0 pending messages"));
        Table users(office.ts.store(), TableNames::Users);
        users.open();
        QVERIFY(users.findKey({"ANN"}));
        // The list's opening reset ANN's counters: the number is 0 and the date null.
        QCOMPARE(users.asInteger(U::PendingIOMailNum), 0);
        QVERIFY(users.isNull(U::PendingIOMailDate));
        // The list took its filter away again.
        QVERIFY(!office.msg->tblMessage.filtered());
    }

    void closingAnUnsavedMessageAsks()
    {
        MailOffice office;
        office.add("BOB", "ANN", "First", "Hello");
        ScriptedPrompter prompter;
        NewMessagesList list(*office.msg);
        list.show();
        ModalScript script({[](QWidget *read) {
            // The queued No answers this first click; the second click, 50 ms later, gets the
            // queued Yes, and the reader closes.
            click(read, "btClose");                                           // answered No: stays
            QTimer::singleShot(50, read, [read] { click(read, "btClose"); }); // Yes
        }});
        prompter.answer(false);
        prompter.answer(true);
        list.readSelected();
        QCOMPARE(prompter.texts(),
                 (QStringList{"You should either SAVE or DELETE the message before closing. Really close?",
                              "You should either SAVE or DELETE the message before closing. Really close?"}));
        QVERIFY(list.isVisible());
        // The message was neither saved nor deleted, so the list still holds it.
        QCOMPARE(list.count(), 1);
    }

    void emptyListHasNothingToRead()
    {
        MailOffice office;
        ScriptedPrompter prompter;
        NewMessagesList list(*office.msg);
        QCOMPARE(list.windowTitle(), QString("List of new messages"));
        list.show();
        list.readSelected();
        // Reported as information, not as an error.
        QCOMPARE(prompter.texts(Prompter::Kind::Info), QStringList{"No messages to read"});
    }

    void browseNeverShowsAnotherUsersPrivateMail_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("excludeSaved");
        QTest::addColumn<QStringList>("subjects");
        // Private mail is shown only to its recipient: ANN sees her own private message, and "Bob
        // private" appears in no row. Cal sent "Ann public" and "Bob public", and "without the
        // saved" drops "Ann saved".
        QTest::newRow("own mail at first") << "ANN"
                                           << "<All>" << false << QStringList{"Ann private", "Ann public", "Ann saved"};
        QTest::newRow("to Bob: his private one stays hidden") << "BOB"
                                                              << "<All>" << false << QStringList{"Bob public"};
        QTest::newRow("everybody's") << "<All>"
                                     << "<All>" << false
                                     << QStringList{"Ann private", "Ann public", "Ann saved", "Bob public"};
        QTest::newRow("from Cal") << "<All>"
                                  << "CAL" << false << QStringList{"Ann public", "Bob public"};
        QTest::newRow("without the saved") << "ANN"
                                           << "<All>" << true << QStringList{"Ann private", "Ann public"};
    }
    void browseNeverShowsAnotherUsersPrivateMail()
    {
        QFETCH(QString, to);
        QFETCH(QString, from);
        QFETCH(bool, excludeSaved);
        QFETCH(QStringList, subjects);
        MailOffice office;
        office.add("BOB", "ANN", "Ann private", "x", true, false, QTime(9, 0));
        office.add("CAL", "ANN", "Ann public", "x", false, false, QTime(9, 1));
        office.add("BOB", "ANN", "Ann saved", "x", false, true, QTime(9, 2));
        office.add("ANN", "BOB", "Bob private", "x", true, false, QTime(9, 3));
        office.add("CAL", "BOB", "Bob public", "x", false, false, QTime(9, 4));
        ScriptedPrompter prompter;
        MailBrowser browse(*office.msg, {});
        QCOMPARE(browse.windowTitle(), QString("Browse Dayvault Professional messages"));
        browse.show();
        // The grid is read right after the boxes change, with no reload call, so changing a box
        // must apply the filter at once.
        browse.findChild<QComboBox *>("cbTo")->setCurrentText(to);
        browse.findChild<QComboBox *>("cbFrom")->setCurrentText(from);
        browse.findChild<QCheckBox *>("cbExcludeSaved")->setChecked(excludeSaved);
        RecordGridModel *model = browse.grid()->gridModel();
        QStringList shown;
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->fieldValue(r, "Subject").toString();
        QCOMPARE(shown, subjects);
        QCOMPARE(browse.findChild<QLabel *>("lblCount")->text(), QString::number(subjects.size()));
    }

    void browseDelete()
    {
        MailOffice office;
        office.add("CAL", "BOB", "Bob public", "x");
        office.add("CAL", "ANN", "Ann public", "x", false, false, QTime(9, 30));
        ScriptedPrompter prompter;
        MailBrowser browse(*office.msg, {});
        browse.show();
        browse.findChild<QComboBox *>("cbTo")->setCurrentText("BOB");
        // The grid shows BOB's message, and ANN may not delete it. Her own is then deleted with no
        // question asked, so the count of texts stays at one.
        browse.deleteSelected();
        QCOMPARE(prompter.texts(), QStringList{"You cannot delete other user's mail"});
        browse.findChild<QComboBox *>("cbTo")->setCurrentText("ANN");
        browse.deleteSelected(); // no question
        QCOMPARE(prompter.texts().size(), 1);
        QVERIFY(office.subjectsTo("ANN").isEmpty());
        browse.deleteSelected();
        // With ANN's only message gone, the grid is empty.
        QCOMPARE(prompter.texts().last(), QString("Nothing to delete"));
    }

    void findGoesOnThenRestarts()
    {
        MailOffice office;
        office.add("BOB", "ANN", "One", "the budget\nis late", false, false, QTime(9, 0));
        office.add("BOB", "ANN", "Two", "nothing here", false, false, QTime(9, 1));
        office.add("BOB", "ANN", "Three", "Budget approved", false, false, QTime(9, 2));
        ScriptedPrompter prompter;
        MailBrowser browse(*office.msg, {});
        browse.show();
        // The find is started before findNext is called. With both flags false, "budget" matches
        // One's "budget" and Three's "Budget".
        browse.findMessage();
        auto current = [&] { return office.msg->tblMessage.asString(M::Subject); };
        QVERIFY(browse.findNext("budget", false, false));
        QCOMPARE(current(), QString("One"));
        QVERIFY(browse.findNext("budget", false, false));
        QCOMPARE(current(), QString("Three"));
        // Past the last match the search fails, reports without a sound and resets, so the next
        // call starts from the top.
        QVERIFY(!browse.findNext("budget", false, false));
        QCOMPARE(prompter.texts(Prompter::Kind::Error),
                 QStringList{"Could not find \"budget\" in any I/O mail messages. Search reset to top of list."});
        QVERIFY(!prompter.shown().back().sound);
        // From the top again.
        QVERIFY(browse.findNext("budget", false, false));
        QCOMPARE(current(), QString("One"));
        // Case and whole words; a text with a space never matches whole words.
        QVERIFY(browse.findNext("Budget", false, true));
        QCOMPARE(current(), QString("Three"));
        QVERIFY(!browse.findNext("the budget", true, false));
    }

    void attachmentsAreConfirmedAndProgramsRefused()
    {
        QTemporaryDir dir;
        QFile program(dir.filePath("run.sh"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        // The owner's execute bit makes the file a program, refused without a question.
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        QFile doc(dir.filePath("notes.txt"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        ScriptedPrompter prompter;
        QVERIFY(!openAttachment(program.fileName()));
        QCOMPARE(prompter.texts(), QStringList{"The attachment \"" + program.fileName() +
                                               "\" is a program or a folder. Programs are never started from a "
                                               "message."});
        prompter.clear();
        // The file exists, so the user is asked; the queued No means it is not opened and the call
        // returns false.
        prompter.answer(false);
        QVERIFY(!openAttachment(doc.fileName()));
        QCOMPARE(prompter.texts(), QStringList{"Open the attachment\n\n" + doc.fileName() +
                                               "\n\nwith the program your desktop uses for this kind of file?"});
        prompter.clear();
        // A path that does not exist gets neither question nor refusal, only the "Unable to run"
        // report.
        QVERIFY(!openAttachment(dir.filePath("gone.doc")));
        QCOMPARE(prompter.texts(), QStringList{"Unable to run " + dir.filePath("gone.doc")});
    }
    // The lists open and delete the message the user picked, by its key:
    // when another workstation deleted it meanwhile, the user is told, the
    // list is read again and nothing opens (never the message beside it).
    void listsActOnTheMessagePicked_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("action");
        // One row for each engine and action, named "engine: action".
        for (const QString &e : test::engines()) {
            for (const char *action :
                 {"read from the new-message list", "read from the browse", "delete in the browse"})
                QTest::addRow("%s: %s", qPrintable(e), action) << e << action;
        }
    }
    void listsActOnTheMessagePicked()
    {
        QFETCH(QString, engine);
        QFETCH(QString, action);
        DV_REQUIRE_ENGINE(engine);
        MailOffice office(engine);
        office.add("BOB", "ANN", "First", "x", false, false, QTime(9, 0));
        office.add("CAL", "ANN", "Second", "x", false, false, QTime(9, 30));
        ScriptedPrompter prompter;
        // A Yes is queued in case a question comes; the checks below still allow only the
        // deleted-elsewhere notice.
        prompter.answer(true);
        // Any window that opened would be hidden and recorded, and the check below demands that
        // none opened.
        ModalScript script({[](QWidget *w) { w->hide(); }});
        std::unique_ptr<QDialog> window;
        if (action.contains("new-message"))
            window = std::make_unique<NewMessagesList>(*office.msg);
        else
            window = std::make_unique<MailBrowser>(*office.msg, std::function<DataModule *()>());
        window->show();
        RecordGridView *grid = window->findChild<RecordGridView *>("dbGrid1");
        // The check after it proves that the grid's current row is "First" before the other
        // workstation deletes it.
        grid->selectKey({}, 0);
        QCOMPARE(grid->gridModel()->fieldValue(grid->currentRowIndex(), "Subject").toString(), QString("First"));
        office.deleteElsewhere("First");
        if (action.contains("new-message"))
            static_cast<NewMessagesList *>(window.get())->readSelected();
        else if (action.startsWith("read"))
            static_cast<MailBrowser *>(window.get())->readMessage();
        else
            static_cast<MailBrowser *>(window.get())->deleteSelected();
        QCOMPARE(prompter.texts(), QStringList{"This message was deleted at another workstation."});
        QCOMPARE(script.seen, QStringList());
        QCOMPARE(office.subjectsTo("ANN"), QStringList{"Second"});
        // The list was read again: both the count label and the grid hold only "Second".
        QCOMPARE(window->findChild<QLabel *>("lblCount")->text(), QString("1"));
        QCOMPARE(grid->gridModel()->rowCount(), 1);
    }

    // The read screen acts on the message it shows: deleted at another
    // workstation meanwhile, it is reported and nothing else is touched.
    void readScreenActsOnTheMessageShown_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("button");
        for (const QString &e : test::engines()) {
            for (const char *button : {"btSave", "btDelete", "btRespond"})
                QTest::addRow("%s: %s", qPrintable(e), button) << e << button;
        }
    }
    void readScreenActsOnTheMessageShown()
    {
        QFETCH(QString, engine);
        QFETCH(QString, button);
        DV_REQUIRE_ENGINE(engine);
        MailOffice office(engine);
        office.add("BOB", "ANN", "First", "x", false, false, QTime(9, 0));
        office.add("CAL", "ANN", "Second", "x", false, false, QTime(9, 30));
        ScriptedPrompter prompter;
        prompter.answer(true);
        ModalScript script({[](QWidget *w) { w->hide(); }});
        // The reader opens on "First", at 9:00.
        office.msg->tblMessage.first();
        MessageReader read(*office.msg, true);
        read.show();
        QCOMPARE(read.findChild<QLineEdit *>("edSubject")->text(), QString("First"));
        office.deleteElsewhere("First");
        read.findChild<QPushButton *>(button)->click();
        QCOMPARE(prompter.texts(), QStringList{"This message was deleted at another workstation."});
        QCOMPARE(script.seen, QStringList());
        QCOMPARE(office.subjectsTo("ANN"), QStringList{"Second"});
        QCOMPARE(office.subjectsTo("CAL"), QStringList());
        // After the report the reader has moved on to the remaining message.
        QCOMPARE(read.findChild<QLineEdit *>("edSubject")->text(), QString("Second"));
    }

    // Mail that another workstation sends reaches the open mail windows
    // through the change watcher, as it reaches the toolbar's mail button.
    void openWindowsFollowNewMail_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("window");
        for (const QString &e : test::engines()) {
            for (const char *window : {"mail dialog", "new-message list", "browse"})
                QTest::addRow("%s: %s", qPrintable(e), window) << e << window;
        }
    }
    void openWindowsFollowNewMail()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        DV_REQUIRE_ENGINE(engine);
        MailOffice office(engine);
        office.add("BOB", "ANN", "First", "x");
        ScriptedPrompter prompter;
        std::unique_ptr<QDialog> dialog;
        std::function<QString()> shown;
        if (window == "mail dialog") {
            dialog = std::make_unique<MailDialog>(*office.msg, std::function<DataModule *()>());
            // Captures dialog by reference, so it reads whichever window the pointer holds when
            // called.
            shown = [&] { return dialog->findChild<QLabel *>("lblPending")->text(); };
        } else {
            if (window == "browse")
                dialog = std::make_unique<MailBrowser>(*office.msg, std::function<DataModule *()>());
            else
                dialog = std::make_unique<NewMessagesList>(*office.msg);
            shown = [&] {
                return dialog->findChild<QLabel *>("lblCount")->text() + " " +
                       QString::number(dialog->findChild<RecordGridView *>("dbGrid1")->gridModel()->rowCount());
            };
        }
        dialog->show();
        // The lists show their count label and their grid's row count, so "1 1" must become "2 2".
        const QString before = window == "mail dialog" ? "ANN, you have 1 pending messages" : "1 1";
        const QString after = window == "mail dialog" ? "ANN, you have 2 pending messages" : "2 2";
        QCOMPARE(shown(), before);
        // Sent over another connection, so only the change watcher can tell these windows; QTRY
        // polls for up to five seconds.
        sendElsewhere(office.ts, "CAL", "ANN", "Lunch");
        QTRY_COMPARE_WITH_TIMEOUT(shown(), after, 5000);
        QVERIFY(prompter.texts().isEmpty());
    }

    // Send while another workstation holds a carbon-copy recipient's record
    // for a moment: the window goes on answering, nothing is delivered yet,
    // and once the record is free the message and its copy go out once.
    void sendWaitsForAHeldRecipientWithoutBlocking_data() { test::addEngineRows(); }
    void sendWaitsForAHeldRecipientWithoutBlocking()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        MailOffice office(engine);
        ScriptedPrompter prompter;
        office.msg->tblMsgReply.append();
        MessageComposer send(*office.msg);
        send.show();
        auto *cbTo = send.findChild<QComboBox *>("cbTo");
        cbTo->setCurrentIndex(cbTo->findData("BOB"));
        send.findChild<QLineEdit *>("edSubject")->setText("Lunch");
        send.findChild<QLineEdit *>("edCC")->setText("CAL;");
        send.findChild<QTextEdit *>("memNote")->setPlainText("At noon?");
        // CAL's record is held after the form is filled and before Send.
        HeldAtAnotherDesk cal(office.ts, "CAL");
        send.send();
        QVERIFY(send.result() != QDialog::Accepted);
        // send() returns at once with the send still in progress; the window is neither accepted
        // nor blocked.
        QVERIFY(send.sending());
        QVERIFY(office.subjectsTo("BOB").isEmpty());
        QVERIFY(office.subjectsTo("CAL").isEmpty());
        cal.release();
        // Once CAL's record is free, the pending send finishes on its own and accepts the window.
        QTRY_COMPARE_WITH_TIMEOUT(send.result(), int(QDialog::Accepted), 5000);
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(office.subjectsTo("BOB"), QStringList{"Lunch"});
        QCOMPARE(office.subjectsTo("CAL"), QStringList{"Lunch"});
    }

    // Held to the end: the user is told, nothing was delivered and the
    // screen stays open with what was typed; Send again delivers each
    // message exactly once.
    void sendAfterAFailureNeverDuplicates_data() { test::addEngineRows(); }
    void sendAfterAFailureNeverDuplicates()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        MailOffice office(engine);
        ScriptedPrompter prompter;
        office.msg->tblMsgReply.append();
        MessageComposer send(*office.msg);
        send.show();
        auto *cbTo = send.findChild<QComboBox *>("cbTo");
        cbTo->setCurrentIndex(cbTo->findData("BOB"));
        send.findChild<QLineEdit *>("edSubject")->setText("Lunch");
        send.findChild<QLineEdit *>("edCC")->setText("CAL;");
        send.findChild<QTextEdit *>("memNote")->setPlainText("At noon?");
        HeldAtAnotherDesk cal(office.ts, "CAL");
        send.send();
        // Waits up to 15 seconds for the send to give up. The lock text names ZED on DESK2, the
        // identity set in HeldAtAnotherDesk.
        QTRY_VERIFY_WITH_TIMEOUT(!prompter.texts().isEmpty(), 15000);
        QCOMPARE(prompter.texts(Prompter::Kind::Error),
                 QStringList{heldRecipientText("CAL", "Record locked by ZED on DESK2.")});
        QVERIFY(send.isVisible());
        QVERIFY(send.result() != QDialog::Accepted);
        QCOMPARE(send.findChild<QTextEdit *>("memNote")->toPlainText(), QString("At noon?"));
        QVERIFY(office.subjectsTo("BOB").isEmpty());
        QVERIFY(office.subjectsTo("CAL").isEmpty());
        cal.release();
        // Sent again after the release, it is accepted before send() returns, and each recipient
        // holds one copy.
        send.send();
        QCOMPARE(send.result(), int(QDialog::Accepted));
        QCOMPARE(office.subjectsTo("BOB"), QStringList{"Lunch"});
        QCOMPARE(office.subjectsTo("CAL"), QStringList{"Lunch"});
    }

    // Names and subjects typed with markup show as typed: the mail dialog's
    // greeting, the list's tooltips, a broadcast's titles and a message box.
    void hostileTextShowsAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        // The rows hold a tag, markup with an entity, an image tag and bare comparison signs, each
        // of which a label could take for markup.
        QTest::newRow("bold") << "<b>Team & Day";
        QTest::newRow("italic and an entity") << "<i>Ann</i> &amp; Bob";
        QTest::newRow("picture") << "<img src=\"x.png\">Hi";
        QTest::newRow("comparisons") << "a < b > c";
    }
    void hostileTextShowsAsTyped()
    {
        QFETCH(QString, text);
        {
            test::FixedWorld world(kNow, text);
            TempSettings settings;
            test::TestStore ts(QStringLiteral("sqlite"));
            MessageStore msg(ts.store());
            msg.openAll();
            MailDialog driver(msg, {});
            driver.show();
            QCOMPARE(shownText(driver.findChild<QLabel *>("lblPending")), text + ", you have 0 pending messages");
        }
        MailOffice office;
        office.add("BOB", "ANN", text, "x");
        NewMessagesList list(*office.msg);
        list.show();
        RecordGridModel *model = list.grid()->gridModel();
        int subjectColumn = -1;
        // The Subject column is found by field name, not by position.
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->fieldOfColumn(c) == QLatin1String("Subject"))
                subjectColumn = c;
        }
        QVERIFY(subjectColumn >= 0);
        // The tooltip is read with automatic format detection, as shownText is told to do.
        QCOMPARE(shownText(model->data(model->index(0, subjectColumn), Qt::ToolTipRole).toString(), Qt::AutoText),
                 text);
        list.close();

        // A received broadcast built by hand; the popup's first title names the sender.
        Broadcasts::Received r;
        r.sender = text;
        r.sentAt = QTime(10, 25);
        r.text = "Hello";
        BroadcastPopup receive(r, true);
        QCOMPARE(shownText(receive.findChild<QLabel *>("lblTitle1")), "You have a message from " + text);

        // A message box names the text searched for.
        MessageBoxPrompter boxes;
        // A real message box opens; the script reads its text and closes it, and the prompter is
        // removed again before the comparison.
        Prompter::install(&boxes);
        QString boxText;
        ModalScript script({[&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            boxText = shownText(box->text(), box->textFormat());
            box->done(0);
        }});
        MailBrowser browse(*office.msg, {});
        browse.show();
        browse.findMessage();
        // The text with " nowhere" added is in no message, so the search fails and shows its box.
        browse.findNext(text + " nowhere", false, false);
        Prompter::install(nullptr);
        QCOMPARE(boxText, "Could not find \"" + text +
                              " nowhere\" in any I/O mail messages. Search reset to top of "
                              "list.");
    }
};

QTEST_MAIN(TestMailScreens)
#include "tst_mailscreens.moc"
