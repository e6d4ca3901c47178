// The version check against a small HTTP server on the loopback address,
// started by the test: what the window says, what it stores, and what it
// refuses.
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/datastore/DayCount.h"
#include "core/version/VersionSettings.h"
#include "gui/mainwindow/MainMenus.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/version/AboutBox.h"
#include "gui/version/VersionCheckDialog.h"
#include "gui/version/VersionCommands.h"
#include "support/FixedWorld.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"
#include "support/TempSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>
#include <QtTest>

using namespace dv;

namespace {

// Answers GET requests from a table of paths; counts the requests.
class LoopbackServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        // Without a length header the client knows the body has ended only when the connection
        // closes.
        bool withLength = true; // else the end of the body is the closed connection
    };

    // Listening on port 0 lets the system choose a free port, which address() then reports.
    LoopbackServer()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Takes every waiting connection; each socket is parented to this object so it goes
            // when the server does.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void set(const QString &path, const Answer &answer) { m_answers[path] = answer; }
    // Counts complete request heads, not connections or reads.
    int requests = 0;

private:
    // Data can come in pieces, so it is kept per socket until the blank line that ends the head
    // arrives.
    void serve(QTcpSocket *s)
    {
        QByteArray &in = m_pending[s];
        in += s->readAll();
        if (!in.contains("\r\n\r\n"))
            return;
        ++requests;
        // The path is the second space-separated word of the request line, e.g. "GET
        // /version/plandex/ver.txt HTTP/1.1" gives "/version/plandex/ver.txt".
        const QString path = QString::fromLatin1(in.split(' ').value(1));
        const auto it = m_answers.constFind(path);
        // A path with no answer gets 404 with a short body; every status other than 200 is sent
        // with the reason "Not Found".
        const Answer a = it == m_answers.cend() ? Answer{404, "not here"} : *it;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Not Found") +
                          "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
        if (a.withLength)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        s->write(head + "\r\n" + a.body);
        // Closing after each answer matches the Connection: close header and ends a body sent
        // without a length.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// The two paths the check asks for under the server address: the version file first, then the
// news.
const QString kVer = QStringLiteral("/version/plandex/ver.txt");
const QString kNews = QStringLiteral("/version/plandex/note.rtf");

// Returns null for an unknown name, which aboutBox uses to check that a button exists.
QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QLatin1String(name)); }

} // namespace

class TestVersionCheckDialog : public QObject {
    Q_OBJECT

    const QDate m_today{2026, 12, 14};

    // Runs one check (answering Yes to the question) and waits for its end.
    static void runCheck(VersionCheckDialog &dialog, ScriptedPrompter &prompter)
    {
        // The spy is made before the click so that a quick end is not missed.
        QSignalSpy ended(&dialog, &VersionCheckDialog::checkEnded);
        prompter.answer(true);
        QTest::mouseClick(button(&dialog, "btnCheck"), Qt::LeftButton);
        // Still checking just after the click, so the fetch does not block the click.
        QVERIFY(dialog.isChecking());
        // Waits at most ten seconds for the check to end.
        QVERIFY(ended.wait(10000));
        QVERIFY(!dialog.isChecking());
    }

private Q_SLOTS:
    // Each row gives the version file body, the prompt kind expected, its text, and the status
    // line.
    void results_data()
    {
        QTest::addColumn<QByteArray>("versionFile");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        const int info = int(Prompter::Kind::Info), warning = int(Prompter::Kind::Warning);
        // The version matches the running 4.0.2 shown in the about box, with CRLF line ends, so an
        // info prompt follows.
        QTest::newRow("latest") << QByteArray("4.0.2\r\n1 March 2026\r\n") << info
                                << "You have the latest version - 4.0.2"
                                << "You have the latest version - 4.0.2";
        QTest::newRow("out of date")
            << QByteArray("4.1.0\n5 January 2027\n") << warning
            << "Your version is out of date, the latest version is 4.1.0 last updated on 5 January 2027"
            << "Out of date!  Last version was on 5 January 2027";
        // The trailing spaces stay in the version, so "4.0.2   " does not equal 4.0.2 and the
        // message shows three spaces plus the separator.
        QTest::newRow("trailing spaces") << QByteArray("4.0.2   \n1 March 2026") << warning
                                         << "Your version is out of date, the latest version is 4.0.2    last "
                                            "updated on 1 March 2026"
                                         << "Out of date!  Last version was on 1 March 2026";
        // With no second line the date is empty and both texts end at the separator.
        QTest::newRow("one line") << QByteArray("4.1.0") << warning
                                  << "Your version is out of date, the latest version is 4.1.0 last updated on "
                                  << "Out of date!  Last version was on ";
    }
    void results()
    {
        QFETCH(QByteArray, versionFile);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, status);
        test::FixedWorld world(QDateTime(m_today, QTime(9, 0)), QStringLiteral("ABC"));
        TempSettings settings;
        LoopbackServer server;
        server.set(kVer, {200, versionFile});
        // The news is RTF; \par becomes a line break in the plain text checked below.
        server.set(kNews, {200, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b What is new\\b0\\par Faster.}"});
        settings.store().write(VersionSettings::Server, server.address());
        // Last check 40 days ago; after a good check it must read today.
        settings.store().write(VersionSettings::Days, dayNumber(m_today) - 40);
        ScriptedPrompter prompter;

        VersionCheckDialog dialog;
        dialog.show();
        QVERIFY(!button(&dialog, "btnUpdate")->isEnabled());
        runCheck(dialog, prompter);

        QCOMPARE(prompter.texts(Prompter::Kind::Question),
                 QStringList{QStringLiteral("Do you have a live connection to the internet?")});
        QCOMPARE(prompter.texts(Prompter::Kind(kind)), QStringList{message});
        QCOMPARE(dialog.statusText(), status);
        QCOMPARE(dialog.newsText(), QStringLiteral("What is new\nFaster."));
        QVERIFY(dialog.findChild<QTextEdit *>(QStringLiteral("reNews"))->isVisible());
        QVERIFY(button(&dialog, "btnUpdate")->isEnabled());
        QVERIFY(!button(&dialog, "btnCheck")->isEnabled());
        // A check that went through starts the three months again.
        QCOMPARE(settings.store().read(VersionSettings::Days), dayNumber(m_today));
        // Two requests: the version file and the news.
        QCOMPARE(server.requests, 2);
    }

    void failures_data()
    {
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QByteArray>("versionFile");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<bool>("newsThere");
        QTest::addColumn<QString>("error");
        const QString noConnection = QStringLiteral("Could not establish connection to internet.");
        const QByteArray ok("4.1.0\nMay\n");
        // The server is destroyed before the check, so nothing answers on the stored port.
        QTest::newRow("unreachable") << false << ok << true << true << noConnection;
        // No version file means a 404, reported with the same message as no connection.
        QTest::newRow("no version file") << true << QByteArray() << true << true << noConnection;
        // 70 KB is over the 64 KB limit; this row also announces the size in Content-Length.
        QTest::newRow("too large, announced")
            << true << QByteArray(70 * 1024, 'x') << true << true
            << "The version file sent by the server is larger than 64 KB and was not taken.";
        // Same size with no length header, so the size shows only as the bytes arrive.
        QTest::newRow("too large, not announced")
            << true << QByteArray(70 * 1024, 'x') << false << true
            << "The version file sent by the server is larger than 64 KB and was not taken.";
        // The length 10 keeps the NUL and control bytes that a plain string literal would cut off.
        QTest::newRow("not text") << true << QByteArray("4.1.0\n\0\0\x01\x02", 10) << true << true
                                  << "The version file sent by the server is not a text file and was not taken.";
        // The news is missing (404); only the start of the message is fixed, the reason after it
        // varies.
        QTest::newRow("no news") << true << ok << true << false << "The news could not be fetched: ";
    }
    void failures()
    {
        QFETCH(bool, serverUp);
        QFETCH(QByteArray, versionFile);
        QFETCH(bool, withLength);
        QFETCH(bool, newsThere);
        QFETCH(QString, error);
        test::FixedWorld world(QDateTime(m_today, QTime(9, 0)), QStringLiteral("ABC"));
        TempSettings settings;
        // Held by pointer so the unreachable row can destroy it before the check.
        auto server = std::make_unique<LoopbackServer>();
        if (!versionFile.isEmpty())
            server->set(kVer, {200, versionFile, withLength});
        if (newsThere)
            server->set(kNews, {200, "News"});
        settings.store().write(VersionSettings::Server, server->address());
        if (!serverUp)
            server.reset(); // nothing listens on the port any more
        // 120 days back, so a wrongly stored date would show as a change.
        const int before = dayNumber(m_today) - 120;
        settings.store().write(VersionSettings::Days, before);
        ScriptedPrompter prompter;

        VersionCheckDialog dialog;
        dialog.show();
        runCheck(dialog, prompter);

        const QStringList errors = prompter.texts(Prompter::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
        QVERIFY(prompter.texts(Prompter::Kind::Info).isEmpty());
        QVERIFY(prompter.texts(Prompter::Kind::Warning).isEmpty());
        QVERIFY2(dialog.statusText().startsWith(QLatin1String("Error : ")), qPrintable(dialog.statusText()));
        // Nothing stored; the check may be tried again; no busy cursor left.
        QCOMPARE(settings.store().read(VersionSettings::Days), before);
        QVERIFY(button(&dialog, "btnCheck")->isEnabled());
        QVERIFY(!button(&dialog, "btnUpdate")->isEnabled());
        // A failed check must restore any override cursor it set.
        QVERIFY(!QApplication::overrideCursor());
    }

    // "No" to the question: nothing is fetched.
    void noConnectionAsksNothing()
    {
        TempSettings settings;
        LoopbackServer server;
        settings.store().write(VersionSettings::Server, server.address());
        ScriptedPrompter prompter;
        // The question is answered No, so no fetch should start.
        prompter.answer(false);
        VersionCheckDialog dialog;
        dialog.show();
        // Alt+C reaches the check through its keyboard shortcut instead of a click.
        QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
        QVERIFY(!dialog.isChecking());
        // Gives any request that did start time to reach the server before the count is read.
        QTest::qWait(50);
        QCOMPARE(server.requests, 0);
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("pnlInfo"))->isVisible());
    }

    // Closing during a check ends it cleanly.
    void closeWhileFetching()
    {
        TempSettings settings;
        QTcpServer silent; // takes the connection and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // The address of the silent server, so the fetch stays open until the dialog goes.
        settings.store().write(VersionSettings::Server, QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
        ScriptedPrompter prompter;
        prompter.answer(true);
        auto dialog = std::make_unique<VersionCheckDialog>();
        dialog->show();
        dialog->checkNow();
        QVERIFY(dialog->isChecking());
        // Waits until the fetch has started: either the connection has reached the server or the
        // status reports it.
        QTRY_VERIFY(silent.hasPendingConnections() || dialog->statusText() == QLatin1String("Opening website"));
        // The dialog is destroyed while its fetch is still open.
        dialog.reset();
        QVERIFY(!QApplication::overrideCursor());
        // Lets late network events run after destruction, so callbacks into the dead dialog would
        // show here.
        QTest::qWait(50);
    }

    void reminder_data()
    {
        QTest::addColumn<int>("stored"); // days before today, or -1 for never set
        QTest::addColumn<bool>("reminds");
        QTest::addColumn<int>("after"); // days before today afterwards
        // Never set: no reminder, and today is stored (after 0).
        QTest::newRow("first run") << -1 << false << 0;
        // Exactly 90 days is not yet due and leaves the date as it was.
        QTest::newRow("90 days") << 90 << false << 90;
        // 91 days is due; the reminder stores today.
        QTest::newRow("91 days") << 91 << true << 0;
    }
    void reminder()
    {
        QFETCH(int, stored);
        QFETCH(bool, reminds);
        QFETCH(int, after);
        test::FixedWorld world(QDateTime(m_today, QTime(9, 0)), QStringLiteral("ABC"));
        TempSettings settings;
        if (stored >= 0)
            settings.store().write(VersionSettings::Days, dayNumber(m_today) - stored);
        ScriptedPrompter prompter;
        VersionCommands::remindIfDue();
        QCOMPARE(prompter.texts(Prompter::Kind::Info).size(), reminds ? 1 : 0);
        if (reminds)
            QCOMPARE(prompter.texts(Prompter::Kind::Info).first(),
                     QStringLiteral("It has been 3 months since checking for a new version.  Click on the Help | "
                                    "Version Check menu to make sure you have the latest version."));
        // With today fixed, the stored day must equal today less the row's after value.
        QCOMPARE(settings.store().read(VersionSettings::Days), dayNumber(m_today) - after);
    }

    // The main window's first showing runs the reminder, once; the Help
    // menu's commands open the two windows.
    void mainWindowCommands()
    {
        OfficeFixture office(m_today);
        // 100 days back, so the first showing is due for the reminder.
        office.settings().write(VersionSettings::Days, dayNumber(m_today) - 100);
        ScriptedPrompter prompter;
        office.show();
        // QTRY because the reminder may come after show() returns.
        QTRY_COMPARE(prompter.texts(Prompter::Kind::Info).size(), 1);
        QVERIFY(prompter.texts(Prompter::Kind::Info).first().startsWith(QLatin1String("It has been 3 months")));
        QCOMPARE(office.settings().read(VersionSettings::Days), dayNumber(m_today));

        QVERIFY(office.window().menus()->action(MenuAction::VersionCheck)->isEnabled());
        // Two steps, one for each window the two triggers open, each closed at once.
        test::ModalScript script({[](QWidget *w) { w->close(); }, [](QWidget *w) { w->close(); }});
        office.trigger(QStringLiteral("VersionCheck1"));
        office.trigger(QStringLiteral("About1"));
        QCOMPARE(script.seen, (QStringList{QStringLiteral("TfrmVersionCheck:Version Check"),
                                           QStringLiteral("AboutBox:How to contact us")}));
        // Still one info prompt: opening the windows does not repeat the reminder.
        QCOMPARE(prompter.texts(Prompter::Kind::Info).size(), 1);
    }

    void aboutBox()
    {
        TempSettings settings;
        AboutBox box;
        box.show();
        QString all;
        // Joins the text of every label so the checks below do not depend on which label shows
        // what.
        for (const QLabel *l : box.findChildren<QLabel *>())
            all += l->text() + QLatin1Char('\n');
        QVERIFY(all.contains(QLatin1String("Dayvault Professional")));
        QVERIFY(all.contains(QLatin1String("Version 4.0.2")));
        QVERIFY(all.contains(QLatin1String("https://www.brennick.com/")));
        QVERIFY(!box.findChild<QLabel *>(QStringLiteral("ProgramIcon"))->pixmap().isNull());
        QVERIFY(button(&box, "btnHomePage"));
        // OK is the default button, so Enter closes the box.
        QVERIFY(button(&box, "OKButton")->isDefault());
    }
};

QTEST_MAIN(TestVersionCheckDialog)
#include "tst_versioncheckdialog.moc"
