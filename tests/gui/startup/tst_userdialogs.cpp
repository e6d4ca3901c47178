/*
 * Covers three user widgets on a SQLite test store. The first is NewPasswordDialog, stepping
 * through Old, New and Again as each typed text is taken. The second is UserPicker, which turns a
 * who list of "ID;" entries or "Everybody" into selections and back. The third is fillUserCombo.
 * Each test opens the taskuser table once in m_users and hands it to the widget. Session's current
 * user (AB unless changed) decides who the dialogs act for, and the scripted prompter records each
 * message box.
 */
#include "UserFixture.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"
#include "core/startup/PasswordHash.h"
#include "gui/common/TitleLabel.h"
#include "gui/startup/FillUserCombo.h"
#include "gui/startup/NewPasswordDialog.h"
#include "gui/startup/UserPicker.h"
#include "support/TestStores.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace dv;

// The change-password dialog, the assignee dialog and the user drop-down.
class TestUserDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;
    // One open taskuser table shared by every dialog in a test; cleanup drops it before the store
    // it reads from.
    std::unique_ptr<Table> m_users;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    // Returns "?" for a missing user, which keeps it apart from the empty string of a user without
    // a password.
    QString storedPassword(const QString &who)
    {
        Table t(m_store->store(), QStringLiteral("taskuser"));
        t.open();
        return t.findKey({who}) ? t.asString(QStringLiteral("password")) : QStringLiteral("?");
    }
    // Finds the label by object name; a missing name would dereference null.
    static QString text(QWidget *w, const char *label) { return w->findChild<QLabel *>(QLatin1String(label))->text(); }
    // Calls takeTyped directly instead of pressing a button, so each call advances the dialog by
    // exactly one step.
    static void enter(NewPasswordDialog &d, const QString &typed)
    {
        d.findChild<QLineEdit *>(QStringLiteral("edPassword"))->setText(typed);
        d.takeTyped();
    }
    static QListWidget *pickList(UserPicker &d) { return d.findChild<QListWidget *>(QStringLiteral("lbUsers")); }

private Q_SLOTS:
    // Session is reset before setting AB, so no field from an earlier test carries over into the
    // dialogs.
    void init()
    {
        m_store = std::make_unique<test::TestStore>(QStringLiteral("sqlite"));
        addUsers(m_store->store(), {{QStringLiteral("AB"), QStringLiteral("Anna Berg"), QStringLiteral("tiger"), true},
                                    {QStringLiteral("CD"), QStringLiteral("Carl Dahl"), QString()},
                                    {QStringLiteral("EF"), QStringLiteral("Eva Fink"), QString()}});
        m_users = std::make_unique<Table>(m_store->store(), QStringLiteral("taskuser"));
        m_users->open();
        m_prompter = std::make_unique<ScriptedPrompter>();
        Session::current() = Session();
        Session::current().currentUserId = QStringLiteral("AB");
    }
    // The prompter goes first, then the table, then the store the table depends on.
    void cleanup()
    {
        m_prompter.reset();
        m_users.reset();
        m_store.reset();
    }

    // --- change password

    void changeWithOriginalPassword()
    {
        // AB already has a password, so the dialog opens in the Old state and asks for it.
        NewPasswordDialog dlg(*m_users);
        dlg.show();
        QCOMPARE(text(&dlg, "lblUser"), QStringLiteral("You are user AB"));
        QCOMPARE(text(&dlg, "lblPrompt"), QStringLiteral("&Type in your original password:"));
        QCOMPARE(dlg.state(), NewPasswordDialog::State::Old);
        QVERIFY(!dlg.findChild<QLabel *>(QStringLiteral("lblBlank"))->isVisible());

        // A wrong old password shows an error, keeps the Old state and empties the field for the
        // next try.
        enter(dlg, QStringLiteral("lion"));
        QCOMPARE(m_prompter->texts(Prompter::Kind::Error),
                 QStringList{QStringLiteral("Invalid original password.  Try again.")});
        QCOMPARE(dlg.state(), NewPasswordDialog::State::Old);
        QVERIFY(dlg.findChild<QLineEdit *>(QStringLiteral("edPassword"))->text().isEmpty());

        enter(dlg, QStringLiteral("tiger"));
        QCOMPARE(dlg.state(), NewPasswordDialog::State::New);
        QCOMPARE(text(&dlg, "lblPrompt"), QStringLiteral("Type in your new password"));
        QVERIFY(dlg.findChild<QLabel *>(QStringLiteral("lblBlank"))->isVisible());

        enter(dlg, QStringLiteral("puma"));
        QCOMPARE(dlg.state(), NewPasswordDialog::State::Again);
        QCOMPARE(text(&dlg, "lblPrompt"), QStringLiteral("Type it in again"));
        // A mismatch on the second entry goes back to New, and the stored hash still admits tiger.
        enter(dlg, QStringLiteral("lynx"));
        QCOMPARE(m_prompter->texts(Prompter::Kind::Error).last(),
                 QStringLiteral("Passwords did not match.  Try again."));
        QCOMPARE(dlg.state(), NewPasswordDialog::State::New);
        QCOMPARE(text(&dlg, "lblPrompt"), QStringLiteral("Type in your new password"));
        QVERIFY(verifyPassword(QStringLiteral("tiger"), storedPassword(QStringLiteral("AB"))));

        // " puma " then "puma" are accepted as equal, and the stored hash admits "puma", so
        // surrounding spaces are dropped before comparing and storing.
        enter(dlg, QStringLiteral(" puma "));
        enter(dlg, QStringLiteral("puma"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        const QString stored = storedPassword(QStringLiteral("AB"));
        QVERIFY(isPasswordHash(stored) && !stored.isEmpty());
        QVERIFY(verifyPassword(QStringLiteral("puma"), stored));
        QVERIFY(!verifyPassword(QStringLiteral("tiger"), stored));
    }

    // A blank first entry is accepted at once, without the Again step. An entry of only spaces
    // needs the second entry but also ends with no password. For an empty stored value,
    // verifyPassword admits any text such as "x".
    void newPasswordCases_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("admits"); // a text the stored value then admits
        QTest::addColumn<bool>("noPassword");
        QTest::newRow("blank removes the password") << QStringList{QString()} << QStringLiteral("x") << true;
        QTest::newRow("only spaces, twice, is no password")
            << QStringList{QStringLiteral("   "), QStringLiteral("  ")} << QStringLiteral("x") << true;
        QTest::newRow("a first password")
            << QStringList{QStringLiteral("owl"), QStringLiteral("owl")} << QStringLiteral("owl") << false;
    }
    void newPasswordCases()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, admits);
        QFETCH(bool, noPassword);
        // CD has no password, so the dialog skips the Old state and opens at New.
        Session::current().currentUserId = QStringLiteral("CD"); // no password yet
        NewPasswordDialog dlg(*m_users);
        dlg.show();
        QCOMPARE(dlg.state(), NewPasswordDialog::State::New);
        QCOMPARE(text(&dlg, "lblPrompt"), QStringLiteral("Type in your new password"));
        for (const QString &t : typed)
            enter(dlg, t);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(storedPassword(QStringLiteral("CD")).isEmpty(), noPassword);
        QVERIFY(verifyPassword(admits, storedPassword(QStringLiteral("CD"))));
        // No row shows any message box, not even for the blank password.
        QVERIFY(m_prompter->shown().empty());
    }

    // --- assignee dialog

    void pickList()
    {
        // "CD;" preselects CD. Each row reads as ID, a tab, the full name and an online marker; AB
        // is the only user entered with the fourth field true and the only one listed ON-LINE.
        UserPicker dlg(*m_users);
        dlg.setWhoList(QStringLiteral("CD;"));
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Assign task to the following users:"));
        QCOMPARE(dlg.title()->text(), QStringLiteral("List of Users"));
        QListWidget *list = pickList(dlg);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("AB\tAnna Berg (ON-LINE)"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("CD\tCarl Dahl (off-line)"));
        QVERIFY(!list->item(0)->isSelected());
        QVERIFY(list->item(1)->isSelected());
    }

    // Rows cover several rules. "Everybody" selects all rows, and selecting every row gives
    // "Everybody" back. Unknown IDs are dropped, and output follows table order, not the given
    // order. With leaveOut the current user AB is not listed, yet All still gives "Everybody". An
    // entry without a trailing semicolon is not read at all.
    void output_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("leaveOut");
        QTest::addColumn<QString>("button");    // clicked before OK ("" for none)
        QTest::addColumn<QList<int>>("toggle"); // rows clicked after that
        QTest::addColumn<QString>("output");
        QTest::newRow("Everybody selects all")
            << QStringLiteral("Everybody") << false << QString() << QList<int>{} << QStringLiteral("Everybody");
        QTest::newRow("all selected gives Everybody")
            << QStringLiteral("AB;CD;") << false << QString() << QList<int>{2} << QStringLiteral("Everybody");
        QTest::newRow("unknown ID dropped")
            << QStringLiteral("ZZ;EF;") << false << QString() << QList<int>{} << QStringLiteral("EF;");
        QTest::newRow("table order") << QStringLiteral("EF;AB;") << false << QString() << QList<int>{}
                                     << QStringLiteral("AB;EF;");
        QTest::newRow("None gives nobody")
            << QStringLiteral("Everybody") << false << QStringLiteral("btNone") << QList<int>{} << QString();
        QTest::newRow("All button") << QString() << false << QStringLiteral("btAll") << QList<int>{}
                                    << QStringLiteral("Everybody");
        QTest::newRow("leave out: all others is Everybody")
            << QString() << true << QStringLiteral("btAll") << QList<int>{} << QStringLiteral("Everybody");
        QTest::newRow("leave out: one of the others")
            << QStringLiteral("AB;CD;") << true << QString() << QList<int>{} << QStringLiteral("CD;");
        QTest::newRow("list without semicolon has no entries")
            << QStringLiteral("CD") << false << QString() << QList<int>{} << QString();
    }
    void output()
    {
        QFETCH(QString, given);
        QFETCH(bool, leaveOut);
        QFETCH(QString, button);
        QFETCH(QList<int>, toggle);
        QFETCH(QString, output);
        UserPicker dlg(*m_users);
        dlg.setWhoList(given, leaveOut);
        dlg.show();
        // leaveOut removes the current user's row, which leaves two of the three users.
        QCOMPARE(pickList(dlg)->count(), leaveOut ? 2 : 3);
        if (!button.isEmpty())
            QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
        // Flips each listed row's selection directly on the item, after any button click.
        for (int row : toggle)
            pickList(dlg)->item(row)->setSelected(!pickList(dlg)->item(row)->isSelected());
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("btOK")), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.whoList(), output);
    }

    // Users added and removed at another workstation show at once; the
    // users picked so far stay picked.
    void pickListFollowsOtherDesks_data() { test::addEngineRows(); }
    // Runs once per engine row, on its own store rather than the fixture's. A second connection to
    // the same store adds BB and removes AB while the dialog is open. The watcher has to be
    // started so the list can hear of those changes.
    void pickListFollowsOtherDesks()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addUsers(ts.store(), {{QStringLiteral("AB"), QStringLiteral("Anna Berg"), QString()},
                              {QStringLiteral("CD"), QStringLiteral("Carl Dahl"), QString()},
                              {QStringLiteral("EF"), QStringLiteral("Eva Fink"), QString()}});
        ts.store().watcher()->start();
        Table users(ts.store(), QStringLiteral("taskuser"));
        users.open();
        UserPicker dlg(users);
        dlg.setWhoList(QStringLiteral("CD;"));
        dlg.show();
        QListWidget *list = pickList(dlg);
        // Row 2 is EF, added to the preselected CD before the other connection changes anything.
        list->item(2)->setSelected(true);

        auto other = ts.openAnother();
        addUsers(*other, {{QStringLiteral("BB"), QStringLiteral("Bea Bauer"), QString()}});
        Table theirs(*other, QStringLiteral("taskuser"));
        theirs.open();
        QVERIFY(theirs.findKey({QStringLiteral("AB")}));
        theirs.remove();

        // Each entry is the ID held in Qt::UserRole, with "*" appended when selected.
        const auto ids = [list] {
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->data(Qt::UserRole).toString() + (list->item(i)->isSelected() ? "*" : "");
            return shown;
        };
        // Polls for up to 15 seconds. BB appears in ID order, AB disappears, and CD and EF keep
        // their selection.
        QTRY_COMPARE_WITH_TIMEOUT(ids(), (QStringList{"BB", "CD*", "EF*"}), 15000);
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("btOK")), Qt::LeftButton);
        QCOMPARE(dlg.whoList(), QStringLiteral("CD;EF;"));
        QVERIFY(m_prompter->texts().isEmpty());
    }

    // Cancel returns the list exactly as given, the unknown ZZ included, while OK would drop ZZ.
    void cancelKeepsTheGivenList()
    {
        UserPicker dlg(*m_users);
        dlg.setWhoList(QStringLiteral("ZZ;CD;"));
        dlg.show();
        pickList(dlg)->selectAll();
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("btCancel")), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.whoList(), QStringLiteral("ZZ;CD;"));
    }

    // With shadows off the title's depth is 1. The global option is put back so later tests see
    // the value they started with.
    void titleFollowsShadowOption()
    {
        const bool before = Options::current().shadows;
        Options::current().shadows = false;
        UserPicker dlg(*m_users);
        dlg.show();
        QCOMPARE(dlg.title()->shadowDepth(), 1);
        Options::current().shadows = before;
    }

    // --- user drop-down

    void fillUserCombo_data()
    {
        QTest::addColumn<bool>("allUsers");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("selected");
        QTest::newRow("with All users") << true << QStringLiteral("CD")
                                        << QStringList{QStringLiteral("All users"), QStringLiteral("AB"),
                                                       QStringLiteral("CD"), QStringLiteral("EF")}
                                        << QStringLiteral("CD");
        QTest::newRow("users only") << false << QStringLiteral("EF")
                                    << QStringList{QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")}
                                    << QStringLiteral("EF");
        QTest::newRow("current user absent")
            << false << QStringLiteral("QQ")
            << QStringList{QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")} << QString();
    }
    // The stale item added first is missing from the expected items, so filling replaces the
    // combo's contents. A current user not in the table leaves the current text empty.
    void fillUserCombo()
    {
        QFETCH(bool, allUsers);
        QFETCH(QString, current);
        QFETCH(QStringList, items);
        QFETCH(QString, selected);
        Session::current().currentUserId = current;
        QComboBox combo;
        combo.addItem(QStringLiteral("stale"));
        dv::fillUserCombo(&combo, *m_users, allUsers);
        QStringList got;
        for (int i = 0; i < combo.count(); ++i)
            got << combo.itemText(i);
        QCOMPARE(got, items);
        QCOMPARE(combo.currentText(), selected);
    }
};

QTEST_MAIN(TestUserDialogs)
#include "tst_userdialogs.moc"
