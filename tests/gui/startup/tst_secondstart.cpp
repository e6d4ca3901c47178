/*
 * Starts the built program as real child processes in a private temporary root, with its runtime
 * folder, configuration folder and engine configuration moved there through environment variables.
 * initTestCase copies the program into that root and points its network folder there. It also
 * creates the "PLANDEX" store holding user CD, with no password, and saves CD as the last user, so
 * a "/p" start logs CD in without asking anything. The tests check the login state through the
 * store's IsOn flag and watch the runtime folder and the program's standard error.
 */
#include "UserFixture.h"

#include "core/datastore/AliasConfig.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/NetDirIni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

// Two real copies of the program on one workstation: the second start ends
// at once and brings the first to the front.
class TestSecondStart : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    QString path(const QString &rel) const { return m_root.filePath(rel); }

    // Every child gets this environment, so the runtime marker, settings and engine configuration
    // all land in the temporary root; the offscreen platform lets the program run without a
    // display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("DAYVAULT_ENGINE_CONFIG"), path(QStringLiteral("engine.ini")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Clears CD's on flag directly in the store, without going through a logout.
    void setLoggedOut(const QString &who)
    {
        auto store = openOfficeStore(QStringLiteral("PLANDEX"));
        Table t(*store, TableNames::Users);
        t.open();
        QVERIFY(t.findKey({who}));
        t.edit();
        t.setValue(Fields::Users::IsOn, false);
        QVERIFY(t.post());
    }

    bool loggedIn(const QString &who)
    {
        auto store = openOfficeStore(QStringLiteral("PLANDEX"));
        Table t(*store, QStringLiteral("taskuser"));
        t.open();
        return t.findKey({who}) && t.asBoolean(QStringLiteral("IsOn"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the program folder, the whole case is skipped rather than failed.
        const QString binDir = qEnvironmentVariable("DV_BIN_DIR");
        if (binDir.isEmpty())
            QSKIP("DV_BIN_DIR names the folder of the built programs (CTest sets it)");
        // A program folder of our own, so NETDIR.INI and Priv stay out of the build.
        QVERIFY(QDir().mkpath(path(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(binDir + QStringLiteral("/plandex"), path(QStringLiteral("bin/plandex"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("run"))));
        // Owner-only permissions, as required for an XDG runtime folder; Qt warns when this folder
        // has looser permissions.
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(NetDirIni::writeNetDir(path(QStringLiteral("bin")), path(QStringLiteral("net"))));

        // Set in this process too, so the alias and store created below use the same engine
        // configuration the children read.
        qputenv("DAYVAULT_ENGINE_CONFIG", path(QStringLiteral("engine.ini")).toLocal8Bit());
        QDir().mkpath(path(QStringLiteral("data")));
        AliasSettings a;
        a.name = QStringLiteral("PLANDEX");
        a.path = path(QStringLiteral("data"));
        AliasConfig::setAlias(a);
        createOfficeStore(a);
        auto store = openOfficeStore(a);
        addUsers(*store, {{QStringLiteral("CD"), QStringLiteral("Carl Dahl"), QString()}});

        // This settings file lies under the configuration folder the children are given, so they
        // find CD as the last user.
        SettingsStore settings(path(QStringLiteral("config/Brennick Corporation/Dayvault Pro.ini")));
        settings.saveLastUser(QStringLiteral("CD"));
    }

    void secondStartRaisesTheFirst()
    {
        QProcess first;
        first.setProcessEnvironment(environment());
        first.start(path(QStringLiteral("bin/plandex")), {QStringLiteral("/p")});
        QVERIFY(first.waitForStarted());
        // Logged in (by "/p") and running its event loop.
        QTRY_VERIFY_WITH_TIMEOUT(loggedIn(QStringLiteral("CD")), 60000);
        // While the first copy runs, its marker file sits in the redirected runtime folder.
        QVERIFY(QFile::exists(path(QStringLiteral("run/Dayvault Professional"))));

        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(path(QStringLiteral("bin/plandex")), {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // The second start must end on its own and cleanly, with exit code 0.
        QCOMPARE(second.exitCode(), 0);

        QByteArray log;
        // The first copy's standard error is collected across polls, because each read returns
        // only the bytes not yet read.
        QTRY_VERIFY_WITH_TIMEOUT((log += first.readAllStandardError()).contains("another start: coming to the front"),
                                 20000);
        QCOMPARE(first.state(), QProcess::Running);
        // The first copy is still running and would not end by itself, so it is killed. This
        // leaves CD marked on.
        first.kill();
        first.waitForFinished();
    }

    // A termination signal (a session ending, a shutdown) ends the program
    // through its close sequence: the user is logged out, so the next start
    // asks no "already on" question.
    void terminationSignalLogsOut()
    {
        // The previous test killed its copy without a logout, so CD would otherwise still be on
        // and the "/p" start would stop at the "already on" question.
        setLoggedOut(QStringLiteral("CD"));
        QProcess running;
        running.setProcessEnvironment(environment());
        running.start(path(QStringLiteral("bin/plandex")), {QStringLiteral("/p")});
        QVERIFY(running.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(loggedIn(QStringLiteral("CD")), 60000);
        // The window is up and listens for the signal.
        QByteArray log;
        // The signal is sent only after the program reports that it handles termination signals,
        // otherwise it could arrive too early.
        QTRY_VERIFY_WITH_TIMEOUT((log += running.readAllStandardError()).contains("termination signals close"), 20000);

        running.terminate(); // SIGTERM
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.exitCode(), 0);
        // The close sequence ran: CD is logged out and the runtime marker is removed.
        QVERIFY(!loggedIn(QStringLiteral("CD")));
        QVERIFY(!QFile::exists(path(QStringLiteral("run/Dayvault Professional"))));
    }
};

QTEST_MAIN(TestSecondStart)
#include "tst_secondstart.moc"
