// Keys typed in a mail or broadcast window do that window's work and never a
// command of the main window behind it: Enter, Delete and each Alt-letter of
// every window, with the main window open on a day with a task (where Enter
// edits the task, Delete deletes it and Alt+F, Alt+N, ... open its menus).
#include "core/common/Prompter.h"
#include "core/messaging/MessageStore.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/RecordGridView.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/messaging/BroadcastDialog.h"
#include "gui/messaging/MailBrowser.h"
#include "gui/messaging/MailDialog.h"
#include "gui/messaging/MessageComposer.h"
#include "gui/messaging/MessageReader.h"
#include "gui/messaging/NewMessagesList.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QtTest>
#include <deque>

using namespace dv;
namespace M = Fields::Messages;
namespace U = Fields::Users;

namespace {

// The fixed day the fixture, its task and both messages use.
const QDate kToday(2026, 5, 4);

// The main window on a day with a task, two messages for its user ABC and
// the message data module; help requests are recorded.
struct KeysOffice {
    OfficeFixture office{kToday, QTime(10, 30)};
    // The message data module, opened on the same store. The mail windows under test are built on
    // it.
    std::unique_ptr<MessageStore> msg;
    // Help topics recorded by the handler set in the constructor, in the order they were asked
    // for.
    QStringList help;

    KeysOffice()
    {
        test::insertRows(office.store(), TableNames::Users,
                         {{{U::Who, "ABC"}, {U::IsOn, true}}, {{U::Who, "XYZ"}, {U::IsOn, true}}});
        // n numbers the messages. The braced list is evaluated left to right, so Time reads n
        // before MRecno increments it. "First" gets 9:00 and K1, and "Second" gets 9:30 and K2.
        int n = 0;
        for (const char *subject : {"First", "Second"})
            test::insertRow(office.store(), TableNames::Messages,
                            {{M::Date, kToday},
                             {M::Time, QTime(9, n * 30)},
                             {M::WhoFrom, "XYZ"},
                             {M::WhoTo, "ABC"},
                             {M::Subject, subject},
                             {M::Note, "Hello"},
                             {M::Attachment, "/nonexistent/plan.doc"},
                             {M::Received, false},
                             {M::MRecno, QStringLiteral("K%1").arg(++n)}});
        // The main window's task for the day. Enter there would edit it and Delete would delete
        // it, and check() asserts it is still the only subject.
        office.addTask(kToday, QTime(9, 0), "Payroll");
        office.show();
        msg = std::make_unique<MessageStore>(office.store());
        msg->openAll();
        // Help requests are recorded, not shown. The destructor clears the handler so no later
        // test writes into a destroyed fixture.
        setHelpTopicHandler([this](const QString &topic) { help << topic; });
    }
    ~KeysOffice() { setHelpTopicHandler({}); }

    // Lists the messages in MessageDate order as "WhoTo:Subject", adding " (saved)" to each one
    // marked Received. check() compares this list before and after a key.
    QStringList messages()
    {
        Table t(office.store(), TableNames::Messages);
        t.open();
        t.setIndexName(IndexNames::MessageDate);
        QStringList list;
        for (t.first(); !t.eof(); t.next())
            list << t.asString(M::WhoTo) + ":" + t.asString(M::Subject) +
                        (t.asBoolean(M::Received) ? QStringLiteral(" (saved)") : QString());
        return list;
    }
};

// Types keys (a QKeySequence text) in window, at its focus widget, and says
// what came of it: the windows that opened (closed again at once), help
// topics, prompter texts and a menu that popped up.
QStringList press(QWidget *window, const QString &keys, KeysOffice &o, ScriptedPrompter &prompter)
{
    // Eight steps, each hiding the modal window it is given. Every window a key opens is closed
    // again at once, which caps one key at eight windows.
    std::deque<test::ModalScript::Step> steps;
    for (int i = 0; i < 8; ++i)
        steps.push_back([](QWidget *w) { w->hide(); });
    test::ModalScript script(steps);
    const QKeySequence sequence(keys);
    // Keys go to the focus widget, or to the window itself if nothing has focus. This is where a
    // real keyboard would send them.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    // Only the first combination of the sequence is typed. Every row's keys are a single
    // combination such as "Alt+S".
    QTest::keyClick(target, sequence[0].key(), sequence[0].keyboardModifiers());
    // A button's Alt-letter clicks it the way a mouse would, pressed for a
    // tenth of a second: its command runs then.
    QTest::qWait(300);
    // Events are listed in a fixed order: windows opened, then help topics, then prompter texts,
    // then any menu.
    QStringList events = script.seen;
    for (const QString &topic : std::as_const(o.help))
        events << "help:" + topic;
    for (const ScriptedPrompter::Shown &s : prompter.shown())
        events << "say:" + s.text;
    if (QWidget *popup = QApplication::activePopupWidget()) {
        // A popped-up menu is reported by its title and closed. A main-window menu opened by an
        // Alt-letter would make the row fail.
        events << "menu:" + (qobject_cast<QMenu *>(popup) ? qobject_cast<QMenu *>(popup)->title() : QString());
        popup->close();
    }
    return events;
}

// The window must be the active one, or its shortcuts and default button would not receive the
// keys.
void showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Each key row gives the keys and the expected events. It also gives the focus widget's object
// name (empty: not checked) and the message list (empty: unchanged).
void addKeyColumns()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("messages"); // empty: as they were
}

const QStringList kAsTheyWere;
const QString kSendTitle = QStringLiteral("frmMsgSend:Send a Dayvault Professional mail message");
const QString kReadTitle = QStringLiteral("frmMsgReceive:Receive your messages");

// Keys of the main window that no mail window uses.
void addMainWindowLetters(const QStringList &used)
{
    for (const char *letter : {"F", "E", "N", "M", "S", "H"}) {
        if (used.contains(QLatin1String(letter)))
            continue;
        QTest::addRow("Alt+%s (a main-window menu)", letter)
            << QStringLiteral("Alt+%1").arg(QLatin1String(letter)) << QStringList() << QString() << kAsTheyWere;
    }
    QTest::newRow("Shift+Delete (main window: delete to-do)")
        << "Shift+Del" << QStringList() << QString() << kAsTheyWere;
}

} // namespace

class TestMailKeys : public QObject {
    Q_OBJECT

    void check(QWidget *window, KeysOffice &o, ScriptedPrompter &prompter)
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, events);
        QFETCH(QString, focus);
        QFETCH(QStringList, messages);
        // The message list is taken before the key, so a row with an empty expected list can
        // assert nothing changed.
        const QStringList before = o.messages();
        const QStringList seen = press(window, keys, o, prompter);
        QCOMPARE(seen, events);
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QCOMPARE(o.messages(), messages.isEmpty() ? before : messages);
        // Enter, Delete or an Alt-letter reaching the main window would change or remove this
        // task, so it must still be the day's only subject.
        QCOMPARE(o.office.daySubjects(), QStringList{"Payroll"});
    }

private Q_SLOTS:
    void initTestCase() { DisplayFormats::adjustOnce(); }

    void mailDialog_data()
    {
        addKeyColumns();
        // Return presses the default button, which is Send and opens the send window.
        QTest::newRow("Enter: Send (the default)") << "Return" << QStringList{kSendTitle} << QString() << kAsTheyWere;
        QTest::newRow("Alt+S: Send") << "Alt+S" << QStringList{kSendTitle} << QString() << kAsTheyWere;
        QTest::newRow("Alt+R: Receive") << "Alt+R" << QStringList{"frmMsgNew:List of new messages"} << QString()
                                        << kAsTheyWere;
        QTest::newRow("Alt+B: Browse") << "Alt+B" << QStringList{"frmMsgBrowse:Browse Dayvault Professional messages"}
                                       << QString() << kAsTheyWere;
        QTest::newRow("Alt+H: Help") << "Alt+H" << QStringList{"help:Dayvault_Pro_Mail"} << QString() << kAsTheyWere;
        QTest::newRow("Delete: nothing") << "Del" << QStringList() << QString() << kAsTheyWere;
        // S and H are this window's own letters, so only the other main-window letters get
        // "nothing" rows.
        addMainWindowLetters({"S", "H"});
    }
    void mailDialog()
    {
        KeysOffice o;
        ScriptedPrompter prompter;
        // The window is owned by the main window, which stays open behind it.
        MailDialog window(*o.msg, {}, &o.office.window());
        showActive(&window);
        check(&window, o, prompter);
    }

    void newMessageList_data()
    {
        addKeyColumns();
        QTest::newRow("Enter: Read (the default)") << "Return" << QStringList{kReadTitle} << QString() << kAsTheyWere;
        QTest::newRow("Alt+R: Read") << "Alt+R" << QStringList{kReadTitle} << QString() << kAsTheyWere;
        QTest::newRow("Alt+H: Help") << "Alt+H" << QStringList{"help:Read_your_Dayvault_Pro_messages"} << QString()
                                     << kAsTheyWere;
        QTest::newRow("Delete: nothing") << "Del" << QStringList() << QString() << kAsTheyWere;
        addMainWindowLetters({"H"});
    }
    void newMessageList()
    {
        KeysOffice o;
        ScriptedPrompter prompter;
        NewMessagesList window(*o.msg, &o.office.window());
        showActive(&window);
        // Focus goes to the grid so Enter and Delete reach the list rather than a button.
        window.grid()->setFocus();
        check(&window, o, prompter);
    }

    void browse_data()
    {
        addKeyColumns();
        QTest::newRow("Enter: Read message") << "Return" << QStringList{kReadTitle} << QString() << kAsTheyWere;
        // Deleting in the browser removes the current message, "First", without asking. Only
        // "Second" is left.
        QTest::newRow("Delete: Delete") << "Del" << QStringList() << QString() << QStringList{"ABC:Second"};
        QTest::newRow("Alt+D: Delete") << "Alt+D" << QStringList() << QString() << QStringList{"ABC:Second"};
        QTest::newRow("Alt+R: From") << "Alt+R" << QStringList() << QString("cbFrom") << kAsTheyWere;
        QTest::newRow("Alt+T: To") << "Alt+T" << QStringList() << QString("cbTo") << kAsTheyWere;
        QTest::newRow("Alt+H: Help") << "Alt+H" << QStringList{"help:Browse_Dayvault_Messages"} << QString()
                                     << kAsTheyWere;
        addMainWindowLetters({"H"});
    }
    void browse()
    {
        KeysOffice o;
        ScriptedPrompter prompter;
        MailBrowser window(*o.msg, {}, &o.office.window());
        showActive(&window);
        window.grid()->setFocus();
        check(&window, o, prompter);
    }

    void readScreen_data()
    {
        addKeyColumns();
        // Saving marks the message on screen, "First", as Received.
        QTest::newRow("Enter: Save (the default)")
            << "Return" << QStringList() << QString() << QStringList{"ABC:First (saved)", "ABC:Second"};
        QTest::newRow("Alt+S: Save") << "Alt+S" << QStringList() << QString()
                                     << QStringList{"ABC:First (saved)", "ABC:Second"};
        // Delete only asks. The message list is the same afterwards.
        QTest::newRow("Delete: Delete (asks)")
            << "Del" << QStringList{"say:Really delete?"} << QString() << kAsTheyWere;
        QTest::newRow("Alt+D: Delete (asks)")
            << "Alt+D" << QStringList{"say:Really delete?"} << QString() << kAsTheyWere;
        QTest::newRow("Alt+R: Respond") << "Alt+R" << QStringList{kSendTitle} << QString() << kAsTheyWere;
        QTest::newRow("Alt+F: Forward") << "Alt+F" << QStringList{"frmWho:Forward message to these users:"} << QString()
                                        << kAsTheyWere;
        QTest::newRow("Alt+A: Attachment")
            << "Alt+A" << QStringList{"say:Unable to run /nonexistent/plan.doc"} << QString() << kAsTheyWere;
        QTest::newRow("Alt+P: Print") << "Alt+P" << QStringList{"reportPreview:Dayvault Professional Message"}
                                      << QString() << kAsTheyWere;
        addMainWindowLetters({"F", "S"});
    }
    void readScreen()
    {
        KeysOffice o;
        ScriptedPrompter prompter;
        // The reader opens on the message table's current record. Moving to the first record makes
        // that "First".
        o.msg->tblMessage.first();
        MessageReader window(*o.msg, true, &o.office.window());
        showActive(&window);
        check(&window, o, prompter);
    }

    void sendScreen_data()
    {
        addKeyColumns();
        // A successful send adds a third message, to XYZ, after the two already there.
        const QStringList sent{"ABC:First", "ABC:Second", "XYZ:Lunch"};
        QTest::newRow("Enter: Send (the default)") << "Return" << QStringList() << QString() << sent;
        QTest::newRow("Alt+S: Send") << "Alt+S" << QStringList() << QString() << sent;
        QTest::newRow("Alt+T: To") << "Alt+T" << QStringList() << QString("cbTo") << kAsTheyWere;
        QTest::newRow("Alt+U: Subject") << "Alt+U" << QStringList() << QString("edSubject") << kAsTheyWere;
        QTest::newRow("Alt+P: Private") << "Alt+P" << QStringList() << QString("cbPrivate") << kAsTheyWere;
        QTest::newRow("Alt+C: CC") << "Alt+C" << QStringList{"frmWho:Select Carbon Copy list"} << QString()
                                   << kAsTheyWere;
        QTest::newRow("Alt+A: Attachment")
            << "Alt+A" << QStringList{"QFileDialog:Attachment"} << QString() << kAsTheyWere;
        QTest::newRow("Alt+H: Help") << "Alt+H" << QStringList{"help:Send_a_new_Dayvault_Pro_message"} << QString()
                                     << kAsTheyWere;
        QTest::newRow("Delete: in the field") << "Del" << QStringList() << QString("edAttachment") << kAsTheyWere;
        addMainWindowLetters({"S", "H"});
    }
    void sendScreen()
    {
        KeysOffice o;
        ScriptedPrompter prompter;
        // Puts the reply table in append state before the composer is built on the message module.
        o.msg->tblMsgReply.append();
        MessageComposer window(*o.msg, &o.office.window());
        auto *cbTo = window.findChild<QComboBox *>("cbTo");
        // Recipient, subject and note are filled so Send has a complete message to write.
        cbTo->setCurrentIndex(cbTo->findData("XYZ"));
        window.findChild<QLineEdit *>("edSubject")->setText("Lunch");
        window.findChild<QTextEdit *>("memNote")->setPlainText("At noon?");
        showActive(&window);
        // Focus starts in the attachment field. Delete then edits that field, and the row checks
        // focus is still there.
        window.findChild<QLineEdit *>("edAttachment")->setFocus();
        check(&window, o, prompter);
    }

    void broadcastDialog_data()
    {
        addKeyColumns();
        // Alt+N sends with XYZ as the only recipient. The change shows only in XYZ's BroadcastMsg,
        // checked after check() returns.
        QTest::newRow("Alt+N: Send") << "Alt+N" << QStringList() << QString() << kAsTheyWere;
        QTest::newRow("Alt+T: To") << "Alt+T" << QStringList{"frmWho:Send a broadcast message"} << QString()
                                   << kAsTheyWere;
        QTest::newRow("Alt+S: Sound file") << "Alt+S" << QStringList() << QString("edSound") << kAsTheyWere;
        QTest::newRow("Alt+H: Help") << "Alt+H" << QStringList{"help:Broadcast_Screen"} << QString() << kAsTheyWere;
        // In the broadcast editor Enter adds a new line rather than pressing a button, and focus
        // stays in the text.
        QTest::newRow("Enter: a new line") << "Return" << QStringList() << QString("reMessage") << kAsTheyWere;
        QTest::newRow("Delete: in the text") << "Del" << QStringList() << QString("reMessage") << kAsTheyWere;
        addMainWindowLetters({"N", "S", "H"});
    }
    void broadcastDialog()
    {
        KeysOffice o;
        ScriptedPrompter prompter;
        BroadcastDialog window(o.office.store(), "ABC", &o.office.window());
        window.setTo("XYZ;");
        window.editor()->setPlainText("Lunch");
        showActive(&window);
        window.editor()->setFocus();
        // The keys are fetched here too, to choose what XYZ's BroadcastMsg must hold.
        QFETCH(QString, keys);
        check(&window, o, prompter);
        Table users(o.office.store(), TableNames::Users);
        users.open();
        QVERIFY(users.findKey({"XYZ"}));
        // Only the Alt+N row sends, leaving the sender's name in XYZ's row. Every other key must
        // leave it empty.
        QCOMPARE(users.asString(U::BroadcastMsg), QString(keys == "Alt+N" ? "ABC" : ""));
    }
};

QTEST_MAIN(TestMailKeys)
#include "tst_mailkeys.moc"
