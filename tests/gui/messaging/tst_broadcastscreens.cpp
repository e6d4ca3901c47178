// The broadcast dialog's checks, its summary and To; the receive dialog's
// titles and its text shown without fetching what it names; a broadcast
// arriving at a running program while its user composes one, or while any
// other dialog is open (it comes over that dialog). With a recipient's record
// held at another workstation (both engines): the dialog keeps answering
// while it tries again, and lists the users it could not reach.
#include "core/common/Prompter.h"
#include "core/messaging/Broadcasts.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/TitleLabel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/messaging/BroadcastDialog.h"
#include "gui/messaging/BroadcastPopup.h"
#include "gui/messaging/MessagingCommands.h"
#include "support/DialogKeys.h"
#include "support/FixedWorld.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"
#include "support/TempSettings.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <deque>

using namespace dv;
namespace U = Fields::Users;

namespace {

// The fixed moment every FixedWorld test here runs at. Its time, 10:30, is what the receive
// dialog's lower title shows as "It is now".
const QDateTime kNow(QDate(2026, 5, 4), QTime(10, 30));

using test::ModalScript;

// Clicks the named button from the event loop, not at once. A script step can then return first
// and let the modal dialog's own loop run the click. QVERIFY2 fails the test and returns early if
// no button has that object name.
void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    QTimer::singleShot(0, b, &QPushButton::click);
}

// Reports who the waiting broadcast for user is from, as read from a freshly opened Users table.
// An empty string means nothing is waiting. "?" means the user has no row, so a missing user never
// passes as "" or "ANN".
QString waitingFrom(Store &store, const QString &user)
{
    Table users(store, TableNames::Users);
    users.open();
    return users.findKey({user}) ? users.asString(U::BroadcastMsg) : QStringLiteral("?");
}

// ANN's broadcast dialog on a fresh store with ANN, BOB and CAL logged in,
// BOB's record held at another workstation.
struct HeldOffice {
    // Clock and logged-in user for the dialog under test. ANN is the sender.
    test::FixedWorld world{kNow, QStringLiteral("ANN")};
    TempSettings settings;
    test::TestStore ts;
    // A second connection to the same store. It stands for the other workstation.
    std::unique_ptr<Store> desk;
    // The Users table on the second connection. It is left editing BOB's row, which keeps that
    // record held until a test calls cancel() or the fixture is destroyed.
    std::unique_ptr<Table> held;

    explicit HeldOffice(const QString &engine) : ts(engine)
    {
        test::insertRows(ts.store(), TableNames::Users,
                         {{{U::Who, "ANN"}, {U::IsOn, true}},
                          {{U::Who, "BOB"}, {U::IsOn, true}},
                          {{U::Who, "CAL"}, {U::IsOn, true}}});
        desk = ts.openAnother();
        // This identity is what the lock reason names: "Record locked by ZED on DESK2."
        desk->setIdentity(QStringLiteral("ZED"), QStringLiteral("DESK2"));
        held = std::make_unique<Table>(*desk, TableNames::Users);
        held->open();
        held->findKey({"BOB"});
        // Putting BOB's row in edit on the other connection is what holds the record. Nothing is
        // posted, so BOB's BroadcastMsg stays empty until the dialog itself writes it.
        held->edit();
    }
};

} // namespace

class TestBroadcastScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test function, so every test sees the same adjusted display
    // formats.
    void initTestCase() { DisplayFormats::adjustOnce(); }

    // The last broadcast opens selected: the first letter typed starts a new
    // one in its place (a reply keeps the text it quotes until then). Tab
    // leaves the text for the sound file; Ctrl+Tab types a tab.
    void newBroadcastTypesOverTheLastOne()
    {
        // A fixed clock, throwaway settings and a fresh SQLite store give each test its own
        // isolated state.
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        TempSettings settings;
        test::TestStore ts(QStringLiteral("sqlite"));
        test::insertRows(
            ts.store(), TableNames::Users,
            {{{U::Who, "ANN"}, {U::IsOn, true}, {U::Message, "<p>Last one</p>"}}, {{U::Who, "BOB"}, {U::IsOn, true}}});
        // ANN's stored Message "<p>Last one</p>" is loaded into the editor, where it shows as the
        // plain text "Last one".
        BroadcastDialog dialog(ts.store(), "ANN");
        test::showActiveWindow(&dialog);
        // Nine Tab steps from btTo return ten names, the start plus nine. The list ends on btTo
        // again, so the chain is a closed loop over all nine widgets.
        QCOMPARE(test::tabOrder(dialog.findChild<QWidget *>("btTo"), 9),
                 (QStringList{"btTo", "edTo", "reMessage", "edSound", "btFindSound", "btTestSound", "btSend", "btClose",
                              "btHelp", "btTo"}));
        auto *editor = dialog.findChild<QTextEdit *>("reMessage");
        // The whole previous text opens selected. The first typed letter therefore replaces it
        // instead of being added to it.
        QCOMPARE(editor->textCursor().selectedText(), QString("Last one"));
        editor->setFocus();
        QTest::keyClicks(editor, "Lunch");
        // Ctrl+Tab inserts a literal tab character. The plain Tab below moves focus instead and
        // leaves the text as it was.
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(editor, "now");
        QCOMPARE(editor->toPlainText(), QString("Lunch\tnow"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != editor);
        QCOMPARE(editor->toPlainText(), QString("Lunch\tnow"));
    }

    void sendChecksAndSummary()
    {
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        TempSettings settings;
        test::TestStore ts(QStringLiteral("sqlite"));
        test::insertRows(ts.store(), TableNames::Users,
                         {{{U::Who, "ANN"}, {U::IsOn, true}, {U::Message, "<p>Last one</p>"}},
                          {{U::Who, "BOB"}, {U::IsOn, true}},
                          {{U::Who, "CAL"}, {U::IsOn, false}}});
        // Collects the texts the dialog would show the user, so the test can compare them. clear()
        // empties the list between steps.
        ScriptedPrompter prompter;
        BroadcastDialog dialog(ts.store(), "ANN");
        QCOMPARE(dialog.windowTitle(), QString("Broadcast a message to other Dayvault Pro users"));
        // The window title and the title label carry different texts. The label later changes to
        // "Message Summary".
        QCOMPARE(dialog.title()->text(), QString("Broadcast a message to other active users"));
        QCOMPARE(dialog.editor()->toPlainText(), QString("Last one"));
        dialog.show();

        // No one chosen: the message, then the To dialog (without ANN).
        QStringList offered;
        // One scripted step for the one modal window expected. It reads the offered users from
        // lbUsers and then cancels, which leaves nobody chosen.
        ModalScript script({[&](QWidget *who) {
            auto *list = who->findChild<QListWidget *>("lbUsers");
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            click(who, "btCancel");
        }});
        dialog.send();
        QCOMPARE(prompter.texts(), QStringList{"No users were selected.  Click on the To button to select users."});
        // Each seen entry is "objectName:window title" of a modal window the script handled.
        QCOMPARE(script.seen, QStringList{"frmWho:Send a broadcast message"});
        // Filtering on the sender's name yields nothing, so the To dialog never offers ANN to
        // herself.
        QCOMPARE(offered.filter("ANN"), QStringList());

        prompter.clear();
        // Recipients use the semicolon-terminated list form, the same form Broadcasts::send takes.
        dialog.setTo("BOB;CAL;");
        dialog.editor()->clear();
        dialog.send();
        QCOMPARE(prompter.texts(), QStringList{"You cannot send a blank message"});
        // After the blank-message warning, focus is back in the editor so the user can type
        // straight away.
        QCOMPARE(dialog.focusWidget(), dialog.editor());

        prompter.clear();
        dialog.editor()->setPlainText("Coffee is ready");
        dialog.send();
        // BOB is on and CAL is not, so one recipient is reached and one is not. A partial send
        // reports this as an Info text.
        QCOMPARE(prompter.texts(Prompter::Kind::Info), QStringList{"1 messages sent, 1 could not be sent"});
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.showsSummary());
        // The summary lines follow the To order here, one line per recipient.
        QCOMPARE(dialog.summary(), (QStringList{"User \"BOB\" OK", "User \"CAL\" is not currently on"}));
        QCOMPARE(dialog.title()->text(), QString("Message Summary"));
        // In summary mode the editor and Send are hidden and the dialog stays open. This differs
        // from a complete send, which closes it.
        QVERIFY(dialog.editor()->isHidden());
        QVERIFY(dialog.findChild<QPushButton *>("btSend")->isHidden());
        // Delivery is recorded in the recipient's Users row: BOB's BroadcastMsg now names the
        // sender.
        QCOMPARE(waitingFrom(ts.store(), "BOB"), QString("ANN"));
    }

    void sendToAllClosesWithoutSummary()
    {
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        TempSettings settings;
        test::TestStore ts(QStringLiteral("sqlite"));
        test::insertRows(ts.store(), TableNames::Users,
                         {{{U::Who, "ANN"}, {U::IsOn, true}},
                          {{U::Who, "BOB"}, {U::IsOn, true}},
                          {{U::Who, "CAL"}, {U::IsOn, true}}});
        ScriptedPrompter prompter;
        BroadcastDialog dialog(ts.store(), "ANN");
        dialog.show();
        // The To dialog's All button is clicked first and OK 10 ms later. Both clicks are queued,
        // and the delay keeps OK from running before All.
        ModalScript script({[](QWidget *who) {
            click(who, "btAll");
            QTimer::singleShot(10, who, [who] { click(who, "btOK"); });
        }});
        // Opens the To dialog directly. Choosing All shows as "Everybody".
        dialog.chooseRecipients();
        QCOMPARE(dialog.to(), QString("Everybody"));
        dialog.editor()->setPlainText("Fire drill at 11");
        dialog.send();
        QVERIFY(prompter.texts().isEmpty());
        // Every recipient was reached, so the dialog accepts and closes without a summary or
        // prompt.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(waitingFrom(ts.store(), "BOB"), QString("ANN"));
        QCOMPARE(waitingFrom(ts.store(), "CAL"), QString("ANN"));
        // The sender is not sent her own broadcast. Her row exists, so the answer is empty rather
        // than "?".
        QCOMPARE(waitingFrom(ts.store(), "ANN"), QString());
    }

    void receiveShowsTextWithoutFetchingAnything()
    {
        // The logged-in user is the receiver, BOB.
        test::FixedWorld world(kNow, QStringLiteral("BOB"));
        QTemporaryDir dir;
        // A real, readable local image is written, so the check below cannot pass merely because
        // the file is absent.
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString local = dir.filePath("p.png");
        QVERIFY(picture.save(local));
        Broadcasts::Received r;
        r.sender = "ANN";
        r.sentAt = QTime(10, 25);
        // The text names two images: the local file and a remote address.
        r.text = "<p><b>Hello</b> <img src=\"" + QUrl::fromLocalFile(local).toString() +
                 "\"><img src=\"http://example.invalid/track.png\"></p>";
        BroadcastPopup dialog(r, true);
        QCOMPARE(dialog.windowTitle(), QString("Receive new broadcast message"));
        QCOMPARE(dialog.upperTitle(), QString("You have a message from ANN"));
        // "now" comes from the FixedWorld clock (10:30) and "Sent at" from r.sentAt (10:25). Two
        // spaces separate the parts.
        QCOMPARE(dialog.lowerTitle(), QString("It is now 10:30  Sent at : 10:25"));
        QCOMPARE(dialog.view()->toPlainText().left(5), QString("Hello"));
        QTextDocument *doc = dialog.view()->document();
        // A null resource means the view never loaded the image. Neither the local file nor the
        // remote address was fetched, yet the text around them is shown.
        QVERIFY(doc->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(local)).isNull());
        QVERIFY(doc->resource(QTextDocument::ImageResource, QUrl("http://example.invalid/track.png")).isNull());
        QVERIFY(dialog.view()->isReadOnly());
    }

    // The Mail command: the mail dialog with the count; closing it rewrites
    // the hand-off file and sets the mailbox button.
    void mailCommand()
    {
        OfficeFixture office(kNow.date(), kNow.time());
        test::insertRows(office.store(), TableNames::Users,
                         {{{U::Who, "ABC"}, {U::IsOn, true}}, {{U::Who, "XYZ"}, {U::IsOn, true}}});
        // One unread message (Received false) from XYZ to ABC is what the mail count of 1 comes
        // from.
        test::insertRow(office.store(), TableNames::Messages,
                        {{"Date", kNow.date()},
                         {"Time", QTime(9, 0)},
                         {"WhoFrom", "XYZ"},
                         {"WhoTo", "ABC"},
                         {"Subject", "Hello"},
                         {"Note", "Hi"},
                         {"Received", false},
                         {"MRecno", "K1"}});
        office.show();
        auto *commands = office.window().findChild<MessagingCommands *>();
        // The main window picks the message up on its own. QTRY keeps the event loop running until
        // the count arrives.
        QTRY_COMPARE(commands->lastMailCount(), 1);
        // The hand-off file is removed first, so finding it afterwards proves that closing the
        // mail dialog wrote it again.
        QFile::remove(QDir(office.dataFolder()).filePath("users.alx"));
        QString text;
        ModalScript script({[&](QWidget *driver) {
            text = driver->findChild<QLabel *>("lblPending")->text();
            click(driver, "btClose");
        }});
        office.trigger("menDayvaultEmail");
        QCOMPARE(script.seen, QStringList{"frmMsgDriver:Dayvault Pro Mail"});
        QCOMPARE(text, QString("ABC, you have 1 pending messages"));
        QVERIFY(QFile::exists(QDir(office.dataFolder()).filePath("users.alx")));
    }

    // A broadcast arrives while the user composes one: it pops up over the
    // broadcast dialog, and the draft is still in the editor afterwards.
    void draftSurvivesAnArrivingBroadcast()
    {
        // This test uses the real clock rather than a fixed one.
        OfficeFixture office(QDate::currentDate(), QTime::currentTime());
        test::insertRows(
            office.store(), TableNames::Users,
            {{{U::Who, "ABC"}, {U::IsOn, true}, {U::Message, "old text"}}, {{U::Who, "XYZ"}, {U::IsOn, true}}});
        office.show();
        auto *commands = office.window().findChild<MessagingCommands *>();
        QVERIFY(commands);
        QString draftAfter, received;
        // Two steps, in order: the first runs on the compose dialog, the second on the receive
        // popup that comes up over it.
        ModalScript script({
            [&](QWidget *compose) {
                auto *editor = compose->findChild<QTextEdit *>("reMessage");
                editor->setPlainText("My draft");
                // Another workstation writes a broadcast for ABC now.
                auto other = openOfficeStore(office.storeSettings());
                Table users(*other, TableNames::Users);
                users.open();
                Broadcasts::send(users, "XYZ", "ABC;", "<p>Meeting moved</p>");
            },
            [&](QWidget *receive) {
                received = receive->findChild<QTextEdit *>("reMessage")->toPlainText();
                click(receive, "btCancel");
                // 50 ms after the popup is cancelled, the compose dialog is again the active modal
                // widget. The draft is read from it, and closing it ends its loop.
                QTimer::singleShot(50, [&] {
                    QWidget *compose = QApplication::activeModalWidget();
                    draftAfter = compose->findChild<QTextEdit *>("reMessage")->toPlainText();
                    compose->close();
                });
            },
        });
        // The command is triggered from the event loop, so the test body reaches the QTRY wait.
        // That wait's event loop then runs the modal dialogs and the script.
        QTimer::singleShot(0, [&] { office.trigger("BroadcastMessage1"); });
        QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!draftAfter.isEmpty(), 5000);
        QCOMPARE(script.seen, (QStringList{"frmBroadCast:Broadcast a message to other Dayvault Pro users",
                                           "frmBroadCastReceive:Receive new broadcast message"}));
        QCOMPARE(received, QString("Meeting moved"));
        QCOMPARE(draftAfter, QString("My draft"));
        // Showing the broadcast clears ABC's BroadcastMsg, so it is not shown again.
        QCOMPARE(waitingFrom(office.store(), "ABC"), QString());
    }
    // Send while BOB's record is held elsewhere: Send returns at once (the
    // window keeps answering), CAL has it, BOB gets it as soon as his record
    // is free, and the dialog closes as after any complete send.
    void heldRecipientIsTriedAgainWithoutBlocking_data() { test::addEngineRows(); }
    void heldRecipientIsTriedAgainWithoutBlocking()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        HeldOffice office(engine);
        ScriptedPrompter prompter;
        BroadcastDialog dialog(office.ts.store(), "ANN");
        dialog.show();
        dialog.setTo("BOB;CAL;");
        dialog.editor()->setPlainText("Lunch is ready");
        // Send returns while BOB's record is still held. The dialog is neither accepted nor
        // hidden, and sending() reports the retry in progress.
        dialog.send();
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.sending());
        // CAL is delivered at once. BOB, whose row is held, is not delivered yet.
        QCOMPARE(waitingFrom(office.ts.store(), "CAL"), QString("ANN"));
        QCOMPARE(waitingFrom(office.ts.store(), "BOB"), QString());
        // Cancelling the other connection's edit frees BOB's record. The next retry delivers to
        // him and the dialog accepts within the 5-second cap.
        office.held->cancel();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), 5000);
        QCOMPARE(waitingFrom(office.ts.store(), "BOB"), QString("ANN"));
        // A send that ends complete shows no prompt, as when every recipient is free from the
        // start.
        QVERIFY(prompter.texts().isEmpty());
    }

    // Held to the end: BOB is listed as not reached, with the reason, and
    // the dialog stays open with the summary.
    void heldRecipientIsListedAsNotReached_data() { test::addEngineRows(); }
    void heldRecipientIsListedAsNotReached()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        HeldOffice office(engine);
        ScriptedPrompter prompter;
        BroadcastDialog dialog(office.ts.store(), "ANN");
        dialog.show();
        dialog.setTo("BOB;CAL;");
        dialog.editor()->setPlainText("Lunch is ready");
        dialog.send();
        // The record is never freed. The retries give up and switch to the summary within the
        // 10-second cap.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.showsSummary(), 10000);
        // The line for an unreachable recipient carries the store's lock reason, including the
        // other desk's identity. BOB's line comes first, as in the To text.
        QCOMPARE(dialog.summary(),
                 (QStringList{"Could not send to \"BOB\": Record locked by ZED on DESK2.", "User \"CAL\" OK"}));
        QCOMPARE(prompter.texts(Prompter::Kind::Info), QStringList{"1 messages sent, 1 could not be sent"});
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
        // BOB stays without the broadcast after the retries end, while CAL has it.
        QCOMPARE(waitingFrom(office.ts.store(), "BOB"), QString());
        QCOMPARE(waitingFrom(office.ts.store(), "CAL"), QString("ANN"));
    }

    // A broadcast that arrives while the user is in some other dialog comes
    // over that dialog (its parent), not over the main window behind it, and
    // closing it gives the keyboard back to that dialog.
    void popupComesOverTheDialogInUse_data() { test::addEngineRows(); }
    void popupComesOverTheDialogInUse()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(QDate::currentDate(), QTime::currentTime(), engine);
        test::insertRows(office.store(), TableNames::Users,
                         {{{U::Who, "ABC"}, {U::IsOn, true}}, {{U::Who, "XYZ"}, {U::IsOn, true}}});
        office.show();
        // A plain dialog owned by the main window stands for whatever dialog the user has open.
        QDialog inUse(&office.window());
        inUse.setObjectName("dlgInUse");
        inUse.setWindowTitle("Dialog in use");
        inUse.resize(300, 200);
        QWidget *popupParent = nullptr;
        QWidget *activeAfter = nullptr;
        QTimer poll;
        int polls = 0;
        ModalScript script({
            [&](QWidget *) {
                // Another workstation writes a broadcast for ABC now.
                auto other = openOfficeStore(office.storeSettings());
                Table users(*other, TableNames::Users);
                users.open();
                Broadcasts::send(users, "XYZ", "ABC;", "<p>Meeting moved</p>");
            },
            [&](QWidget *receive) {
                // Records the popup's parent so the test can check it came up over the dialog in
                // use.
                popupParent = receive->parentWidget();
                click(receive, "btCancel");
                // Polling starts only after the popup is cancelled. Every 20 ms it checks whether
                // the keyboard went back to the dialog in use.
                poll.start(20);
            },
        });
        // This waits until the dialog in use is the modal widget again, meaning the popup is gone.
        // Then it allows up to 100 polls (about 2 s at 20 ms) for that dialog to become active.
        // Whatever window is active then is recorded, and reject() ends the dialog's exec().
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget() != &inUse)
                return;
            if (QApplication::activeWindow() != &inUse && ++polls < 100)
                return;
            activeAfter = QApplication::activeWindow();
            poll.stop();
            inUse.reject();
        });
        // exec() is started from the event loop so the test body reaches the QTRY wait. Opening
        // the dialog fires the script's first step, which writes the broadcast.
        QTimer::singleShot(0, &inUse, [&] { inUse.exec(); });
        // On the 100th poll activeAfter is set to whatever window is active, which may be null.
        // Checking the poll count as well ends the wait even then.
        QTRY_VERIFY_WITH_TIMEOUT(activeAfter || polls >= 100, 15000);
        QCOMPARE(script.seen,
                 (QStringList{"dlgInUse:Dialog in use", "frmBroadCastReceive:Receive new broadcast message"}));
        QCOMPARE(popupParent, &inUse);
        QCOMPARE(activeAfter, &inUse);
        // ABC's BroadcastMsg is cleared once the popup has shown it.
        QCOMPARE(waitingFrom(office.store(), "ABC"), QString());
    }
};

QTEST_MAIN(TestBroadcastScreens)
#include "tst_broadcastscreens.moc"
