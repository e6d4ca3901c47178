// The mail screens' main paths and their messages: send and its checks, the
// read screen's delete and save, the new-message list, the browse screen's
// predicate and find, the mail dialog's count, and attachments.
#include "core/common/Prompter.h"
#include "core/messaging/TdmMsg.h"
#include "core/records/Tables.h"
#include "core/startup/DisplayFormats.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/messaging/MessagingWidgets.h"
#include "gui/messaging/TfrmMsgBrowse.h"
#include "gui/messaging/TfrmMsgDriver.h"
#include "gui/messaging/TfrmMsgNew.h"
#include "gui/messaging/TfrmMsgReceive.h"
#include "gui/messaging/TfrmMsgSend.h"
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
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <deque>

using namespace dv;
namespace M = Fields::Messages;
namespace U = Fields::Users;

namespace {

const QDateTime kNow(QDate(2026, 5, 4), QTime(10, 30));

using test::ModalScript;

// Clicks after the script's step has returned: a click that opens a modal
// window of its own must not run inside the script's timer.
void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    QTimer::singleShot(0, b, &QPushButton::click);
}

// ANN's workstation on a fresh store with the users ANN, BOB and CAL.
struct MailOffice {
    test::FixedWorld world{kNow, QStringLiteral("ANN")};
    TempSettings settings;
    test::TestStore ts{QStringLiteral("sqlite")};
    std::unique_ptr<TdmMsg> msg;

    MailOffice()
    {
        test::insertRows(ts.store(), TableNames::Users,
                         {{{U::Who, "ANN"}, {U::FullName, "Ann Archer"}, {U::IsOn, true}},
                          {{U::Who, "BOB"}, {U::FullName, "Bob Baker"}, {U::IsOn, true}},
                          {{U::Who, "CAL"}, {U::FullName, "Cal Cooper"}, {U::IsOn, true}}});
        msg = std::make_unique<TdmMsg>(ts.store());
        msg->openAll();
    }
    void add(const QString &from, const QString &to, const QString &subject, const QString &note, bool priv = false,
             bool saved = false, const QTime &time = QTime(9, 0))
    {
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
        msg->tblMessage.refresh();
    }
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
        TfrmMsgSend send(*office.msg);
        send.show();
        auto *cbTo = send.findChild<QComboBox *>("cbTo");
        cbTo->setCurrentIndex(cbTo->findData(to));
        if (to.isEmpty())
            cbTo->setEditText(QString());
        send.findChild<QLineEdit *>("edSubject")->setText("Lunch");
        send.findChild<QTextEdit *>("memNote")->setPlainText(note);
        send.btSendClick();
        QTEST(prompter.texts(Prompter::Kind::Error).join('|'), "message");
        QVERIFY(send.isVisible());
        QVERIFY(send.result() != QDialog::Accepted);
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
        TfrmMsgSend send(*office.msg);
        QCOMPARE(send.windowTitle(), QString("Send a Dayvault Professional mail message"));
        QCOMPARE(send.findChild<QLineEdit *>("edFrom")->text(), QString("ANN"));
        auto *cbTo = send.findChild<QComboBox *>("cbTo");
        QCOMPARE(cbTo->itemText(1), QString("BOB   BOB BAKER"));
        cbTo->setCurrentIndex(cbTo->findData("BOB"));
        send.findChild<QLineEdit *>("edSubject")->setText("Lunch");
        send.findChild<QLineEdit *>("edCC")->setText("CAL;BOB;");
        send.findChild<QTextEdit *>("memNote")->setPlainText("At noon?");
        send.btSendClick();
        QCOMPARE(send.result(), int(QDialog::Accepted));
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(office.subjectsTo("BOB"), QStringList{"Lunch"});
        QCOMPARE(office.subjectsTo("CAL"), QStringList{"Lunch"});
    }

    void readScreenDelete()
    {
        MailOffice office;
        office.add("CAL", "BOB", "For Bob", "Hi Bob");
        office.add("BOB", "ANN", "For Ann", "Hi Ann", false, false, QTime(9, 30));
        ScriptedPrompter prompter;
        office.msg->tblMessage.first();
        TfrmMsgReceive read(*office.msg, false);
        QCOMPARE(read.windowTitle(), QString("Receive your messages"));
        QVERIFY(read.findChild<QPushButton *>("btSave")->isHidden());
        QCOMPARE(read.findChild<QLineEdit *>("edSubject")->text(), QString("For Bob"));
        read.btDeleteClick();
        QCOMPARE(prompter.texts(), QStringList{"You cannot delete other user's mail"});
        read.navigate(1);
        QCOMPARE(read.findChild<QLineEdit *>("edSubject")->text(), QString("For Ann"));
        prompter.clear();
        prompter.answer(false);
        read.btDeleteClick();
        QCOMPARE(prompter.texts(), QStringList{"Really delete?"});
        QCOMPARE(office.subjectsTo("ANN"), QStringList{"For Ann"});
        prompter.answer(true);
        read.btDeleteClick();
        QVERIFY(office.subjectsTo("ANN").isEmpty());
    }

    // A reply to a reply: no second "RE: ", quoted lines stay as they were;
    // the reply is filed at the answered message's moment, which is marked
    // answered; the read screen stays open.
    void respondAnswersAndMarks()
    {
        MailOffice office;
        office.add("BOB", "ANN", "RE: Plans", "ANN>earlier\nNew line", false, false, QTime(9, 0));
        ScriptedPrompter prompter;
        office.msg->tblMessage.first();
        TfrmMsgReceive read(*office.msg, true);
        read.show();
        QString note, subject, to;
        ModalScript script({[&](QWidget *send) {
            subject = send->findChild<QLineEdit *>("edSubject")->text();
            note = send->findChild<QTextEdit *>("memNote")->toPlainText();
            to = send->findChild<QComboBox *>("cbTo")->currentData().toString();
            click(send, "btSend");
        }});
        read.btRespondClick();
        QCOMPARE(script.seen, QStringList{"dv::TfrmMsgSend:Send a Dayvault Professional mail message"});
        QVERIFY(read.isVisible());
        QCOMPARE(subject, QString("RE: Plans"));
        QCOMPARE(note, QString("ANN>earlier\nBOB>New line"));
        QCOMPARE(to, QString("BOB"));
        Table t(office.ts.store(), TableNames::Messages);
        t.open();
        int replies = 0;
        for (t.first(); !t.eof(); t.next()) {
            if (t.asString(M::WhoTo) == QLatin1String("BOB")) {
                ++replies;
                QCOMPARE(t.asString(M::Subject), QString("RE: Plans"));
                QCOMPARE(t.asTime(M::Time), QTime(9, 0));
            } else {
                QVERIFY(t.asBoolean(M::Responded));
                QCOMPARE(t.asDate(M::DateRespond), kNow.date());
            }
        }
        QCOMPARE(replies, 1);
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
        TfrmMsgReceive read(*office.msg, false);
        read.show();
        auto subject = [&] { return read.findChild<QLineEdit *>("edSubject")->text(); };
        QTest::keyClick(&read, Qt::Key_PageDown);
        QCOMPARE(subject(), QString("Two"));
        QTest::keyClick(&read, Qt::Key_End);
        QCOMPARE(subject(), QString("Three"));
        QTest::keyClick(&read, Qt::Key_Home);
        QCOMPARE(subject(), QString("One"));
        read.findChild<QTextEdit *>("memNote")->setFocus();
        QTest::keyClick(&read, Qt::Key_PageDown);
        QCOMPARE(subject(), QString("One"));
        QTest::keyClick(&read, Qt::Key_Escape);
        QCOMPARE(read.focusWidget()->objectName(), QString("DBNavigator1"));
        QTest::keyClick(&read, Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(subject(), QString("One"));
        QTest::keyClick(&read, Qt::Key_PageDown);
        QCOMPARE(subject(), QString("Two"));
    }

    void printLines()
    {
        MailOffice office;
        office.add("BOB", "ANN", "Budget", "Line one\nLine two", true);
        office.msg->tblMessage.first();
        TfrmMsgReceive read(*office.msg, false);
        const QStringList lines = read.printLines();
        QCOMPARE(lines.mid(0, 9), (QStringList{"", "", "Dayvault Professional Message from BOB to ANN", "",
                                               "Date/Time : " + DisplayFormats::dateText(kNow.date()) + " 09:00 ", "",
                                               "Private : Yes", "CC: ", ""}));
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
        office.msg->RecordNewMailForUser("ANN", kNow.date(), QTime(9, 0));
        ScriptedPrompter prompter;
        TfrmMsgDriver driver(*office.msg, {});
        driver.show();
        QCOMPARE(driver.pendingText(), QString("ANN, you have 1 pending messages"));
        ModalScript script({
            [](QWidget *list) {
                QCOMPARE(list->findChild<QLabel *>("lblCount")->text(), QString("1"));
                click(list, "btRead");
            },
            [](QWidget *read) { click(read, "btSave"); },
        });
        driver.btReceiveClick();
        QCOMPARE(script.seen,
                 (QStringList{"dv::TfrmMsgNew:List of new messages", "dv::TfrmMsgReceive:Receive your messages"}));
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(office.subjectsTo("ANN"), QStringList{"Only one (saved)"});
        QCOMPARE(driver.pendingText(), QString("ANN, you have 0 pending messages"));
        Table users(office.ts.store(), TableNames::Users);
        users.open();
        QVERIFY(users.findKey({"ANN"}));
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
        TfrmMsgNew list(*office.msg);
        list.show();
        ModalScript script({[](QWidget *read) {
            click(read, "btClose");                                           // answered No: stays
            QTimer::singleShot(50, read, [read] { click(read, "btClose"); }); // Yes
        }});
        prompter.answer(false);
        prompter.answer(true);
        list.btReadClick();
        QCOMPARE(prompter.texts(),
                 (QStringList{"You should either SAVE or DELETE the message before closing. Really close?",
                              "You should either SAVE or DELETE the message before closing. Really close?"}));
        QVERIFY(list.isVisible());
        QCOMPARE(list.count(), 1);
    }

    void emptyListHasNothingToRead()
    {
        MailOffice office;
        ScriptedPrompter prompter;
        TfrmMsgNew list(*office.msg);
        QCOMPARE(list.windowTitle(), QString("List of new messages"));
        list.show();
        list.btReadClick();
        QCOMPARE(prompter.texts(Prompter::Kind::Info), QStringList{"No messages to read"});
    }

    void browseNeverShowsAnotherUsersPrivateMail_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("excludeSaved");
        QTest::addColumn<QStringList>("subjects");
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
        TfrmMsgBrowse browse(*office.msg, {});
        QCOMPARE(browse.windowTitle(), QString("Browse Dayvault Professional messages"));
        browse.show();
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
        TfrmMsgBrowse browse(*office.msg, {});
        browse.show();
        browse.findChild<QComboBox *>("cbTo")->setCurrentText("BOB");
        browse.btDeleteClick();
        QCOMPARE(prompter.texts(), QStringList{"You cannot delete other user's mail"});
        browse.findChild<QComboBox *>("cbTo")->setCurrentText("ANN");
        browse.btDeleteClick(); // no question
        QCOMPARE(prompter.texts().size(), 1);
        QVERIFY(office.subjectsTo("ANN").isEmpty());
        browse.btDeleteClick();
        QCOMPARE(prompter.texts().last(), QString("Nothing to delete"));
    }

    void findGoesOnThenRestarts()
    {
        MailOffice office;
        office.add("BOB", "ANN", "One", "the budget\nis late", false, false, QTime(9, 0));
        office.add("BOB", "ANN", "Two", "nothing here", false, false, QTime(9, 1));
        office.add("BOB", "ANN", "Three", "Budget approved", false, false, QTime(9, 2));
        ScriptedPrompter prompter;
        TfrmMsgBrowse browse(*office.msg, {});
        browse.show();
        browse.findMessage();
        auto current = [&] { return office.msg->tblMessage.asString(M::Subject); };
        QVERIFY(browse.findNext("budget", false, false));
        QCOMPARE(current(), QString("One"));
        QVERIFY(browse.findNext("budget", false, false));
        QCOMPARE(current(), QString("Three"));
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
        prompter.answer(false);
        QVERIFY(!openAttachment(doc.fileName()));
        QCOMPARE(prompter.texts(), QStringList{"Open the attachment\n\n" + doc.fileName() +
                                               "\n\nwith the program your desktop uses for this kind of file?"});
        prompter.clear();
        QVERIFY(!openAttachment(dir.filePath("gone.doc")));
        QCOMPARE(prompter.texts(), QStringList{"Unable to run " + dir.filePath("gone.doc")});
    }
};

QTEST_MAIN(TestMailScreens)
#include "tst_mailscreens.moc"
