// The System Utilities window (dvadmin) on a real store: the users page and
// its refusals, the supervisor check before the first change, record locks
// of other workstations, and the holiday import and index upgrade it shares
// with taskutil.
#include "../startup/UserFixture.h"

#include "core/common/Prompter.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/startup/PasswordHash.h"
#include "core/startup/UserAdmin.h"
#include "gui/sysutil/SystemUtilitiesWindow.h"
#include "support/ModalScript.h"
#include "support/TestStores.h"
#include "support/Workstation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <csignal>

using namespace dv;
using dv::test::Workstation;

namespace {

// A user as the test compares the table before and after: everything the
// window may change.
QStringList tableState(Store &store)
{
    // Each row reads as who, full name, password and S or -, in table order; equal lists before
    // and after show that nothing was written.
    Table t(store, QStringLiteral("taskuser"));
    t.open();
    QStringList rows;
    for (t.first(); !t.eof(); t.next())
        rows << QStringList{t.asString(QStringLiteral("who")), t.asString(QStringLiteral("fullname")),
                            t.asString(QStringLiteral("password")),
                            t.asBoolean(QStringLiteral("supervisor")) ? QStringLiteral("S") : QStringLiteral("-")}
                    .join(u'|');
    return rows;
}

// Returns "?" when the user row is missing and an empty string when the user has no password.
QString storedHash(Store &store, const QString &who)
{
    Table t(store, QStringLiteral("taskuser"));
    t.open();
    return t.findKey({who}) ? t.asString(QStringLiteral("password")) : QStringLiteral("?");
}

bool isSupervisor(Store &store, const QString &who)
{
    Table t(store, QStringLiteral("taskuser"));
    t.open();
    return t.findKey({who}) && t.asBoolean(QStringLiteral("supervisor"));
}

// Fills in and confirms the supervisor login.
test::ModalScript::Step login(const QString &who, const QString &password)
{
    // who and password are copied into the step, which the script calls with the dialog it finds;
    // controls are looked up by object name.
    return [who, password](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("edWho"))->setText(who);
        dialog->findChild<QLineEdit *>(QStringLiteral("edPassword"))->setText(password);
        dialog->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
    };
}
// Closes whatever window opened with Cancel.
void cancel(QWidget *dialog)
{
    // A window that is not a QDialog is left open.
    if (auto *d = qobject_cast<QDialog *>(dialog))
        d->reject();
}

} // namespace

// Each test calls open() with an engine; the window is tied to alias PLANDEX and workstation
// DESK9.
class TestSystemUtilities : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Reset first in cleanup, because the window holds the store it was built on.
    std::unique_ptr<SystemUtilitiesWindow> m_window;

    Store &store() { return m_store->store(); }

    // lockTakeOverMs goes to the test store; staleLocksAreCleared shortens it to 2000.
    void open(const QString &engine, int lockTakeOverMs = AliasSettings::kDefaultLockTakeOverMs)
    {
        m_store = std::make_unique<test::TestStore>(engine, Tables::shared(), lockTakeOverMs);
        // AB the one supervisor, CD a user with a password, EF one without.
        addUsers(store(), {{QStringLiteral("AB"), QStringLiteral("Anna Berg"), QStringLiteral("tiger"), false, true},
                           {QStringLiteral("CD"), QStringLiteral("Carl Dahl"), QStringLiteral("lion")},
                           {QStringLiteral("EF"), QStringLiteral("Eva Fink"), QString()}});
        m_window = std::make_unique<SystemUtilitiesWindow>(store(), QStringLiteral("PLANDEX"), QStringLiteral("DESK9"));
        m_window->show();
    }

    // qFatal ends the whole run at once when a control is missing, instead of failing later on a
    // null pointer.
    template<typename T = QWidget>
    T *child(const char *name)
    {
        T *w = m_window->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void click(const char *name) { child<QPushButton>(name)->click(); }
    void type(const char *name, const QString &text) { child<QLineEdit>(name)->setText(text); }
    // Clears the selection, then makes the row whose first column matches current; an unknown ID
    // only clears.
    void choose(const QString &who)
    {
        auto *list = child<QTreeWidget>("lvUsers");
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == who)
                list->setCurrentItem(list->topLevelItem(i));
    }
    // Joins each row's cells with '|'. In the users list the third cell is yes when a password is
    // stored and the last is yes for a supervisor, as EF's "no" and AB's final "yes" show.
    QStringList listed(const char *name)
    {
        auto *list = child<QTreeWidget>(name);
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Logged in on the first change as AB; any later login dialog is cancelled.
    std::unique_ptr<test::ModalScript> loginOnceAsAB()
    {
        // Steps are used in order: the first login dialog is answered as AB with tiger, and the
        // next is cancelled.
        return std::make_unique<test::ModalScript>(
            std::deque<test::ModalScript::Step>{login(QStringLiteral("AB"), QStringLiteral("tiger")), cancel});
    }
    static int loginsSeen(const test::ModalScript &script)
    {
        // seen holds entries of the form objectName:title, such as "dlgSupervisorLogin:Supervisor
        // Login", so the filter counts login dialogs.
        return int(script.seen.filter(QStringLiteral("dlgSupervisorLogin:")).size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the test case, so aliases written by the window go to this temporary file;
        // the aliases test appends to that same file.
        qputenv("DAYVAULT_ENGINE_CONFIG", m_config.filePath(QStringLiteral("engine.ini")).toLocal8Bit());
    }
    // A new prompter per test, so message lists start empty.
    void init() { m_prompter = std::make_unique<ScriptedPrompter>(); }
    void cleanup()
    {
        m_window.reset();
        m_prompter.reset();
        m_store.reset();
    }

    void usersAreListed()
    {
        open(QStringLiteral("sqlite"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Dayvault Pro System Utilities"));
        QCOMPARE(m_window->objectName(), QStringLiteral("frmSystemUtilities"));
        QCOMPARE(listed("lvUsers"),
                 (QStringList{QStringLiteral("AB|Anna Berg|yes|no|yes"), QStringLiteral("CD|Carl Dahl|yes|no|no"),
                              QStringLiteral("EF|Eva Fink|no|no|no")}));
    }

    // A user's life from the window, each change written to the table; the
    // supervisor is asked for once.
    void addChangeAndRemoveAUser_data() { test::addEngineRows(); }
    void addChangeAndRemoveAUser()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        open(engine);
        auto script = loginOnceAsAB();

        // The lower-case ID is listed as XY and the padded full name appears trimmed.
        type("edUserId", QStringLiteral("xy"));
        type("edFullName", QStringLiteral("  Xaver Yilmaz "));
        // The two passwords differ only in case and are accepted as the same, and the stored hash
        // admits "secret".
        type("edPassword", QStringLiteral("Secret"));
        type("edPasswordAgain", QStringLiteral("secret"));
        click("btAdd");
        QCOMPARE(m_prompter->texts(), QStringList());
        QVERIFY(listed("lvUsers").contains(QStringLiteral("XY|Xaver Yilmaz|yes|no|no")));
        QVERIFY(verifyPassword(QStringLiteral("secret"), storedHash(store(), QStringLiteral("XY"))));
        // The first successful login sets supervisorId; the later changes reuse it without asking
        // again.
        QCOMPARE(m_window->supervisorId(), QStringLiteral("AB"));

        choose(QStringLiteral("XY"));
        type("edFullName", QStringLiteral("Xaver Young"));
        click("btRename");
        type("edPassword", QStringLiteral("newer"));
        type("edPasswordAgain", QStringLiteral("newer"));
        click("btSetPassword");
        QVERIFY(verifyPassword(QStringLiteral("newer"), storedHash(store(), QStringLiteral("XY"))));
        QVERIFY(!verifyPassword(QStringLiteral("secret"), storedHash(store(), QStringLiteral("XY"))));
        click("btSupervisorOn");
        QVERIFY(isSupervisor(store(), QStringLiteral("XY")));
        QVERIFY(listed("lvUsers").contains(QStringLiteral("XY|Xaver Young|yes|no|yes")));
        click("btSupervisorOff");
        QVERIFY(!isSupervisor(store(), QStringLiteral("XY")));
        click("btClearPassword");
        // Clearing leaves the row with an empty password, unlike "?" for a missing row.
        QCOMPARE(storedHash(store(), QStringLiteral("XY")), QString());
        QCOMPARE(m_prompter->texts(), QStringList());

        // Removing asks first: No keeps the user, Yes removes it.
        m_prompter->answer(false);
        click("btRemove");
        // After No the row is still there, now listed with no password since it was cleared above.
        QVERIFY(listed("lvUsers").contains(QStringLiteral("XY|Xaver Young|no|no|no")));
        m_prompter->answer(true);
        click("btRemove");
        QCOMPARE(m_prompter->texts(Prompter::Kind::Question),
                 QStringList(2, QStringLiteral("Remove user XY from the users table?")));
        QCOMPARE(storedHash(store(), QStringLiteral("XY")), QStringLiteral("?"));
        QVERIFY(!listed("lvUsers").join(u'\n').contains(QLatin1String("XY|")));
        // One login covered every change, including both removal attempts.
        QCOMPARE(loginsSeen(*script), 1);
    }

    // What the window refuses: an error box, and the users table as it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("error");
        // action is a small script: "add ID" with an optional '' (empty name) or pw (second
        // password differs), "rename" with an optional ID, "remove ID" or "drop ID", plus the
        // suffix "with CD supervisor".
        QTest::newRow("an ID that exists") << "add CD"
                                           << "User CD exists already";
        QTest::newRow("an ID of other characters") << "add C-D"
                                                   << "A user ID is one to three letters or digits: \"C-D\"";
        QTest::newRow("an empty full name") << "add XY ''"
                                            << "The full name is empty";
        QTest::newRow("two different passwords") << "add XY pw"
                                                 << "The two passwords differ. Type the same password twice.";
        QTest::newRow("renaming to an empty name") << "rename EF"
                                                   << "The full name is empty";
        QTest::newRow("removing the last supervisor")
            << "remove AB"
            << "User AB is the last supervisor: make another user supervisor first";
        QTest::newRow("dropping the last supervisor's right")
            << "drop AB"
            << "User AB is the last supervisor: make another user supervisor first";
        QTest::newRow("removing the supervisor logged in here")
            << "remove AB with CD supervisor"
            << "You are logged in to this window as AB: another supervisor removes this user.";
        QTest::newRow("no user chosen") << "rename"
                                        << "Choose a user in the list first.";
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, error);
        open(QStringLiteral("sqlite"));
        // With CD also a supervisor, AB is no longer the last one, so the refusal shown is the one
        // about being logged in as AB.
        if (action.endsWith(QLatin1String("with CD supervisor"))) {
            Table t(store(), QStringLiteral("taskuser"));
            t.open();
            QVERIFY(t.findKey({QStringLiteral("CD")}));
            t.edit();
            t.setValue(QStringLiteral("supervisor"), true);
            t.post();
        }
        const QStringList before = tableState(store());
        auto script = loginOnceAsAB();
        // For example "add XY pw" splits into add, XY and pw. words.value(2) is empty for shorter
        // actions, so "add CD" gets the full name Someone and no passwords.
        const QStringList words = action.split(u' ');
        if (words[0] == QLatin1String("add")) {
            type("edUserId", words[1]);
            type("edFullName", words.value(2) == QLatin1String("''") ? QString() : QStringLiteral("Someone"));
            type("edPasswordAgain", words.value(2) == QLatin1String("pw") ? QStringLiteral("other") : QString());
            click("btAdd");
        } else {
            // Clearing first means "rename" without an ID acts with no user chosen.
            child<QTreeWidget>("lvUsers")->clearSelection();
            if (words.size() > 1)
                choose(words[1]);
            if (words[0] == QLatin1String("rename")) {
                type("edFullName", QString());
                click("btRename");
            } else if (words[0] == QLatin1String("remove")) {
                m_prompter->answer(true);
                click("btRemove");
            } else {
                // Any other verb, here drop, takes away the supervisor right.
                click("btSupervisorOff");
            }
        }
        QCOMPARE(m_prompter->texts(Prompter::Kind::Error), QStringList{error});
        QCOMPARE(tableState(store()), before);
    }

    // The supervisor check: a wrong answer refuses the change and asks again
    // at the next one; the right one lets every change through.
    void supervisorCheck_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("a wrong password") << "AB"
                                          << "lion"
                                          << "Invalid password.\nNothing was changed.";
        QTest::newRow("a user without the right") << "CD"
                                                  << "lion"
                                                  << "User CD has no supervisor right.\nNothing was changed.";
        QTest::newRow("an unknown user") << "ZZ"
                                         << "tiger"
                                         << "User ZZ is unknown.\nNothing was changed.";
        QTest::newRow("cancelled") << ""
                                   << ""
                                   << "";
    }
    void supervisorCheck()
    {
        QFETCH(QString, who);
        QFETCH(QString, password);
        QFETCH(QString, error);
        open(QStringLiteral("sqlite"));
        const QStringList before = tableState(store());
        // The row's login, or a cancel, comes first. The second step logs in with "ab" and
        // "TIGER", which must succeed for AB with tiger, so ID and password are accepted
        // regardless of case. A third dialog would be cancelled.
        test::ModalScript script({who.isEmpty() ? test::ModalScript::Step(cancel) : login(who, password),
                                  login(QStringLiteral("ab"), QStringLiteral("TIGER")), cancel});
        choose(QStringLiteral("EF"));
        type("edFullName", QStringLiteral("Eva Fink-Berg"));
        click("btRename");
        // The cancelled row expects no error box, only the unchanged table.
        QCOMPARE(m_prompter->texts(Prompter::Kind::Error), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(tableState(store()), before);
        // A refused login leaves no supervisor recorded, so the next change asks again.
        QCOMPARE(m_window->supervisorId(), QString());

        // The full name typed earlier is still in the field; this retry passes the second login,
        // and btSupervisorOn then needs none.
        click("btRename");
        click("btSupervisorOn");
        QVERIFY(listed("lvUsers").contains(QStringLiteral("EF|Eva Fink-Berg|no|no|yes")));
        QCOMPARE(m_window->supervisorId(), QStringLiteral("AB"));
        QCOMPARE(loginsSeen(script), 2);
    }

    // A store whose users table has no supervisor: no login, a warning at
    // each change until somebody holds the right.
    void withoutSupervisorAChangeIsWarnedOf()
    {
        open(QStringLiteral("sqlite"));
        {
            Table t(store(), QStringLiteral("taskuser"));
            t.open();
            QVERIFY(t.findKey({QStringLiteral("AB")}));
            t.edit();
            t.setValue(QStringLiteral("supervisor"), false);
            t.post();
        }
        // The script only cancels, so an empty seen list proves no login dialog appeared while
        // nobody held the right.
        test::ModalScript script({cancel});
        choose(QStringLiteral("CD"));
        // The warning is a question: No leaves CD without the right, Yes grants it.
        m_prompter->answer(false);
        click("btSupervisorOn");
        QVERIFY(!isSupervisor(store(), QStringLiteral("CD")));
        m_prompter->answer(true);
        click("btSupervisorOn");
        QVERIFY(isSupervisor(store(), QStringLiteral("CD")));
        QCOMPARE(m_prompter->texts(Prompter::Kind::Question).size(), 2);
        QVERIFY(m_prompter->texts(Prompter::Kind::Question)[0].startsWith(
            QLatin1String("No user of this store has the supervisor right")));
        QCOMPARE(script.seen, QStringList());

        // Now there is a supervisor: the next change needs the login.
        click("btSupervisorOff");
        // With CD now a supervisor the login dialog appears; it is cancelled, so the right stays.
        QCOMPARE(script.seen, QStringList{QStringLiteral("dlgSupervisorLogin:Supervisor Login")});
        QVERIFY(isSupervisor(store(), QStringLiteral("CD")));
    }

    // Locks of other workstations are listed; clearing the stale ones drops
    // that of a workstation that died and keeps that of one that runs.
    void staleLocksAreCleared()
    {
        open(QStringLiteral("sqlite"), 2000);
        // Both workstations use the same store settings, and each opens its own user row for
        // editing to hold a record lock. gone is then killed while holding its lock.
        Workstation gone(m_store->settings(), QStringLiteral("CD"), QStringLiteral("WORKSTATION1"));
        Workstation live(m_store->settings(), QStringLiteral("EF"), QStringLiteral("WORKSTATION2"));
        QVERIFY(gone.started() && live.started());
        QCOMPARE(gone.ask(QStringLiteral("edit taskuser CD")), QStringLiteral("ok"));
        QCOMPARE(live.ask(QStringLiteral("edit taskuser EF")), QStringLiteral("ok"));
        gone.kill();

        // Page index 1 holds the locks list.
        child<QTabWidget>("pcPages")->setCurrentIndex(1);
        click("btRefresh");
        const QStringList locks = listed("lvLocks");
        QCOMPARE(locks.size(), 2);
        QVERIFY2(locks[0].startsWith(QLatin1String("taskuser|CD|CD|WORKSTATION1|")), qPrintable(locks[0]));
        QVERIFY2(locks[1].startsWith(QLatin1String("taskuser|EF|EF|WORKSTATION2|")), qPrintable(locks[1]));
        // The last cell is yes for the lock of the workstation that was killed and no for the one
        // still running.
        QVERIFY(locks[0].endsWith(QLatin1String("|yes")));
        QVERIFY(locks[1].endsWith(QLatin1String("|no")));

        auto script = loginOnceAsAB();
        click("btClearStale");
        // Only gone's lock is cleared; the live one stays listed.
        QCOMPARE(m_prompter->texts(Prompter::Kind::Info), QStringList{QStringLiteral("Cleared 1 stale lock(s).")});
        QCOMPARE(listed("lvLocks").size(), 1);
        QVERIFY(listed("lvLocks")[0].startsWith(QLatin1String("taskuser|EF|EF|WORKSTATION2|")));
        // live can still finish its edit, so its lock survived the clearing.
        QCOMPARE(live.ask(QStringLiteral("set fullname Eva Fink")), QStringLiteral("ok"));
        QCOMPARE(live.ask(QStringLiteral("post")), QStringLiteral("ok"));
    }

    // Aliases written, listed (a server's password never), tried and removed.
    void aliases()
    {
        open(QStringLiteral("sqlite"));
        auto script = loginOnceAsAB();
        // Page index 2 holds the aliases.
        child<QTabWidget>("pcPages")->setCurrentIndex(2);
        const auto chooseAlias = [this](const QString &name) {
            auto *list = child<QTreeWidget>("lvAliases");
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(0) == name)
                    list->setCurrentItem(list->topLevelItem(i));
        };

        type("edAliasName", QStringLiteral("OFFICE"));
        child<QRadioButton>("rbFolder")->setChecked(true);
        type("edFolder", m_store->settings().path);
        click("btWriteAlias");
        type("edAliasName", QStringLiteral("SERVER"));
        child<QRadioButton>("rbServer")->setChecked(true);
        type("edHost", QStringLiteral("127.0.0.1"));
        child<QSpinBox>("spPort")->setValue(1); // nothing listens there
        type("edDatabase", QStringLiteral("office"));
        type("edServerUser", QStringLiteral("anna"));
        click("btWriteAlias");
        QCOMPARE(m_prompter->texts(), QStringList());
        // A password set by hand in the file stays there and out of sight.
        QFile file(QString::fromLocal8Bit(qgetenv("DAYVAULT_ENGINE_CONFIG")));
        QVERIFY(file.open(QIODevice::Append));
        file.write("PASSWORD=hidden\n");
        file.close();
        click("btWriteAlias");
        QVERIFY(AliasConfig::parameterList(QStringLiteral("SERVER")).contains(QStringLiteral("PASSWORD=hidden")));
        QCOMPARE(listed("lvAliases"), (QStringList{QStringLiteral("OFFICE|SQLite|") + m_store->settings().path,
                                                   QStringLiteral("SERVER|PostgreSQL|anna@127.0.0.1:1/office")}));

        chooseAlias(QStringLiteral("OFFICE"));
        click("btTestAlias");
        chooseAlias(QStringLiteral("SERVER"));
        click("btTestAlias");
        // Only OFFICE reports success. The SERVER error has to carry the engine's own text after
        // its fixed prefix.
        QCOMPARE(m_prompter->texts(Prompter::Kind::Info),
                 QStringList{QStringLiteral("Alias OFFICE opens, and its store holds every table.")});
        const QStringList errors = m_prompter->texts(Prompter::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(QLatin1String("Alias SERVER does not open:\n")) &&
                     errors[0].size() > QStringLiteral("Alias SERVER does not open:\n").size(),
                 qPrintable(errors[0]));

        // Removal acts on the alias chosen last, SERVER.
        m_prompter->answer(true);
        click("btRemoveAlias");
        QCOMPARE(AliasConfig::aliasNames(), QStringList{QStringLiteral("OFFICE")});
        QCOMPARE(listed("lvAliases").size(), 1);
        // Removes OFFICE through AliasConfig, which also proves it was still written to the shared
        // config file.
        QVERIFY(AliasConfig::removeAlias(QStringLiteral("OFFICE")));
        QCOMPARE(loginsSeen(*script), 1);
    }

    // The same import and upgrade taskutil runs: a second import adds nothing.
    void holidaysAndIndexes()
    {
        open(QStringLiteral("sqlite"));
        auto script = loginOnceAsAB();
        // Imports for the first country in the list, twice.
        child<QComboBox>("cbCountry")->setCurrentIndex(0);
        click("btImport");
        click("btImport");
        const QStringList told = m_prompter->texts(Prompter::Kind::Info);
        QCOMPARE(told.size(), 2);
        const QString country = child<QComboBox>("cbCountry")->currentText();
        // The first report counts something imported; the second reports 0 imported, since
        // everything is already there.
        QVERIFY2(told[0].startsWith(country + QLatin1String(": ")) && !told[0].contains(QLatin1String(": 0 imported")),
                 qPrintable(told[0]));
        QVERIFY2(told[1].startsWith(country + QLatin1String(": 0 imported")), qPrintable(told[1]));
        Table holidays(store(), QStringLiteral("taskhol"));
        holidays.open();
        QVERIFY(holidays.recordCount() > 0);

        click("btUpgradeIndexes");
        // The index report is the third Info message, after the two import reports.
        QVERIFY2(m_prompter->texts(Prompter::Kind::Info).value(2).startsWith(QLatin1String("Checked ")),
                 qPrintable(m_prompter->texts().join(u'\n')));
        QCOMPARE(loginsSeen(*script), 1);
    }
};

QTEST_MAIN(TestSystemUtilities)
#include "tst_systemutilities.moc"
