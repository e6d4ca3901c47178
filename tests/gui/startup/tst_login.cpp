/*
 * Drives the login dialog against a fresh SQLite test store, temporary settings, a scripted
 * prompter and a fixed clock, all rebuilt in init and torn down in cleanup, so no test sees
 * another's state. Each test types into the dialog's named fields, then triggers a login by
 * clicking OK, calling logIn, or passing "/p". It then checks three things: the messages the
 * prompter recorded, the dialog's try counter and visibility, and the user rows in the store.
 * Logout stamping is checked through Login::stampLogout directly, apart from the dialog.
 */
#include "UserFixture.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/startup/Login.h"
#include "gui/startup/LoginDialog.h"
#include "support/TempSettings.h"
#include "support/TestStores.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace dv;

namespace {
// A fixed moment, so the login and logout stamps written through Clock can be compared exactly.
const QDateTime kNow(QDate(2026, 3, 9), QTime(8, 15, 30));
const QString kMachine = QStringLiteral("DESK7");
} // namespace

class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    std::unique_ptr<LoginDialog> makeDialog(const QStringList &args = {})
    {
        // The machine name given here is the one stamped into LoginMachine on success.
        auto dlg = std::make_unique<LoginDialog>(m_store->store(), args, m_settings->store(), kMachine);
        return dlg;
    }
    // Finds a child by object name; it returns null if the dialog has no such field, and the
    // callers do not check for that.
    static QLineEdit *field(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    static void type(LoginDialog &d, const QString &who, const QString &password)
    {
        field(&d, "edWho")->setText(who);
        field(&d, "edPassword")->setText(password);
    }
    bool isOn(const QString &who)
    {
        Table t(m_store->store(), QStringLiteral("taskuser"));
        t.open();
        // Reads false both for an unknown user and for a known user who is not marked on.
        return t.findKey({who}) && t.asBoolean(QStringLiteral("IsOn"));
    }

private Q_SLOTS:
    void init()
    {
        // Set before the dialog exists, so every stamp it makes uses this moment.
        Clock::setFixed(kNow);
        m_store = std::make_unique<test::TestStore>(QStringLiteral("sqlite"));
        m_settings = std::make_unique<TempSettings>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        // Three users: AB has a password, CD has none, and EF has none but is already marked on
        // from a previous login on another machine. The brace lists fill TestUser in field order.
        addUsers(m_store->store(), {{QStringLiteral("AB"), QStringLiteral("Anna Berg"), QStringLiteral("tiger")},
                                    {QStringLiteral("CD"), QStringLiteral("Carl Dahl"), QString()},
                                    {QStringLiteral("EF"), QStringLiteral("Eva Fink"), QString(), true, false,
                                     QDateTime(QDate(2026, 3, 6), QTime(17, 2)), QStringLiteral("LAPTOP2")}});
        // Clears any session left by an earlier test's successful login.
        Session::current() = Session();
    }
    void cleanup()
    {
        m_prompter.reset();
        m_settings.reset();
        m_store.reset();
        // Lifts the fixed time, so code run after the tests sees the real clock again.
        Clock::reset();
    }

    void failures_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank ID") << QString() << QStringLiteral("x")
                                  << QStringList{QStringLiteral("The user ID is blank")} << QStringLiteral("edWho");
        QTest::newRow("unknown user") << QStringLiteral("ZZ") << QString()
                                      << QStringList{QStringLiteral("User ZZ is unknown.")} << QStringLiteral("edWho");
        QTest::newRow("wrong password") << QStringLiteral("AB") << QStringLiteral("lion")
                                        << QStringList{QStringLiteral("Invalid password")}
                                        << QStringLiteral("edPassword");
        // AB has a password, so leaving it empty shows no error at all but still counts as a
        // failed try and puts the focus on the password field.
        QTest::newRow("no password typed")
            << QStringLiteral("AB") << QString() << QStringList{} << QStringLiteral("edPassword");
    }
    void failures()
    {
        QFETCH(QString, who);
        QFETCH(QString, password);
        QFETCH(QStringList, errors);
        QFETCH(QString, focus);
        auto dlg = makeDialog();
        dlg->show();
        type(*dlg, who, password);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("btOK")), Qt::LeftButton);
        // The recorded error texts must match exactly; an empty list means no error was shown.
        QCOMPARE(m_prompter->texts(Prompter::Kind::Error), errors);
        for (const auto &shown : m_prompter->shown())
            QVERIFY2(!shown.sound, "the login's own errors are silent");
        QVERIFY(dlg->isVisible());
        // The counter starts at 1 and grows with each failed try, so one failure reads 2.
        QCOMPARE(dlg->tries(), 2);
        QCOMPARE(dlg->acceptedUserId(), QString());
        QVERIFY(field(dlg.get(), "edWho")->isEnabled());
        QVERIFY(dlg->focusWidget());
        QCOMPARE(dlg->focusWidget()->objectName(), focus);
        QVERIFY(!isOn(QStringLiteral("AB")));
    }

    void passwordAcceptedAndStamped()
    {
        auto dlg = makeDialog();
        dlg->show();
        type(*dlg, QStringLiteral("AB"), QStringLiteral("TIGER")); // the field turns it to lower case
        QCOMPARE(field(dlg.get(), "edPassword")->text(), QStringLiteral("tiger"));
        // Calls the login slot directly rather than clicking OK, since the button path is already
        // covered above.
        dlg->logIn();
        QCOMPARE(dlg->acceptedUserId(), QStringLiteral("AB"));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!dlg->isVisible());
        QVERIFY(m_prompter->shown().empty());
        // A successful login records the user as the last one in the settings, which later starts
        // propose.
        QCOMPARE(m_settings->store().readLastUser(), QStringLiteral("AB"));
        Table t(m_store->store(), QStringLiteral("taskuser"));
        t.open();
        QVERIFY(t.findKey({QStringLiteral("AB")}));
        QVERIFY(t.asBoolean(QStringLiteral("IsOn")));
        QCOMPARE(t.asDate(QStringLiteral("LoginDate")), kNow.date());
        QCOMPARE(t.asTime(QStringLiteral("LoginTime")), kNow.time());
        QCOMPARE(t.asString(QStringLiteral("LoginMachine")), kMachine);
    }

    void emptyStoredPasswordAdmitsAnyText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing") << QString();
        QTest::newRow("anything") << QStringLiteral("whatever");
    }
    // A user whose stored password is empty is let in whatever is typed, including nothing.
    void emptyStoredPasswordAdmitsAnyText()
    {
        QFETCH(QString, typed);
        auto dlg = makeDialog();
        dlg->show();
        type(*dlg, QStringLiteral("CD"), typed);
        dlg->logIn();
        QCOMPARE(dlg->acceptedUserId(), QStringLiteral("CD"));
        QVERIFY(isOn(QStringLiteral("CD")));
    }

    void alreadyOnQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No stays") << false;
        QTest::newRow("Yes logs in") << true;
    }
    void alreadyOnQuestion()
    {
        QFETCH(bool, answer);
        // Scripts the reply the prompter will give to the "already on" question.
        m_prompter->answer(answer);
        auto dlg = makeDialog();
        dlg->show();
        type(*dlg, QStringLiteral("EF"), QString());
        dlg->logIn();
        // The expected text is built with the system locale's short date and long time formats, so
        // it matches on any test machine.
        const QLocale l = QLocale::system();
        const QString expected = QStringLiteral("It appears that user \"EF\" is already on since ") +
                                 l.toString(QDate(2026, 3, 6), QLocale::ShortFormat) + QStringLiteral(" at ") +
                                 l.toString(QTime(17, 2), QLocale::LongFormat) +
                                 QStringLiteral(" on machine \"LAPTOP2\"\n\nLogin anyway?");
        QCOMPARE(m_prompter->texts(Prompter::Kind::Question), QStringList{expected});
        QCOMPARE(dlg->acceptedUserId(), answer ? QStringLiteral("EF") : QString());
        QCOMPARE(dlg->isVisible(), !answer);
        // Answering Yes completes the first try, so the counter stays at 1; answering No counts as
        // a failed try and leaves the dialog open.
        QCOMPARE(dlg->tries(), answer ? 1 : 2);
    }

    void fiveFailuresThenTooManyTries()
    {
        auto dlg = makeDialog();
        dlg->show();
        // Five wrong passwords each leave the dialog open, with the counter reaching 6.
        for (int i = 0; i < 5; ++i) {
            type(*dlg, QStringLiteral("AB"), QStringLiteral("wrong"));
            dlg->logIn();
            QVERIFY(dlg->isVisible());
        }
        QCOMPARE(dlg->tries(), 6);
        // Once the counter is past five, even the right password ends the dialog with the farewell
        // instead of a login.
        type(*dlg, QStringLiteral("AB"), QStringLiteral("tiger")); // right, but too late
        dlg->logIn();
        QCOMPARE(m_prompter->texts(Prompter::Kind::Error).last(),
                 QStringLiteral("Too many tries.  See the system administrator.  Goodbye."));
        // Five silent "Invalid password" errors plus the farewell make six.
        QCOMPARE(m_prompter->texts(Prompter::Kind::Error).size(), 6);
        QVERIFY(m_prompter->shown().back().sound); // the farewell is a normal error
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->acceptedUserId(), QString());
        QVERIFY(!isOn(QStringLiteral("AB")));
    }

    void proposedUserId_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lastUser");
        QTest::addColumn<QString>("proposed");
        // With no argument, the field is filled from the last user saved in the settings.
        QTest::newRow("no arguments: last user") << QStringList{} << QStringLiteral("CD") << QStringLiteral("CD");
        QTest::newRow("AB proposed") << QStringList{QStringLiteral("AB")} << QStringLiteral("CD")
                                     << QStringLiteral("AB");
        // An argument counts as a user ID only if it is upper case and short enough. Here "AB" is
        // used, while "abc" and the four-letter "ABCD" fall back to the last user, as does the
        // "/p" switch.
        QTest::newRow("abc not upper case")
            << QStringList{QStringLiteral("abc")} << QStringLiteral("CD") << QStringLiteral("CD");
        QTest::newRow("ABCD too long") << QStringList{QStringLiteral("ABCD")} << QStringLiteral("CD")
                                       << QStringLiteral("CD");
        QTest::newRow("/p keeps last user")
            << QStringList{QStringLiteral("/p")} << QStringLiteral("CD") << QStringLiteral("CD");
        QTest::newRow("nothing stored") << QStringList{} << QString() << QString();
    }
    void proposedUserId()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lastUser);
        QFETCH(QString, proposed);
        if (!lastUser.isEmpty())
            m_settings->store().saveLastUser(lastUser);
        auto dlg = makeDialog(args);
        dlg->show();
        QCOMPARE(field(dlg.get(), "edWho")->text(), proposed);
    }

    void slashPLogsInAtOnce_data()
    {
        QTest::addColumn<QString>("lastUser");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<bool>("questioned");
        // With "/p", the saved last user is tried at once. CD gets in, EF is asked and, with no
        // scripted answer, declines, and AB stays at the dialog because a password is needed.
        QTest::newRow("no password") << QStringLiteral("CD") << QStringLiteral("CD") << false;
        QTest::newRow("already on, answered No") << QStringLiteral("EF") << QString() << true;
        QTest::newRow("password needed") << QStringLiteral("AB") << QString() << false;
    }
    void slashPLogsInAtOnce()
    {
        QFETCH(QString, lastUser);
        QFETCH(QString, accepted);
        QFETCH(bool, questioned);
        m_settings->store().saveLastUser(lastUser);
        auto dlg = makeDialog({QStringLiteral("/p")});
        dlg->show();
        // The "/p" attempt happens after show, so the check polls until a try has been counted or
        // the dialog has closed.
        QTRY_VERIFY(dlg->tries() > 1 || !dlg->isVisible());
        QCOMPARE(dlg->acceptedUserId(), accepted);
        QCOMPARE(!m_prompter->texts(Prompter::Kind::Question).isEmpty(), questioned);
    }

    void closeOnlyThroughButtons()
    {
        auto dlg = makeDialog();
        dlg->show();
        // The dialog refuses a plain close request, so it stays open.
        QVERIFY(!dlg->close());
        QVERIFY(dlg->isVisible());
        QTest::keyClick(dlg.get(), Qt::Key_Escape); // the cancel key is Cancel
        QVERIFY(!dlg->isVisible());
        // Escape acts as Cancel and rejects the dialog, leaving no user accepted.
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(dlg->acceptedUserId(), QString());
    }

    void unreadableTablesFailTheDialog()
    {
        // A store without a users table: the test-open fails with the engine's message.
        test::TestStore bare(QStringLiteral("sqlite"), {*Tables::find(QStringLiteral("dayvault"))});
        // Never shown: the failure is detected while the dialog is being built, and it is reported
        // once and silently.
        LoginDialog dlg(bare.store(), {}, m_settings->store(), kMachine);
        QVERIFY(dlg.failed());
        QCOMPARE(m_prompter->texts(Prompter::Kind::Error).size(), 1);
        QVERIFY(!m_prompter->texts(Prompter::Kind::Error).first().isEmpty());
        QVERIFY(!m_prompter->shown().front().sound);
    }

    void logoutStampsAndSwallowsErrors()
    {
        auto dlg = makeDialog();
        dlg->show();
        type(*dlg, QStringLiteral("CD"), QString());
        dlg->logIn();
        QVERIFY(isOn(QStringLiteral("CD")));
        // An hour later, so the logout time reads 08:15:30 plus 3600 s, which is 09:15:30, on the
        // same day.
        Clock::setFixed(kNow.addSecs(3600));
        Login::stampLogout(m_store->store(), QStringLiteral("CD"));
        Table t(m_store->store(), QStringLiteral("taskuser"));
        t.open();
        QVERIFY(t.findKey({QStringLiteral("CD")}));
        QVERIFY(!t.asBoolean(QStringLiteral("IsOn")));
        QCOMPARE(t.asTime(QStringLiteral("LogoutTime")), QTime(9, 15, 30));
        QCOMPARE(t.asDate(QStringLiteral("LogoutDate")), kNow.date());
        // Unknown user, or a store without the table: nothing happens, nothing thrown.
        Login::stampLogout(m_store->store(), QStringLiteral("ZZ"));
        test::TestStore bare(QStringLiteral("sqlite"), {*Tables::find(QStringLiteral("dayvault"))});
        Login::stampLogout(bare.store(), QStringLiteral("CD"));
        QVERIFY(m_prompter->shown().empty());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
