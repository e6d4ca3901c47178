#include "core/startup/NetDirIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

class TestNetDirIni : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    void writeIni(const QByteArray &text)
    {
        QFile f(NetDirIni::filePath(m_dir.path()));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray iniText()
    {
        QFile f(NetDirIni::filePath(m_dir.path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init() { QFile::remove(NetDirIni::filePath(m_dir.path())); }

    void missingFileReadsXx()
    {
        QCOMPARE(NetDirIni::readNetDir(m_dir.path()), QStringLiteral("xx"));
        QVERIFY(NetDirIni::isUnset(NetDirIni::readNetDir(m_dir.path())));
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("netDir");
        QTest::addColumn<bool>("unset");
        QTest::newRow("plain") << QByteArray("[Options]\r\nNetDir=/srv/office/net\r\n")
                               << QStringLiteral("/srv/office/net") << false;
        QTest::newRow("one trailing slash dropped")
            << QByteArray("[Options]\nNetDir=/srv/net//\n") << QStringLiteral("/srv/net/") << false;
        QTest::newRow("trailing backslash kept")
            << QByteArray("[Options]\nNetDir=F:\\NET\\\n") << QStringLiteral("F:\\NET\\") << false;
        QTest::newRow("names ignore case") << QByteArray("[options]\nnetdir=/n\n") << QStringLiteral("/n") << false;
        QTest::newRow("empty value") << QByteArray("[Options]\nNetDir=\n") << QString() << true;
        QTest::newRow("only spaces") << QByteArray("[Options]\nNetDir=   \n") << QString() << true;
        QTest::newRow("key in another section") << QByteArray("[Other]\nNetDir=/x\n") << QStringLiteral("xx") << true;
        QTest::newRow("no key") << QByteArray("[Options]\nFoo=1\n") << QStringLiteral("xx") << true;
    }
    void read()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, netDir);
        QFETCH(bool, unset);
        writeIni(ini);
        QCOMPARE(NetDirIni::readNetDir(m_dir.path()), netDir);
        QCOMPARE(NetDirIni::isUnset(NetDirIni::readNetDir(m_dir.path())), unset);
    }

    void writeCreatesAndReplaces()
    {
        QVERIFY(NetDirIni::writeNetDir(m_dir.path(), QStringLiteral("/srv/a")));
        QCOMPARE(iniText(), QByteArray("[Options]\r\nNetDir=/srv/a\r\n"));
        writeIni("; comment\r\n[Other]\r\nX=1\r\n[Options]\r\nLang=en\r\nNetDir=/old\r\n");
        QVERIFY(NetDirIni::writeNetDir(m_dir.path(), QStringLiteral("/srv/b")));
        QCOMPARE(iniText(), QByteArray("; comment\r\n[Other]\r\nX=1\r\n[Options]\r\nLang=en\r\nNetDir=/srv/b\r\n"));
        QCOMPARE(NetDirIni::readNetDir(m_dir.path()), QStringLiteral("/srv/b"));
    }

    void writeFailsInMissingFolder()
    {
        QString error;
        QVERIFY(!NetDirIni::writeNetDir(m_dir.filePath(QStringLiteral("no/such")), QStringLiteral("/x"), &error));
        QVERIFY(!error.isEmpty());
    }

    // An installed program keeps the workstation's files in the user's data
    // folder; a copy run from its own folder keeps them beside itself.
    void workstationFolder()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        const QString user = home.path() + QStringLiteral("/dayvault");
        QCOMPARE(NetDirIni::workstationFolder(m_dir.path()), m_dir.path());
        QCOMPARE(NetDirIni::workstationFolder(QStringLiteral("/usr/bin")), user);
        QCOMPARE(NetDirIni::workstationFolder(QStringLiteral("/usr/local/bin/")), user);
        QCOMPARE(NetDirIni::workstationFolder(QStringLiteral("/usrx/bin")), QStringLiteral("/usrx/bin"));
        QCOMPARE(NetDirIni::filePath(QStringLiteral("/usr/bin")), user + QStringLiteral("/NETDIR.INI"));
        QVERIFY(NetDirIni::writeNetDir(QStringLiteral("/usr/bin"), QStringLiteral("/srv/net")));
        QCOMPARE(NetDirIni::readNetDir(QStringLiteral("/usr/bin")), QStringLiteral("/srv/net"));
        QVERIFY(QFile::exists(user + QStringLiteral("/NETDIR.INI")));
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_GUILESS_MAIN(TestNetDirIni)
#include "tst_netdirini.moc"
