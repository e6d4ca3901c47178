/*
 * Tests path joining, alias lookup in an engine config file and reduction of a host name to a
 * machine name. initTestCase points DAYVAULT_ENGINE_CONFIG at engine.ini inside a temporary dir
 * owned by the test object, so it must run before the aliasPath rows. Each of those rows then
 * writes or removes that file before the lookup. The temporary dir and its file are deleted along
 * with the test object.
 */
#include "core/common/PathHelpers.h"
#include "core/datastore/AliasConfig.h"

#include <QtTest>

using namespace dv;

class TestPathHelpers : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Truncate keeps a shorter config from ending in the tail of the previous row's text. A failed
    // QVERIFY here returns from this helper only, but QtTest still records the failure for the
    // current row.
    void writeConfig(const QByteArray &text)
    {
        QFile f(m_dir.filePath("engine.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private Q_SLOTS:
    void initTestCase() { qputenv("DAYVAULT_ENGINE_CONFIG", m_dir.filePath("engine.ini").toUtf8()); }

    void joinPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/srv/dayvault"
                               << "users.alx"
                               << "/srv/dayvault/users.alx";
        // A trailing separator is not doubled. A backslash counts as one too, as the next row
        // shows.
        QTest::newRow("folder ends in separator") << "/srv/dayvault/"
                                                  << "users.alx"
                                                  << "/srv/dayvault/users.alx";
        QTest::newRow("folder ends in backslash") << "C:\\Dayvault\\"
                                                  << "alarm.wav"
                                                  << "C:\\Dayvault\\alarm.wav";
        QTest::newRow("root") << "/"
                              << "priority.xxx"
                              << "/priority.xxx";
        // The name may itself contain separators and is appended unchanged.
        QTest::newRow("name with folder") << "/opt/dv"
                                          << "Priv/HOST"
                                          << "/opt/dv/Priv/HOST";
    }
    void joinPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(dv::joinPath(folder, name), path);
    }

    void aliasPath_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("path");
        QTest::newRow("data folder") << QByteArray("[PLANDEX]\nPATH=/srv/dayvault\n") << "PLANDEX"
                                     << "/srv/dayvault";
        // Section names match without regard to case.
        QTest::newRow("alias in other case") << QByteArray("[Plandex]\nPATH=/srv/dv\n") << "PLANDEX"
                                             << "/srv/dv";
        // Keys other than PATH are ignored, and a later PATH line in the section replaces an
        // earlier one.
        QTest::newRow("last PATH line wins")
            << QByteArray("[PLANDEX]\nPATH=/old\nTABLEPASSWORD=x\nPATH=/new\n") << "PLANDEX"
            << "/new";
        QTest::newRow("other alias") << QByteArray("[PLANDEX]\nPATH=/a\n[MORAV]\nPATH=/b\n") << "MORAV"
                                     << "/b";
        // A section without a PATH key yields an empty path, as do an unknown alias and a missing
        // file.
        QTest::newRow("server alias") << QByteArray("[PLANDEX]\nDRIVER=QPSQL\nHOST=db\nDATABASE=dv\n") << "PLANDEX"
                                      << "";
        QTest::newRow("unknown alias") << QByteArray("[PLANDEX]\nPATH=/a\n") << "NOPE"
                                       << "";
        QTest::newRow("no file") << QByteArray() << "PLANDEX"
                                 << "";
    }
    void aliasPath()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, alias);
        QFETCH(QString, path);
        // A null array marks the "no file" row. Writing it would create an empty engine.ini
        // instead of testing its absence.
        if (config.isNull())
            QFile::remove(m_dir.filePath("engine.ini"));
        else
            writeConfig(config);
        QCOMPARE(dv::aliasPath(alias), path);
    }

    void machineName_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "WS07"
                               << "WS07";
        QTest::newRow("punctuation dropped") << "anna-laptop"
                                             << "annalaptop";
        // The host is cut to 15 characters first, giving "front-desk-pc-0", and only then are the
        // dashes dropped, leaving 12 characters.
        QTest::newRow("cut to 15 first") << "front-desk-pc-0042.office.lan"
                                         << "frontdeskpc0";
        QTest::newRow("non-ASCII dropped") << "büro1"
                                           << "bro1";
        QTest::newRow("unreadable") << ""
                                    << "";
    }
    void machineName()
    {
        QFETCH(QString, host);
        QFETCH(QString, name);
        QCOMPARE(machineNameFrom(host), name);
    }
    // The real host name is unknown, so only the shape is checked: at most 15 ASCII letters and
    // digits, empty included.
    void thisMachine()
    {
        static const QRegularExpression reduced(QStringLiteral("^[A-Za-z0-9]{0,15}$"));
        QVERIFY(reduced.match(dv::machineName()).hasMatch());
    }
};

QTEST_GUILESS_MAIN(TestPathHelpers)
#include "tst_pathhelpers.moc"
