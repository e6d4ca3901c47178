// Mail and broadcasts reach a running program from another process (taskutil
// as the other workstation) through the store's change watcher, without
// waiting for the 30-second check: on SQLite and on PostgreSQL.
#include "core/datastore/AliasConfig.h"
#include "core/records/Tables.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/messaging/MessagingCommands.h"
#include "support/OfficeFixture.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace dv;
namespace U = Fields::Users;

// A generous cap on waiting for a delivery: it comes through the change watcher
// at once, and only a failure waits this long (or the 30-second check).
constexpr int kArrives = 10000;

class TestLiveDelivery : public QObject {
    Q_OBJECT

    // Runs taskutil on the office's store as workstation XYZ.
    static bool taskutil(const OfficeFixture &, const QTemporaryDir &dir, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DAYVAULT_ENGINE_CONFIG", dir.filePath("engine.ini"));
        p.setProcessEnvironment(env);
        p.start(QDir(qEnvironmentVariable("DV_BIN_DIR")).filePath("taskutil"), QStringList{"--alias", "LIVE"} + args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning() << p.readAllStandardError();
            return false;
        }
        return true;
    }

private Q_SLOTS:
    void arrivesLive_data() { test::addEngineRows(); }
    void arrivesLive()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        if (qEnvironmentVariableIsEmpty("DV_BIN_DIR"))
            QSKIP("DV_BIN_DIR names the folder of the built programs (CTest sets it)");
        OfficeFixture office(QDate::currentDate(), QTime::currentTime(), engine);
        test::insertRows(office.store(), TableNames::Users,
                         {{{U::Who, "ABC"}, {U::IsOn, true}}, {{U::Who, "XYZ"}, {U::IsOn, true}}});
        QTemporaryDir dir;
        {
            const QByteArray old = qgetenv("DAYVAULT_ENGINE_CONFIG");
            qputenv("DAYVAULT_ENGINE_CONFIG", dir.filePath("engine.ini").toUtf8());
            AliasSettings alias = office.storeSettings();
            alias.name = "LIVE";
            AliasConfig::setAlias(alias);
            qputenv("DAYVAULT_ENGINE_CONFIG", old);
        }
        office.show();
        auto *commands = office.window().findChild<MessagingCommands *>();
        QVERIFY(commands);
        QTRY_COMPARE(commands->lastMailCount(), 0);

        // Mail: the mailbox count rises and the hand-off file names it.
        QVERIFY(taskutil(office, dir, {"mail", "send", "XYZ", "ABC", "Lunch", "--note", "At noon?"}));
        QTRY_COMPARE_WITH_TIMEOUT(commands->lastMailCount(), 1, kArrives);
        QFile handOff(QDir(office.dataFolder()).filePath("users.alx"));
        QVERIFY(handOff.open(QIODevice::ReadOnly));
        QVERIFY2(handOff.readAll().contains("ABC\t"), "no mail line for ABC");

        // Broadcast: the receive dialog pops up.
        QString seen;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !seen.isEmpty())
                return;
            seen = w->windowTitle() + "|" + w->findChild<QTextEdit *>("reMessage")->toPlainText();
            QTimer::singleShot(0, w->findChild<QPushButton *>("btCancel"), &QPushButton::click);
        });
        poll.start();
        QVERIFY(taskutil(office, dir, {"broadcast", "XYZ", "ABC;", "Fire drill now"}));
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), kArrives);
        QCOMPARE(seen, QString("Receive new broadcast message|Fire drill now"));
    }
};

QTEST_MAIN(TestLiveDelivery)
#include "tst_livedelivery.moc"
