/*
 * Exercises the single-instance guard inside a private runtime folder. A first instance takes the
 * lock file there; a second fails to take it and messages the first instead, which then emits
 * raiseRequested. Destroying the holder frees the lock, notifying with no holder fails, and
 * bringToFront un-minimises a widget.
 */
#include "gui/startup/SingleInstance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace dv;

class TestSingleInstance : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;

private Q_SLOTS:
    // Runs once before every test slot, so each SingleInstance below puts its lock file in this
    // owner-only folder, which the startsWith check confirms.
    void initTestCase()
    {
        // The account's runtime folder is the test's own.
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }

    void secondCopyReachesTheFirst()
    {
        SingleInstance first;
        QVERIFY(first.acquire());
        QVERIFY(first.lockFilePath().startsWith(m_runtime.path()));
        QVERIFY(first.lockFilePath().endsWith(QLatin1String("/Dayvault Professional.lock")));
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);

        SingleInstance second;
        QVERIFY(!second.acquire());
        QVERIFY(second.notifyRunningCopy());
        // wait spins the event loop for up to five seconds, which lets the message from the second
        // instance reach the first while both still exist.
        QVERIFY(raised.wait(5000));
    }

    void lockIsFreedWithTheFirstCopy()
    {
        {
            SingleInstance first;
            QVERIFY(first.acquire());
        }
        SingleInstance next;
        QVERIFY(next.acquire());
    }

    void nobodyToNotify()
    {
        SingleInstance lonely;
        QVERIFY(!lonely.notifyRunningCopy());
    }

    void bringToFrontRestoresMinimised()
    {
        QWidget w;
        w.showMinimized();
        SingleInstance::bringToFront(&w);
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
