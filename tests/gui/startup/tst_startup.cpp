/*
 * Drives Startup against a throwaway office. Each test gets a bin folder with a netdir setting, a
 * data folder under alias PLANDEX holding a store, and users AB, CD and EF. environment() swaps
 * program launching and main-window creation for lambdas that only record into m_started and
 * m_mainWindows. The failure rows break one piece each and compare what the scripted prompter
 * collected. The other tests follow a successful start, the splash rule and the supervisor rule.
 */
#include "UserFixture.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/startup/NetDirIni.h"
#include "gui/options/OptionsDialog.h"
#include "gui/startup/SplashScreen.h"
#include "gui/startup/Startup.h"
#include "support/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

// Compared word for word with the prompter texts; the two netdir rows both expect it.
const QString kNetDirQuestion = QStringLiteral(
    "The shared network control directory has not been initialized.  Do you wish to run the NETDIR command now?");
// Expected for a data folder whose store file is not a database. The server row checks that its
// error is not this text.
const QString kBusy = QStringLiteral(
    "Could not open Dayvault Pro ... directory busy.  Delete the p*.lck and p*.net files and try again.");

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // Temporary settings store handed to Startup through env.settings, so saved last users and
    // splash days stay inside the test.
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Each program path Startup asks to launch, and the number of main windows it asked for; init
    // resets both.
    QStringList m_started;
    int m_mainWindows = 0;

    QString path(const QString &rel) const { return m_root->filePath(rel); }
    QString bin() const { return path(QStringLiteral("bin")); }
    QString data() const { return path(QStringLiteral("data")); }

    // The fifth field in each user entry is the supervisor right: the supervisor test expects CD,
    // entered with true, to be supervisor under chief, and EF, entered with false, not. AB has the
    // password tiger; CD and EF have none.
    void makeOffice()
    {
        QDir().mkpath(bin());
        QDir().mkpath(data());
        QVERIFY(NetDirIni::writeNetDir(bin(), path(QStringLiteral("net"))));
        AliasSettings a;
        a.name = QStringLiteral("PLANDEX");
        a.path = data();
        AliasConfig::setAlias(a);
        createOfficeStore(a);
        auto store = openOfficeStore(a);
        addUsers(*store, {{QStringLiteral("AB"), QStringLiteral("Anna Berg"), QStringLiteral("tiger"), false, true},
                          {QStringLiteral("CD"), QStringLiteral("Carl Dahl"), QString(), false, true},
                          {QStringLiteral("EF"), QStringLiteral("Eva Fink"), QString()}});
    }

    // programName becomes the file name inside bin; the supervisor rows pass chief instead of the
    // default.
    Startup::Environment environment(const QStringList &args = {},
                                     const QString &programName = QStringLiteral("plandex"))
    {
        Startup::Environment env;
        env.programFolder = bin();
        env.programFile = QDir(bin()).filePath(programName);
        env.arguments = args;
        // The private folder expected below is bin/Priv/DESK7OFF, the first eight characters of
        // this name.
        env.machineName = QStringLiteral("DESK7OFFICE2");
        env.settings = &m_settings->store();
        // Returning true tells Startup the launch worked; the path is recorded so failures can
        // check that netdir, and only netdir, was started.
        env.startProgram = [this](const QString &program) {
            m_started << program;
            return true;
        };
        // Hands back a plain widget, so the count is the only trace of main-window creation.
        env.createMainWindow = [this](AppContext &) -> std::unique_ptr<QWidget> {
            ++m_mainWindows;
            return std::make_unique<QWidget>();
        };
        return env;
    }

    // Opens its own store through the alias, so it still works after Startup has been destroyed.
    // An unknown user gives false.
    bool userIsOn(const QString &who)
    {
        auto store = openOfficeStore(QStringLiteral("PLANDEX"));
        Table t(*store, QStringLiteral("taskuser"));
        t.open();
        return t.findKey({who}) && t.asBoolean(QStringLiteral("IsOn"));
    }

private Q_SLOTS:
    // The order matters: the temp root must exist before the engine config path points into it.
    // Session and Clock must be reset before makeOffice writes the alias and the store into that
    // root.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        qputenv("DAYVAULT_ENGINE_CONFIG", path(QStringLiteral("engine.ini")).toLocal8Bit());
        m_settings = std::make_unique<TempSettings>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_started.clear();
        m_mainWindows = 0;
        Session::current() = Session();
        // The fixed clock makes the splash day that Startup stores predictable for fullStart.
        Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
        makeOffice();
    }
    // Torn down in reverse. The env variable goes last so nothing still open can write an alias
    // into a stray config.
    void cleanup()
    {
        Clock::reset();
        m_prompter.reset();
        m_settings.reset();
        m_root.reset();
        qunsetenv("DAYVAULT_ENGINE_CONFIG");
    }

    // Each row names one breakage that failures() applies. In messages, %1 stands for the bin
    // folder and %2 for the temp root. A lone "*" means exactly one nonempty error other than
    // kBusy, whose wording comes from the engine.
    void failures_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("NETDIR.INI missing, Yes runs netdir")
            << QStringLiteral("no netdir.ini") << QStringList{kNetDirQuestion} << true;
        QTest::newRow("NetDir blank, No") << QStringLiteral("blank netdir") << QStringList{kNetDirQuestion} << false;
        QTest::newRow("private directory uncreatable")
            << QStringLiteral("priv is a file")
            << QStringList{QStringLiteral("Could not create the private directory %1/Priv/DESK7OFF")} << false;
        QTest::newRow("alias missing")
            << QStringLiteral("no alias")
            << QStringList{QStringLiteral("The PLANDEX alias \"PLANDEX\" does not exist. Run BDEADMIN.EXE to repair.")}
            << false;
        QTest::newRow("data folder missing")
            << QStringLiteral("no data folder")
            << QStringList{QStringLiteral(
                   "The folder \"%2/gone\" aliased by DAYVAULT PRO does not exist.  Run BDEADMIN.EXE to repair.")}
            << false;
        QTest::newRow("data folder without store")
            << QStringLiteral("empty data folder") << QStringList{kBusy} << false;
        QTest::newRow("PostgreSQL server unreachable")
            << QStringLiteral("server down") << QStringList{QStringLiteral("*")} << false;
    }
    void failures()
    {
        QFETCH(QString, breakage);
        QFETCH(QStringList, messages);
        QFETCH(bool, answerYes);
        // Only one branch runs per row; every other part of the office stays as makeOffice left
        // it.
        if (breakage == QLatin1String("no netdir.ini")) {
            QFile::remove(NetDirIni::filePath(bin()));
        } else if (breakage == QLatin1String("blank netdir")) {
            // A netdir of only spaces counts as blank and gets the same question as a missing
            // file.
            NetDirIni::writeNetDir(bin(), QStringLiteral("   "));
        } else if (breakage == QLatin1String("priv is a file")) {
            // A plain file named Priv blocks the private folder from being created under bin.
            QFile f(QDir(bin()).filePath(QStringLiteral("Priv")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (breakage == QLatin1String("no alias")) {
            AliasConfig::removeAlias(QStringLiteral("PLANDEX"));
        } else if (breakage == QLatin1String("no data folder")) {
            AliasSettings a;
            a.name = QStringLiteral("PLANDEX");
            a.path = path(QStringLiteral("gone"));
            AliasConfig::setAlias(a);
        } else if (breakage == QLatin1String("empty data folder")) {
            QDir().mkpath(path(QStringLiteral("empty")));
            // Text in place of the store file, so the alias and folder exist but the store does
            // not open.
            QFile bad(Store::sqliteFileName(path(QStringLiteral("empty"))));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("this is not a database file, just text that fills a page or so .......................");
            AliasSettings a;
            a.name = QStringLiteral("PLANDEX");
            a.path = path(QStringLiteral("empty"));
            AliasConfig::setAlias(a);
        } else if (breakage == QLatin1String("server down")) {
            // Nothing listens on port 1, so the connection fails quickly with the engine's own
            // message.
            const auto a = AliasConfig::parsePostgresUrl(QStringLiteral("PLANDEX"),
                                                         QStringLiteral("postgresql://nobody@127.0.0.1:1/dayvault"));
            QVERIFY(a);
            AliasConfig::setAlias(*a);
        }
        // Queues the answer for the netdir question. Rows that never ask leave it unused.
        m_prompter->answer(answerYes);
        // For example, "%1/Priv/DESK7OFF" becomes the bin path followed by /Priv/DESK7OFF before
        // the comparison.
        for (QString &m : messages)
            m = m.replace(QLatin1String("%1"), bin()).replace(QLatin1String("%2"), m_root->path());

        Startup startup(environment({QStringLiteral("/p")}));
        QVERIFY(!startup.start());
        QCOMPARE(m_mainWindows, 0);
        QVERIFY(!startup.mainWindow());
        QVERIFY(!startup.dataModule());
        if (messages == QStringList{QStringLiteral("*")}) {
            // The engine's own words about the server.
            QCOMPARE(m_prompter->texts(Prompter::Kind::Error).size(), 1);
            QVERIFY(!m_prompter->texts(Prompter::Kind::Error).first().isEmpty());
            QVERIFY(m_prompter->texts(Prompter::Kind::Error).first() != kBusy);
        } else {
            QCOMPARE(m_prompter->texts(), messages);
        }
        // Only the row answered Yes expects netdir from the bin folder to be launched, and nothing
        // else.
        QCOMPARE(m_started, answerYes ? QStringList{QDir(bin()).filePath(QStringLiteral("netdir"))} : QStringList{});
    }

    void netDirConflictMessages()
    {
        // The engine configuration exists but cannot be read as a file.
        qputenv("DAYVAULT_ENGINE_CONFIG", m_root->path().toLocal8Bit());
        Startup startup(environment());
        QVERIFY(!startup.start());
        QCOMPARE(m_prompter->texts().size(), 2);
        QVERIFY(m_prompter->texts().at(0).startsWith(
            QLatin1String("It appears that there is a conflict with the netdir settings.")));
        QVERIFY(m_prompter->texts().at(1).startsWith(QLatin1String("You will need to delete the pdoxusrs.net")));
    }

    void cancelledLoginEndsWithoutWindows()
    {
        // AB has a password, so the automatic login for /p fails and the login dialog opens
        // modally.
        m_settings->store().saveLastUser(QStringLiteral("AB")); // password needed: /p fails once, then...
        Startup startup(environment({QStringLiteral("/p")}));
        // A zero timer fires only once the modal dialog's own event loop is running, so Escape
        // reaches that dialog.
        QTimer::singleShot(0, this, [] {
            // ... the user gives up.
            if (QWidget *w = QApplication::activeModalWidget())
                QTest::keyClick(w, Qt::Key_Escape);
        });
        QVERIFY(!startup.start());
        QCOMPARE(m_mainWindows, 0);
        QVERIFY(currentUserId().isEmpty());
        // The private folder is made before the login and stays after the cancel.
        QVERIFY(QDir(bin() + QStringLiteral("/Priv/DESK7OFF")).exists()); // not undone
    }

    void fullStart()
    {
        // EF has no password, so the /p login passes without any dialog; the empty shown() list
        // confirms this.
        m_settings->store().saveLastUser(QStringLiteral("EF"));
        {
            Startup startup(environment({QStringLiteral("/p")}));
            QVERIFY(startup.start());
            QCOMPARE(m_mainWindows, 1);
            QVERIFY(startup.mainWindow());
            QVERIFY(startup.dataModule());
            QVERIFY(startup.dataModule()->tblEvents.isOpen());
            {
                // Every view reads through the record filter from the start:
                // another user's private task stays out of sight.
                Table &events = startup.dataModule()->tblEvents;
                // tblEvents reads through the record filter, while raw opens the same dayvault
                // table unfiltered. Adding AB's private task raises raw's count by one and leaves
                // the filtered count unchanged for EF.
                const int before = events.recordCount();
                Table raw(*startup.engine().store, QStringLiteral("dayvault"));
                raw.open();
                raw.append();
                raw.setValue(QStringLiteral("Recno"), QStringLiteral("PRIVATE1"));
                raw.setValue(QStringLiteral("Who"), QStringLiteral("AB;"));
                raw.setValue(QStringLiteral("Private"), true);
                raw.setValue(QStringLiteral("Date"), QDate(2026, 1, 5));
                raw.post();
                events.refresh();
                QCOMPARE(events.recordCount(), before);
                QCOMPARE(raw.recordCount(), before + 1);
            }
            QVERIFY(startup.options());
            QVERIFY(!startup.options()->isVisible());
            QCOMPARE(startup.context().dataModule, startup.dataModule());
            QCOMPARE(startup.context().dataFolder, data());
            QVERIFY(!startup.context().contactDbAvailable);
            QCOMPARE(currentUserId(), QStringLiteral("EF"));
            QCOMPARE(Session::current().machineName, QStringLiteral("DESK7OFFICE2"));
            QVERIFY(!Session::current().supervisor);
            QCOMPARE(startup.engine().privateDir, bin() + QStringLiteral("/Priv/DESK7OFF"));
            QVERIFY(QDir(startup.engine().privateDir).exists());
            QVERIFY(userIsOn(QStringLiteral("EF")));
            // Started with an argument and no splash shown today yet.
            QVERIFY(startup.splash());
            // With an argument and nothing stored for today, Startup shows the splash and writes
            // the day number of the fixed clock's day under Options/Splash.
            QCOMPARE(m_settings->store().readInteger(QStringLiteral("Options"), QStringLiteral("Splash"), 0),
                     dayNumber(QDate(2026, 3, 9)));
            QVERIFY(m_prompter->shown().empty());
            startup.finish();
        }
        QVERIFY(!userIsOn(QStringLiteral("EF")));
    }

    // Without arguments the splash shows even when stored equals today. With an argument it shows
    // only when the stored day differs, here today minus one.
    void splashRule_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("shown");
        const int today = 46090;
        QTest::newRow("no arguments: every time") << QStringList{} << today << true;
        QTest::newRow("argument, first time today") << QStringList{QStringLiteral("AB")} << today - 1 << true;
        QTest::newRow("argument, again today") << QStringList{QStringLiteral("AB")} << today << false;
    }
    void splashRule()
    {
        QFETCH(QStringList, args);
        QFETCH(int, stored);
        QFETCH(bool, shown);
        QCOMPARE(Startup::splashWanted(args, stored, 46090), shown);
    }

    // The supervisor flag is set only when the program file is chief and the user holds the right;
    // CD under plandex stays false.
    void supervisor_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("supervisor");
        QTest::newRow("chief with the right") << QStringLiteral("chief") << QStringLiteral("CD") << true;
        QTest::newRow("chief without the right") << QStringLiteral("chief") << QStringLiteral("EF") << false;
        QTest::newRow("plandex with the right") << QStringLiteral("plandex") << QStringLiteral("CD") << false;
    }
    void supervisor()
    {
        QFETCH(QString, program);
        QFETCH(QString, user);
        QFETCH(bool, supervisor);
        m_settings->store().saveLastUser(user);
        Startup startup(environment({QStringLiteral("/p")}, program));
        QVERIFY(startup.start());
        QCOMPARE(Session::current().supervisor, supervisor);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
