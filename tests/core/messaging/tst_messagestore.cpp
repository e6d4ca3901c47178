// The message store's rules on both engines: carbon copies, forwards, the
// pending-mail counters (also with two real processes sending at once), a
// send as one transaction when another workstation holds a recipient's
// record, and broadcasts (also to a recipient whose record is held).
#include "core/common/Clock.h"
#include "core/datastore/AliasConfig.h"
#include "core/messaging/Broadcasts.h"
#include "core/messaging/MessageStore.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "support/FixedWorld.h"
#include "support/TaskutilRun.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
namespace M = Fields::Messages;
namespace U = Fields::Users;

namespace {

// The moment that test::FixedWorld pins the clock to. Date and time stamps of composed messages
// are compared against it.
const QDateTime kNow(QDate(2026, 5, 4), QTime(10, 30, 0));

// Each user gets a full name made from its id and an IsOn flag. Pass on = false to add users
// marked as not on.
void addUsers(Store &store, const QStringList &ids, bool on = true)
{
    QList<test::Fields> rows;
    for (const QString &id : ids)
        rows << test::Fields{{U::Who, id}, {U::FullName, id + " Person"}, {U::IsOn, on}};
    test::insertRows(store, TableNames::Users, rows);
}

struct Copy {
    QString from, to, subject;
    bool received;
    QDate date;
    QTime time;
};

// Reads back every row of the Messages table as it is stored. A user who receives two copies
// appears twice.
QList<Copy> messages(Store &store)
{
    Table t(store, TableNames::Messages);
    t.open();
    QList<Copy> list;
    for (t.first(); !t.eof(); t.next())
        list << Copy{t.asString(M::WhoFrom),   t.asString(M::WhoTo), t.asString(M::Subject),
                     t.asBoolean(M::Received), t.asDate(M::Date),    t.asTime(M::Time)};
    return list;
}

// Sorted so that tests can compare against a fixed list however the engine orders rows. Duplicates
// are kept, so an extra copy still shows up.
QStringList recipients(Store &store)
{
    QStringList to;
    for (const Copy &c : messages(store))
        to << c.to;
    to.sort();
    return to;
}

int pendingNum(Store &store, const QString &user)
{
    Table users(store, TableNames::Users);
    users.open();
    // Returns -1 for an unknown user, so a missing row cannot pass as a count of zero.
    return users.findKey({user}) ? users.asInteger(U::PendingIOMailNum) : -1;
}

// Another workstation with a user's record in edit (its own delivery, the
// user list, a login stamp) until release() or the end.
struct HeldAtAnotherDesk {
    // Declared before users, so the table is destroyed before the store it was opened on.
    std::unique_ptr<Store> desk;
    std::unique_ptr<Table> users;
    HeldAtAnotherDesk(const test::TestStore &ts, const QString &user)
        : desk(ts.openAnother()), users(std::make_unique<Table>(*desk, TableNames::Users))
    {
        // These are the user and desk names that appear in the lock message Record locked by ZED
        // on DESK2. checked below.
        desk->setIdentity(QStringLiteral("ZED"), QStringLiteral("DESK2"));
        users->open();
        if (!users->findKey({user}))
            qFatal("no such user");
        // The edit holds the user's record at this second store until release() or destruction.
        users->edit();
    }
    void release() { users->cancel(); }
};

struct Counters {
    int num;
    QDate date;
};
// Returns {-1, null date} when the user has no row.
Counters counters(Store &store, const QString &user)
{
    Table users(store, TableNames::Users);
    users.open();
    if (!users.findKey({user}))
        return {-1, {}};
    return {users.asInteger(U::PendingIOMailNum), users.asDate(U::PendingIOMailDate)};
}

// Composes a message on the reply handle as the send screen does.
void compose(MessageStore &msg, const QString &to, const QString &subject, const QString &cc = QString())
{
    // Leaves the record in insert state and does not post it. The sender, date and time are filled
    // in by MessageStore, as newMessageRules checks, and the send calls post the record.
    Table &t = msg.tblMsgReply;
    t.append();
    t.setValue(M::WhoTo, to);
    t.setValue(M::Subject, subject);
    t.setValue(M::CC, cc);
    t.setValue(M::Note, QStringLiteral("Line one\nLine two"));
}

} // namespace

class TestMessageStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DisplayFormats::adjustOnce(); }

    void newMessageRules_data() { test::addEngineRows(); }
    void newMessageRules()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB"});
        MessageStore msg(ts.store());
        msg.openAll();
        compose(msg, "BOB", "Lunch");
        const Table &t = msg.tblMsgReply;
        // The sender and the stamps come from the world fixed above: user ANN at kNow.
        QCOMPARE(t.asString(M::WhoFrom), QStringLiteral("ANN"));
        QCOMPARE(t.asDate(M::Date), kNow.date());
        QCOMPARE(t.asTime(M::Time), kNow.time());
        QVERIFY(!t.asBoolean(M::Received) && !t.asBoolean(M::Responded) && !t.asBoolean(M::Private));
        const QString key = t.asString(M::MRecno);
        // The test fixes the first twelve characters of the key under the fixed clock and limits
        // its length to 13 to 20.
        QVERIFY2(key.startsWith(QLatin1String("260504375000")) && key.size() > 12 && key.size() <= 20, qPrintable(key));
        msg.sendWithCopies(msg.tblMsgReply);
        QCOMPARE(recipients(ts.store()), QStringList{"BOB"});
        QCOMPARE(pendingNum(ts.store(), "BOB"), 1);
        QCOMPARE(msg.computeNumberOfMessages("BOB"), 1);
        // Counting is by the exact user id, so a prefix of BOB counts nothing.
        QCOMPARE(msg.computeNumberOfMessages("BO"), 0);
    }

    void carbonCopies_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QStringList>("expected");
        for (const QString &e : test::engines()) {
            // Sending To BOB with Everybody as the CC gives each known user one row, the sender
            // ANN included. BOB does not get a second copy.
            QTest::addRow("%s: Everybody reaches each user once, the sender too", qPrintable(e))
                << e << "BOB"
                << "Everybody" << QStringList{"ANN", "BOB", "CAL"};
            QTest::addRow("%s: a list naming the recipient gives no second copy", qPrintable(e))
                << e << "BOB"
                << "BOB;CAL;" << QStringList{"BOB", "CAL"};
            QTest::addRow("%s: a user named twice gets one copy", qPrintable(e))
                << e << "BOB"
                << "CAL;CAL;" << QStringList{"BOB", "CAL"};
            // A recipient with no user row still gets its message row. Only the three known users'
            // counters are checked, and each of theirs stays 0.
            QTest::addRow("%s: an unknown recipient still gets the record", qPrintable(e)) << e << "ZED"
                                                                                           << "" << QStringList{"ZED"};
        }
    }
    void carbonCopies()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QStringList, expected);
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB", "CAL"});
        MessageStore msg(ts.store());
        msg.openAll();
        compose(msg, to, "Plans", cc);
        msg.sendWithCopies(msg.tblMsgReply);
        QCOMPARE(recipients(ts.store()), expected);
        for (const QString &who : QStringList{"ANN", "BOB", "CAL"})
            QCOMPARE(pendingNum(ts.store(), who), int(expected.count(who)));
        for (const Copy &c : messages(ts.store())) {
            QCOMPARE(c.from, QStringLiteral("ANN"));
            QCOMPARE(c.subject, QStringLiteral("Plans"));
        }
    }

    void forwardSubject_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("forwarded");
        // FWD: is prefixed only when the subject does not already carry the upper-case prefix,
        // even one that follows RE:. The match is case-sensitive, so fwd: still gets a new prefix.
        QTest::newRow("plain") << "Plans"
                               << "FWD: Plans";
        QTest::newRow("already forwarded") << "FWD: Plans"
                                           << "FWD: Plans";
        QTest::newRow("FWD: after a reply prefix") << "RE: FWD: Plans"
                                                   << "RE: FWD: Plans";
        QTest::newRow("lower case is no prefix") << "fwd: Plans"
                                                 << "FWD: fwd: Plans";
    }
    void forwardSubject()
    {
        QFETCH(QString, subject);
        QTEST(dv::forwardSubject(subject), "forwarded");
    }

    void replyTexts()
    {
        QCOMPARE(replySubject("Plans"), QStringLiteral("RE: Plans"));
        QCOMPARE(replySubject("RE: Plans"), QStringLiteral("RE: Plans"));
        QCOMPARE(replySubject("FWD: RE: Plans"), QStringLiteral("FWD: RE: Plans"));
        // A line gets the sender's prefix ANN> unless it already reads as quoted, as BOB>old and
        // > older do. A > later in the line does not count as a quote mark.
        QCOMPARE(quoteNote("Hello\nBOB>old\n  > older\nlong line with > later", "ANN"),
                 QStringLiteral("ANN>Hello\nBOB>old\n  > older\nANN>long line with > later"));
    }

    void forwardKeepsStampsAndSavedState_data() { test::addEngineRows(); }
    void forwardKeepsStampsAndSavedState()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(kNow, QStringLiteral("BOB"));
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB", "CAL"});
        // The original message: received by BOB, with its own date, time and key K1.
        test::insertRow(ts.store(), TableNames::Messages,
                        {{M::Date, QDate(2026, 4, 1)},
                         {M::Time, QTime(8, 15)},
                         {M::WhoFrom, "ANN"},
                         {M::WhoTo, "BOB"},
                         {M::Subject, "RE: FWD: Budget"},
                         {M::Note, "Numbers"},
                         {M::Received, true},
                         {M::DateReceived, QDate(2026, 4, 2)},
                         {M::TimeReceived, QTime(9, 0)},
                         {M::MRecno, "K1"}});
        MessageStore msg(ts.store());
        msg.openAll();
        QVERIFY(!msg.tblMessage.eof());
        // Forwarding keeps the subject as it is, with no FWD: added, and keeps the original send
        // and receive stamps. Only the sender changes, to the current user BOB, and the row gets a
        // new key.
        msg.forward(msg.tblMessage, "CAL;");
        Table t(ts.store(), TableNames::Messages);
        t.open();
        bool found = false;
        for (t.first(); !t.eof(); t.next()) {
            if (t.asString(M::WhoTo) != QLatin1String("CAL"))
                continue;
            found = true;
            QCOMPARE(t.asString(M::WhoFrom), QStringLiteral("BOB"));
            QCOMPARE(t.asString(M::Subject), QStringLiteral("RE: FWD: Budget"));
            QCOMPARE(t.asDate(M::Date), QDate(2026, 4, 1));
            QCOMPARE(t.asTime(M::Time), QTime(8, 15));
            QVERIFY(t.asBoolean(M::Received));
            QCOMPARE(t.asDate(M::DateReceived), QDate(2026, 4, 2));
            QCOMPARE(t.asString(M::Note), QStringLiteral("Numbers"));
            QVERIFY(t.asString(M::MRecno) != QLatin1String("K1"));
        }
        QVERIFY(found);
        // Arrived saved: nothing pending for CAL.
        QCOMPARE(pendingNum(ts.store(), "CAL"), 0);
    }

    void counterResets_data() { test::addEngineRows(); }
    void counterResets()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB"});
        MessageStore msg(ts.store());
        msg.openAll();
        msg.recordNewMailForUser("BOB", QDate(2026, 5, 1), QTime(9, 0));
        // A second delivery does not move the date back or forward; it keeps the first delivery's
        // date.
        msg.recordNewMailForUser("BOB", QDate(2026, 5, 3), QTime(9, 0));
        Table users(ts.store(), TableNames::Users);
        users.open();
        QVERIFY(users.findKey({"BOB"}));
        // The first delivery since the reset wins.
        QCOMPARE(users.asDate(U::PendingIOMailDate), QDate(2026, 5, 1));
        // A reset clears both the date and the count. The refresh is needed for the other handle
        // to see the change.
        msg.resetPendingMail("BOB");
        users.refresh();
        QVERIFY(users.findKey({"BOB"}));
        QVERIFY(users.isNull(U::PendingIOMailDate));
        QCOMPARE(users.asInteger(U::PendingIOMailNum), 0);
        msg.recordNewMailForUser("BOB", QDate(2026, 5, 4), QTime(10, 0));
        // Clears only the date, after a delivery has set it again.
        msg.clearPendingMailDate("BOB");
        users.refresh();
        QVERIFY(users.findKey({"BOB"}));
        QVERIFY(users.isNull(U::PendingIOMailDate));
        // A missing user: nothing happens, nothing is thrown.
        msg.recordNewMailForUser("ZED", QDate(2026, 5, 4), QTime(10, 0));
    }

    // Two taskutil processes send to the same user at once; a third
    // workstation (this test) delivers in between. The count is right
    // after the last delivery.
    void countersAfterInterleavedProcesses_data() { test::addEngineRows(); }
    void countersAfterInterleavedProcesses()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        // The test runs the built taskutil program, so it needs the folder where it was built.
        if (qEnvironmentVariableIsEmpty("DV_BIN_DIR"))
            QSKIP("DV_BIN_DIR names the folder of the built programs (CTest sets it)");
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB", "CAL"});
        QTemporaryDir dir;
        const QByteArray oldConfig = qgetenv("DAYVAULT_ENGINE_CONFIG");
        // setAlias writes to the file named by this variable, so pointing it at the temporary dir
        // keeps the alias out of any real config. The old value is put back right after, and the
        // child processes get the path through their own environment.
        qputenv("DAYVAULT_ENGINE_CONFIG", dir.filePath("engine.ini").toUtf8());
        AliasSettings alias = ts.settings();
        alias.name = QStringLiteral("MAILTEST");
        AliasConfig::setAlias(alias);
        qputenv("DAYVAULT_ENGINE_CONFIG", oldConfig);

        // Each of the two processes sends kEach messages to BOB, and this process sends one more,
        // so 2 * 6 + 1 = 13 are expected.
        constexpr int kEach = 6;
        auto start = [&](const QString &from) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("DAYVAULT_ENGINE_CONFIG", dir.filePath("engine.ini"));
            p->setProcessEnvironment(env);
            // One shell loop per workstation: kEach messages in a row.
            const QString script =
                QStringLiteral("for i in $(seq %1); do \"$0\" --alias MAILTEST mail send %2 BOB \"Note $i\" --note "
                               "\"from %2 $i\" || exit 1; done")
                    .arg(kEach)
                    .arg(from);
            p->start(QStringLiteral("sh"),
                     {QStringLiteral("-c"), script, QDir(qEnvironmentVariable("DV_BIN_DIR")).filePath("taskutil")});
            return p;
        };
        auto a = start("ANN");
        auto c = start("CAL");
        {
            // Sends as BOB at the real time while the two processes run.
            test::FixedWorld world(QDateTime::currentDateTime(), QStringLiteral("BOB"));
            MessageStore msg(ts.store());
            msg.openAll();
            compose(msg, "BOB", "Own note");
            // BOB's record may be held by one of the processes for a moment.
            msg.sendWithCopiesWaiting(msg.tblMsgReply);
        }
        for (auto *p : {a.get(), c.get()}) {
            // Allows up to two minutes for all twelve sends of the two processes to finish.
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        MessageStore msg(ts.store());
        // Both the recounted messages and the stored counter must reach 13. A lost update under
        // concurrency would leave the counter short.
        QCOMPARE(msg.computeNumberOfMessages("BOB"), 2 * kEach + 1);
        QCOMPARE(pendingNum(ts.store(), "BOB"), 2 * kEach + 1);
    }

    // The verbs an administrator or a script uses: their lines and their refusals.
    void taskutilVerbs()
    {
        if (qEnvironmentVariableIsEmpty("DV_BIN_DIR"))
            QSKIP("DV_BIN_DIR names the folder of the built programs (CTest sets it)");
        // These command lines are checked against the sqlite engine only.
        test::TestStore ts(QStringLiteral("sqlite"));
        addUsers(ts.store(), {"ANN", "BOB"});
        QTemporaryDir dir;
        const QByteArray oldConfig = qgetenv("DAYVAULT_ENGINE_CONFIG");
        qputenv("DAYVAULT_ENGINE_CONFIG", dir.filePath("engine.ini").toUtf8());
        AliasSettings alias = ts.settings();
        alias.name = QStringLiteral("PLANDEX");
        AliasConfig::setAlias(alias);
        qputenv("DAYVAULT_ENGINE_CONFIG", oldConfig);
        auto run = [&](const QStringList &args, const QByteArray &input = QByteArray()) {
            return test::runTaskutil(args, dir.filePath("engine.ini"), QString(), input);
        };
        test::TaskutilResult r =
            run({"mail", "send", "ann", "bob", "Stdin note", "--cc", "Everybody"}, "From a pipe\n");
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(QRegularExpression("^sent\\tANN\\tBOB\\t\\d{4}-\\d\\d-\\d\\d\\t\\d\\d:\\d\\d:\\d\\d\\n$")
                     .match(r.out)
                     .hasMatch(),
                 qPrintable(r.out));
        r = run({"mail", "list", "ANN"});
        // The Everybody CC gave ANN a copy of her own message, which is listed as new.
        QVERIFY2(r.out.endsWith("\tANN\tANN\tnew\tStdin note\n"), qPrintable(r.out));
        r = run({"mail", "pending", "BOB"});
        // The pending line shows the user, the count, the date and time of the first pending
        // delivery, and a final 1.
        QVERIFY2(QRegularExpression("^BOB\\t1\\t\\d{4}-\\d\\d-\\d\\d\\t\\d\\d:\\d\\d:\\d\\d\\t1\\n$")
                     .match(r.out)
                     .hasMatch(),
                 qPrintable(r.out));
        r = run({"mail", "send", "ZZ", "BOB", "Hi", "--note", "x"});
        // An unknown sender fails with exit code 1 and one line on standard error.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QString("taskutil: User ZZ is unknown\n"));
        // A note of blanks alone counts as empty and is refused.
        r = run({"mail", "send", "ANN", "BOB", "Hi", "--note", "  "});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QString("taskutil: Cannot send a message with a blank note.\n"));
        r = run({"broadcast", "ANN", "Everybody", "Coffee"});
        QCOMPARE(r.exitCode, 0);
        // The sender ANN is left out of Everybody, so only BOB is reached.
        QCOMPARE(r.out, QString("User \"BOB\" OK\n1 messages sent, 0 could not be sent\n"));
        r = run({"broadcast", "ANN", "Everybody"});
        // A missing argument is a usage error and gives exit code 2, not 1.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, QString("taskutil: broadcast takes FROM, TO and TEXT (see taskutil broadcast --help)\n"));
    }

    // A send with its copies and the recipients' counters is one
    // transaction: while a recipient's record is held at another desk
    // nothing at all is delivered (no message, no copy, no counter), the
    // composed record stays for another Send, and that Send delivers each
    // message exactly once.
    void sendIsAllOrNothing_data() { test::addEngineRows(); }
    void sendIsAllOrNothing()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB", "CAL"});
        MessageStore msg(ts.store());
        msg.openAll();
        compose(msg, "BOB", "Plans", "CAL;");
        // Holds CAL's record after the message is composed and before the send.
        HeldAtAnotherDesk cal(ts, "CAL");
        try {
            msg.sendWithCopies(msg.tblMsgReply);
            QFAIL("sent while a recipient's record was held");
        } catch (const EngineError &e) {
            QCOMPARE(e.code(), EngineErrorCode::Locked);
            // The error names the held recipient and carries the lock message built from the other
            // desk's identity.
            QCOMPARE(e.message(), heldRecipientText("CAL", "Record locked by ZED on DESK2."));
        }
        // Nothing is delivered: no row, no copy, and no counter or date for BOB, whose record was
        // free.
        QVERIFY(messages(ts.store()).isEmpty());
        QCOMPARE(counters(ts.store(), "BOB").num, 0);
        QVERIFY(counters(ts.store(), "BOB").date.isNull());
        // The composed record is still in insert state with its subject, so the same Send can be
        // repeated.
        QCOMPARE(msg.tblMsgReply.state(), Table::State::Insert);
        QCOMPARE(msg.tblMsgReply.asString(M::Subject), QStringLiteral("Plans"));

        cal.release();
        // The retried send delivers BOB and CAL one row each and sets their counters and dates.
        msg.sendWithCopies(msg.tblMsgReply);
        QCOMPARE(recipients(ts.store()), (QStringList{"BOB", "CAL"}));
        QCOMPARE(counters(ts.store(), "BOB").num, 1);
        QCOMPARE(counters(ts.store(), "CAL").num, 1);
        QCOMPARE(counters(ts.store(), "CAL").date, kNow.date());
        QVERIFY(msg.tblMsgReply.state() == Table::State::Browse);
    }

    // The message and its copies carry the moment of sending, not the moment
    // the record was composed (the send screen opened).
    void sendStampsTheMomentOfSending_data() { test::addEngineRows(); }
    void sendStampsTheMomentOfSending()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB", "CAL"});
        MessageStore msg(ts.store());
        msg.openAll();
        compose(msg, "BOB", "Plans", "CAL;");
        const QDateTime sentAt(kNow.date(), QTime(10, 47, 12));
        // The clock moves to 10:47:12.345 after composing. The send returns and stamps 10:47:12,
        // so milliseconds are dropped and the moment of sending is used, not kNow.
        Clock::setFixed(sentAt.addMSecs(345));
        QCOMPARE(msg.sendWithCopies(msg.tblMsgReply), sentAt);
        const QList<Copy> sent = messages(ts.store());
        // One row for BOB and one for the CC CAL, each with the same stamp.
        QCOMPARE(sent.size(), 2);
        for (const Copy &c : sent) {
            QCOMPARE(c.date, sentAt.date());
            QCOMPARE(c.time, sentAt.time());
        }
        Table users(ts.store(), TableNames::Users);
        users.open();
        QVERIFY(users.findKey({"CAL"}));
        QCOMPARE(users.asTime(U::PendingIOMailTime), sentAt.time());
    }

    // The counters of a save or of opening the list never wait for a user's
    // record that another desk holds: the call returns at once and the
    // counters are written from the event loop as soon as it is free.
    void countersNeverWaitForAHeldRecord_data() { test::addEngineRows(); }
    void countersNeverWaitForAHeldRecord()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB"});
        MessageStore msg(ts.store());
        msg.openAll();
        // Gives BOB a pending date so the reset below has something to clear.
        msg.recordNewMailForUser("BOB", kNow.date(), QTime(9, 0));
        QCOMPARE(counters(ts.store(), "BOB").date, kNow.date());
        HeldAtAnotherDesk bob(ts, "BOB");
        // Returns at once while BOB's record is held, and the stored date is unchanged for now.
        msg.resetPendingMail("BOB");
        QCOMPARE(counters(ts.store(), "BOB").date, kNow.date()); // not yet
        bob.release();
        // QTRY_VERIFY_WITH_TIMEOUT runs the event loop for up to 5000 ms, which lets the deferred
        // write happen once the record is free.
        QTRY_VERIFY_WITH_TIMEOUT(counters(ts.store(), "BOB").date.isNull(), 5000);
    }

    // A broadcast recipient whose record another desk holds is tried again
    // (by the caller, between its own events) and gets it once the record is
    // free; one held to the end is reported as not reached, not skipped.
    void broadcastToAHeldRecipient_data() { test::addEngineRows(); }
    void broadcastToAHeldRecipient()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB", "CAL"});
        Table users(ts.store(), TableNames::Users);
        users.open();
        {
            HeldAtAnotherDesk bob(ts, "BOB");
            // start() delivers to every reachable user and keeps held ones for retryHeld(). A
            // retry while the record is still held leaves it held.
            Broadcasts::Run run(users, "ANN", "Everybody", "Lunch");
            run.start();
            QVERIFY(run.anyHeld());
            run.retryHeld();
            QVERIFY(run.anyHeld());
            bob.release();
            run.retryHeld();
            QVERIFY(!run.anyHeld());
            const Broadcasts::SendResult r = run.result();
            // The summary has one line per recipient and still lists BOB first, even though BOB
            // was reached on the retry.
            QCOMPARE(r.summary, (QStringList{"User \"BOB\" OK", "User \"CAL\" OK"}));
            QCOMPARE(r.sent, 2);
            QVERIFY(r.notReached.isEmpty());
        }
        // Read, so that a new one may come.
        for (const char *who : {"BOB", "CAL"})
            Broadcasts::take(users, who);
        HeldAtAnotherDesk cal(ts, "CAL");
        // send() makes a single pass with no retry. Held CAL is counted as failed and listed in
        // notReached.
        const Broadcasts::SendResult r = Broadcasts::send(users, "ANN", "Everybody", "Fire drill");
        QCOMPARE(r.sent, 1);
        QCOMPARE(r.failed, 1);
        QCOMPARE(r.summary,
                 (QStringList{"User \"BOB\" OK", "Could not send to \"CAL\": Record locked by ZED on DESK2."}));
        QCOMPARE(r.notReached, QStringList{"CAL"});
        cal.release();
        QCOMPARE(Broadcasts::check(users, "BOB"), Broadcasts::Waiting::FromOther);
        // CAL receives nothing after release, because send() does not try again.
        QCOMPARE(Broadcasts::check(users, "CAL"), Broadcasts::Waiting::None);
    }

    // taskutil broadcast: a recipient held at another desk to the end is
    // listed on standard error and the command fails.
    void taskutilBroadcastNotReached_data() { test::addEngineRows(); }
    void taskutilBroadcastNotReached()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        if (qEnvironmentVariableIsEmpty("DV_BIN_DIR"))
            QSKIP("DV_BIN_DIR names the folder of the built programs (CTest sets it)");
        test::TestStore ts(engine);
        addUsers(ts.store(), {"ANN", "BOB", "CAL"});
        QTemporaryDir dir;
        const QByteArray oldConfig = qgetenv("DAYVAULT_ENGINE_CONFIG");
        qputenv("DAYVAULT_ENGINE_CONFIG", dir.filePath("engine.ini").toUtf8());
        AliasSettings alias = ts.settings();
        alias.name = QStringLiteral("PLANDEX");
        AliasConfig::setAlias(alias);
        qputenv("DAYVAULT_ENGINE_CONFIG", oldConfig);
        HeldAtAnotherDesk bob(ts, "BOB");
        const test::TaskutilResult r =
            test::runTaskutil({"broadcast", "ANN", "Everybody", "Coffee"}, dir.filePath("engine.ini"));
        QCOMPARE(r.exitCode, 1);
        // Standard output has the per-user lines and the totals. Exit code 1 and the not-reached
        // line on standard error mark the failure.
        QCOMPARE(r.out, QString("Could not send to \"BOB\": Record locked by ZED on DESK2.\nUser \"CAL\" OK\n"
                                "1 messages sent, 1 could not be sent\n"));
        QCOMPARE(r.err, QString("taskutil: not reached: BOB\n"));
    }

    void broadcastSend_data() { test::addEngineRows(); }
    void broadcastSend()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(kNow, QStringLiteral("ANN"));
        test::TestStore ts(engine);
        // ANN sends and has a sound set. CAL is not on. DAN has an unread broadcast from CAL today
        // at 09:05. EVE has one from yesterday.
        test::insertRows(ts.store(), TableNames::Users,
                         {{{U::Who, "ANN"}, {U::IsOn, true}, {U::BroadcastMySound, "/sounds/ding.wav"}},
                          {{U::Who, "BOB"}, {U::IsOn, true}},
                          {{U::Who, "CAL"}, {U::IsOn, false}},
                          {{U::Who, "DAN"},
                           {U::IsOn, true},
                           {U::BroadcastMsg, "CAL"},
                           {U::BroadcastDate, kNow.date()},
                           {U::BroadcastTime, QTime(9, 5)},
                           {U::Message, "earlier"}},
                          {{U::Who, "EVE"},
                           {U::IsOn, true},
                           {U::BroadcastMsg, "CAL"},
                           {U::BroadcastDate, kNow.date().addDays(-1)},
                           {U::Message, "yesterday's"}}});
        Table users(ts.store(), TableNames::Users);
        users.open();
        const Broadcasts::SendResult r = Broadcasts::send(users, "ANN", "Everybody", "<b>Fire drill</b>");
        QCOMPARE(r.sent, 2);
        // Two are sent, to BOB and to EVE, whose message from yesterday does not block her. CAL
        // (not on) and DAN (unread message today) fail. The sender ANN is not a recipient.
        QCOMPARE(r.failed, 2);
        QCOMPARE(r.summary,
                 (QStringList{"User \"BOB\" OK", "User \"CAL\" is not currently on",
                              "Could not send to \"DAN\" due to a pending unread message from \"CAL\" at 09:05",
                              "User \"EVE\" OK"}));
        // The handle is left on the sender's row, which got no broadcast.
        QCOMPARE(users.asString(U::Who), QStringLiteral("ANN"));
        QVERIFY(users.asString(U::BroadcastMsg).isEmpty());
        QVERIFY(users.findKey({"DAN"}));
        // DAN's unread message is kept, not overwritten.
        QCOMPARE(users.asString(U::Message), QStringLiteral("earlier"));
        QVERIFY(users.findKey({"BOB"}));
        // BOB's row carries the sender's own sound file.
        QCOMPARE(users.asString(U::BroadcastSound), QStringLiteral("/sounds/ding.wav"));

        // At BOB's workstation.
        QCOMPARE(Broadcasts::check(users, "BOB"), Broadcasts::Waiting::FromOther);
        const Broadcasts::Received got = Broadcasts::take(users, "BOB");
        QCOMPARE(got.sender, QStringLiteral("ANN"));
        QCOMPARE(got.text, QStringLiteral("<b>Fire drill</b>"));
        // The sending time is the fixed clock's 10:30, and check() reports nothing waiting once
        // the broadcast is taken.
        QCOMPARE(got.sentAt, QTime(10, 30));
        QCOMPARE(Broadcasts::check(users, "BOB"), Broadcasts::Waiting::None);
        // Only to the listed users; one sent to the own record is cleared unseen.
        QCOMPARE(Broadcasts::send(users, "BOB", "ANN;", "Done").summary, QStringList{"User \"ANN\" OK"});
        test::insertRow(ts.store(), TableNames::Users,
                        {{U::Who, "FAY"}, {U::BroadcastMsg, "FAY"}, {U::BroadcastDate, kNow.date()}});
        // A broadcast whose sender is the user's own id is reported as Own once and then cleared.
        QCOMPARE(Broadcasts::check(users, "FAY"), Broadcasts::Waiting::Own);
        QCOMPARE(Broadcasts::check(users, "FAY"), Broadcasts::Waiting::None);
    }

    void soundFiles()
    {
        QTemporaryDir dir;
        QFile wav(dir.filePath("ok.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        // A RIFF WAVE header followed by zeros. This is accepted as playable.
        wav.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(40, '\0'));
        wav.close();
        QFile text(dir.filePath("script.wav"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Plain text with a .wav name is rejected, so the check goes by content, not by extension.
        text.write("#!/bin/sh\nrm -rf ~\n");
        text.close();
        QVERIFY(Broadcasts::isPlayableSoundFile(wav.fileName()));
        QVERIFY(!Broadcasts::isPlayableSoundFile(text.fileName()));
        QVERIFY(!Broadcasts::isPlayableSoundFile(dir.path()));
        // A directory, a device, a missing file and a blank name are all rejected.
        QVERIFY(!Broadcasts::isPlayableSoundFile("/dev/zero"));
        QVERIFY(!Broadcasts::isPlayableSoundFile(dir.filePath("missing.wav")));
        QVERIFY(!Broadcasts::isPlayableSoundFile("  "));
        const QString fifo = dir.filePath("fifo.wav");
        // QProcess::execute returns mkfifo's exit code, so 0 means the FIFO was made.
        QCOMPARE(QProcess::execute("mkfifo", {fifo}), 0);
        // With no writer, opening a FIFO for reading would block, so the check must reject it
        // without waiting.
        QVERIFY(!Broadcasts::isPlayableSoundFile(fifo)); // and returns at once
    }
};

QTEST_GUILESS_MAIN(TestMessageStore)
#include "tst_messagestore.moc"
