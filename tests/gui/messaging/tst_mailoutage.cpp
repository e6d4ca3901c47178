// The mail and broadcast windows while the office's PostgreSQL server is
// stopped under them and started again: every command of every window runs
// (no engine error leaves a window and ends the program), the user hears of
// the outage once, nothing is written half, and after the restart the same
// windows show the truth and work again.
#include "core/common/Prompter.h"
#include "core/datastore/StoreReachability.h"
#include "core/messaging/MessageStore.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/messaging/BroadcastDialog.h"
#include "gui/messaging/MailBrowser.h"
#include "gui/messaging/MailDialog.h"
#include "gui/messaging/MessageComposer.h"
#include "gui/messaging/MessageReader.h"
#include "gui/messaging/NewMessagesList.h"
#include "support/FixedWorld.h"
#include "support/ModalScript.h"
#include "support/PrivatePgServer.h"
#include "support/TempSettings.h"
#include "support/TestRows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <deque>

using namespace dv;
namespace M = Fields::Messages;
namespace U = Fields::Users;

namespace {

// Fixed moment for the test world; the seeded messages carry its day, and their times of 9:00 and
// 9:30 fall before it.
const QDateTime kNow(QDate(2026, 5, 4), QTime(10, 30));

// Reads the Messages table through its own Table instead of the windows' MessageStore, so it sees
// what is stored and not what a window holds. Each entry is "recipient:subject" and the list is
// sorted, so row order never matters; the two seeded rows give {"ANN:First", "ANN:Second"}.
QStringList subjects(Store &store)
{
    Table t(store, TableNames::Messages);
    t.open();
    QStringList list;
    for (t.first(); !t.eof(); t.next())
        list << t.asString(M::WhoTo) + ":" + t.asString(M::Subject);
    list.sort();
    return list;
}

} // namespace

// One PostgreSQL server serves the whole class. Each data row gets a database of its own on it, so
// a row that stops and restarts the server leaves no rows behind for the next one.
class TestMailOutage : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PrivatePgServer> m_server;
    // Pre-incremented before each use, so the first row's database is mail_1, the next mail_2, and
    // no two rows share one.
    int m_databases = 0;

private Q_SLOTS:
    // Formats are adjusted before the availability check. Without a server every test of the class
    // is skipped, and m_server is then never created.
    void initTestCase()
    {
        DisplayFormats::adjustOnce();
        if (!test::PrivatePgServer::available())
            QSKIP("no PostgreSQL server for the tests");
        m_server = std::make_unique<test::PrivatePgServer>();
    }

    // Each row name must match a branch in windowsSurviveAStoppedServer; any name the earlier
    // branches miss falls into the broadcast dialog's else branch.
    void windowsSurviveAStoppedServer_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w :
             {"mail dialog", "new-message list", "read screen", "browse", "send screen", "broadcast dialog"})
            QTest::newRow(w) << w;
    }
    void windowsSurviveAStoppedServer()
    {
        QFETCH(QString, window);
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        TempSettings settings;
        // A fresh database for this row on the shared server, named from the counter.
        auto store = m_server->createStore(Tables::shared(), QStringLiteral("mail_%1").arg(++m_databases));
        test::insertRows(*store, TableNames::Users,
                         {{{U::Who, "ANN"}, {U::IsOn, true}},
                          {{U::Who, "BOB"}, {U::IsOn, true}},
                          {{U::Who, "CAL"}, {U::IsOn, true}}});
        // Two unreceived messages from BOB to ANN. The time is chosen by the subject's first
        // letter, 9:00 for "First" and 9:30 for "Second", and MRecno takes the subject, so the two
        // keys differ.
        for (const char *subject : {"First", "Second"})
            test::insertRow(*store, TableNames::Messages,
                            {{M::Date, kNow.date()},
                             {M::Time, QTime(9, subject[0] == 'F' ? 0 : 30)},
                             {M::WhoFrom, "BOB"},
                             {M::WhoTo, "ANN"},
                             {M::Subject, subject},
                             {M::Note, "the budget"},
                             {M::Received, false},
                             {M::MRecno, subject}});
        // Snapshot taken before the outage. After the restart the store must hold exactly this,
        // which proves that no command run while the server was stopped wrote a row, whole or
        // partial.
        const QStringList before = subjects(*store);
        MessageStore msg(*store);
        msg.openAll();
        // Ten Yes answers, so that any question a window asks, such as the read screen's delete
        // question, goes on to touch the stopped store instead of stopping at the question.
        ScriptedPrompter prompter;
        for (int i = 0; i < 10; ++i)
            prompter.answer(true);
        // Whatever opens over the window while the server is away goes again.
        std::deque<test::ModalScript::Step> hide;
        for (int i = 0; i < 10; ++i)
            hide.push_back([](QWidget *w) {
                if (auto *d = qobject_cast<QDialog *>(w))
                    QTimer::singleShot(0, d, &QDialog::reject);
            });
        test::ModalScript script(hide);

        // Each branch below fills these three. shown() reloads or recounts before it reads, so
        // each call reflects the store as it is now, and QTRY can poll it until the store answers
        // again.
        std::unique_ptr<QDialog> dialog;
        std::function<void()> commands; // every command of the window
        std::function<QString()> shown; // what it shows of the store
        if (window == "mail dialog") {
            auto *d = new MailDialog(msg, {});
            dialog.reset(d);
            commands = [d] {
                d->recount();
                d->writeMessage();
                d->readNewMessages();
                d->browseMessages();
            };
            shown = [d] {
                d->recount();
                return d->findChild<QLabel *>("lblPending")->text();
            };
        } else if (window == "new-message list") {
            auto *d = new NewMessagesList(msg);
            dialog.reset(d);
            commands = [d] {
                d->reload();
                d->readSelected();
            };
            shown = [d] {
                d->reload();
                return d->findChild<QLabel *>("lblCount")->text();
            };
        } else if (window == "read screen") {
            // The message table is put on its first row before the reader is built, as the other
            // read-screen tests do.
            msg.tblMessage.first();
            auto *d = new MessageReader(msg, true);
            dialog.reset(d);
            commands = [d] {
                // Moves forward, then back past the start, so both directions and the first-row
                // edge run against the stopped store.
                d->navigate(1);
                d->navigate(-2);
                d->saveMessage();
                d->deleteMessage();
                d->reply();
                d->forward();
            };
            shown = [d] {
                // Moves forward two before reading the subject. With only two messages, the value
                // read does not depend on the row the commands left the reader on.
                d->navigate(2);
                return d->findChild<QLineEdit *>("edSubject")->text();
            };
        } else if (window == "browse") {
            auto *d = new MailBrowser(msg, {});
            dialog.reset(d);
            commands = [d] {
                d->reload();
                d->readMessage();
                d->deleteSelected();
                d->findMessage();
                d->findNext("budget", false, false);
                // Changing the recipient box counts as a command, because the browse screen
                // applies its filter as soon as the box changes.
                d->findChild<QComboBox *>("cbTo")->setCurrentText("<All>");
            };
            shown = [d] {
                d->reload();
                return d->findChild<QLabel *>("lblCount")->text();
            };
        } else if (window == "send screen") {
            // The composer works on a new row appended to tblMsgReply, so the row is appended
            // before the composer is built.
            msg.tblMsgReply.append();
            auto *d = new MessageComposer(msg);
            dialog.reset(d);
            auto *cbTo = d->findChild<QComboBox *>("cbTo");
            // BOB as recipient with CAL as a copy, so one send would store two messages. The later
            // subjects() check proves that neither was stored during the outage.
            cbTo->setCurrentIndex(cbTo->findData("BOB"));
            d->findChild<QLineEdit *>("edSubject")->setText("Lunch");
            d->findChild<QLineEdit *>("edCC")->setText("CAL;");
            d->findChild<QTextEdit *>("memNote")->setPlainText("At noon?");
            commands = [d] { d->send(); };
            // For the two send windows, what they show is whether they are open. The value is
            // "open" before the outage, and a send that succeeds after the restart closes the
            // window.
            shown = [d] { return d->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"); };
        } else {
            auto *d = new BroadcastDialog(*store, "ANN");
            dialog.reset(d);
            d->setTo("BOB;CAL;");
            d->editor()->setPlainText("Fire drill");
            commands = [d] { d->send(); };
            shown = [d] { return d->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"); };
        }
        dialog->show();
        // Taken while the server still runs; after the restart shown() must return this again.
        const QString truth = shown();

        m_server->stop();
        // Every command runs twice while the server is stopped. The second pass proves that an
        // outage already reported brings no second notice.
        commands();
        commands();
        // One notice for the outage, in the program's words.
        QCOMPARE(prompter.texts(Prompter::Kind::Error).count(StoreReachability::noticeText()), 1);
        // The shared reachability state must record the outage, not only the notice shown to the
        // user.
        QVERIFY(!StoreReachability::instance().reachable());

        m_server->start();
        // Back: the window shows what it showed, and its commands work.
        QTRY_COMPARE_WITH_TIMEOUT(shown(), truth, 15000);
        QCOMPARE(subjects(*store), before);
        // Only for the send windows does a working command show as a visible change, the window
        // closing. The prompter is cleared first, so notices from the outage do not count against
        // the send.
        if (window == "send screen" || window == "broadcast dialog") {
            prompter.clear();
            commands();
            QTRY_COMPARE_WITH_TIMEOUT(shown(), QString("closed"), 10000);
            QVERIFY(prompter.texts(Prompter::Kind::Error).isEmpty());
        }
        // Destroys the window before the store, message tables, prompter and script it uses leave
        // scope.
        dialog.reset();
    }
};

QTEST_MAIN(TestMailOutage)
#include "tst_mailoutage.moc"
