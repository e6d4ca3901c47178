#include "core/settings/SettingsStore.h"
#include "support/TempSettings.h"

#include <QtTest>

#include <climits>

using namespace dv;

class TestSettingsStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_configHome;

private Q_SLOTS:
    void initTestCase()
    {
        // The account's default file must never be the real one here.
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toUtf8());
    }

    void integerRoundTrip_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("value");
        QTest::newRow("positive") << "Options" << 38000;
        QTest::newRow("negative") << "Options" << -1;
        QTest::newRow("zero") << "Memorize" << 0;
        QTest::newRow("smallest") << "Task" << INT_MIN;
        QTest::newRow("largest") << "Task" << INT_MAX;
        QTest::newRow("under the root") << "" << 307;
    }
    void integerRoundTrip()
    {
        QFETCH(QString, section);
        QFETCH(int, value);
        TempSettings temp;
        temp.store().writeInteger(section, "Value", value);
        temp.store().sync();
        SettingsStore reopened(temp.filePath());
        QCOMPARE(reopened.readInteger(section, "Value", 12345), value);
        QCOMPARE(reopened.readString(section, "Value"), QString::number(value)); // kept as decimal text
    }

    void boolRoundTrip()
    {
        TempSettings temp;
        temp.store().writeBool("Options", "Shadows", true);
        temp.store().writeBool("Options", "Confirm", false);
        temp.store().sync();
        SettingsStore reopened(temp.filePath());
        QCOMPARE(reopened.readBool("Options", "Shadows", false), true);
        QCOMPARE(reopened.readBool("Options", "Confirm", true), false);
        QCOMPARE(reopened.readString("Options", "Shadows"), QString("1"));
        QCOMPARE(reopened.readString("Options", "Confirm"), QString("0"));
    }

    void stringRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "ABC";
        QTest::newRow("empty") << "";
        QTest::newRow("path with spaces") << "/home/anna/Dayvault Pro/data";
        QTest::newRow("commas and quotes") << "a, b \"c\", d";
        QTest::newRow("tabs and tildes") << "Subject\t20\tSubject\tF~";
        QTest::newRow("leading at-sign") << "@Variant(x)";
        QTest::newRow("non-ASCII") << "Grüße, Œuvre";
        QTest::newRow("semicolon and hash") << "; not a comment # nor this";
    }
    void stringRoundTrip()
    {
        QFETCH(QString, value);
        TempSettings temp;
        temp.store().writeString("WebCal", "LastFile", value);
        temp.store().sync();
        SettingsStore reopened(temp.filePath());
        QCOMPARE(reopened.readString("WebCal", "LastFile", "default"), value);
    }

    // Values written by hand into the file, as a user or another program might.
    void handWrittenTextWithCommas()
    {
        TempSettings temp;
        temp.setFileText("[WebCal]\nLastFolder=/srv/a,b,c\n");
        QCOMPARE(temp.store().readString("WebCal", "LastFolder"), QString("/srv/a,b,c"));
    }

    void readInteger_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("250") << 250;
        QTest::newRow("negative decimal") << QByteArray("-40") << -40;
        QTest::newRow("hex lower prefix") << QByteArray("0x1F") << 31;
        QTest::newRow("hex upper prefix") << QByteArray("0X00ff") << 255;
        QTest::newRow("hex all bits") << QByteArray("0xFFFFFFFF") << -1;
        QTest::newRow("hex too long") << QByteArray("0x100000000") << 42;
        QTest::newRow("hex without digits") << QByteArray("0x") << 42;
        QTest::newRow("hex bad digit") << QByteArray("0x1G") << 42;
        QTest::newRow("hex twice") << QByteArray("0x0x1") << 42;
        QTest::newRow("pascal hex") << QByteArray("$1F") << 42;
        QTest::newRow("letters") << QByteArray("abc") << 42;
        QTest::newRow("trailing letters") << QByteArray("12abc") << 42;
        QTest::newRow("fraction") << QByteArray("1.5") << 42;
        QTest::newRow("empty") << QByteArray("") << 42;
        QTest::newRow("out of range") << QByteArray("99999999999") << 42;
    }
    void readInteger()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        TempSettings temp;
        temp.setFileText("[Options]\nSplash=" + text + "\n");
        QCOMPARE(temp.store().readInteger("Options", "Splash", 42), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("one") << QByteArray("1") << false << true;
        QTest::newRow("zero") << QByteArray("0") << true << false;
        QTest::newRow("other non-zero") << QByteArray("7") << false << true;
        QTest::newRow("negative") << QByteArray("-1") << false << true;
        QTest::newRow("hex zero") << QByteArray("0x0") << true << false;
        QTest::newRow("word true, default no") << QByteArray("true") << false << false;
        QTest::newRow("word true, default yes") << QByteArray("true") << true << true;
        QTest::newRow("empty, default yes") << QByteArray("") << true << true;
    }
    void readBool()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        TempSettings temp;
        temp.setFileText("[Options]\nConfirm=" + text + "\n");
        QCOMPARE(temp.store().readBool("Options", "Confirm", defaultValue), expected);
    }

    void missingValuesGiveDefaults()
    {
        TempSettings temp;
        temp.setFileText("[Options]\nUser=ABC\n");
        SettingsStore &s = temp.store();
        // Missing section.
        QCOMPARE(s.readInteger("Memorize", "Top", 10), 10);
        QCOMPARE(s.readBool("Memorize", "Done", false), false);
        QCOMPARE(s.readString("WebCal", "LastFolder", "x"), QString("x"));
        // Missing value in a present section.
        QCOMPARE(s.readInteger("Options", "Days", -1), -1);
        QCOMPARE(s.readBool("Options", "Shadows", true), true);
        QCOMPARE(s.readString("Options", "AlarmPath"), QString());
        QVERIFY(!s.contains("Options", "Days"));
        QVERIFY(s.contains("Options", "User"));
    }

    void missingFileGivesDefaults()
    {
        QTemporaryDir dir;
        SettingsStore s(dir.filePath("none/Dayvault Pro.ini"));
        QCOMPARE(s.readInteger("Options", "Splash", 0), 0);
        QCOMPARE(s.readBool("Options", "Confirm", true), true);
        QCOMPARE(s.readLastUser(), QString());
        QCOMPARE(s.readProperty(RootProperties::MainClientWidth), 630);
        QVERIFY(!QFile::exists(s.fileName()));
    }

    void colours_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("red") << QByteArray("255") << QColor(255, 0, 0);
        QTest::newRow("aqua") << QByteArray("16776960") << QColor(0, 255, 255);
        QTest::newRow("blue, hex") << QByteArray("0xFF0000") << QColor(0, 0, 255);
        QTest::newRow("mixed") << QByteArray("8421504") << QColor(128, 128, 128);
        QTest::newRow("not a colour") << QByteArray("-2147483643") << QColor(1, 2, 3);
        QTest::newRow("unreadable") << QByteArray("red") << QColor(1, 2, 3);
    }
    void colours()
    {
        QFETCH(QByteArray, text);
        QFETCH(QColor, expected);
        TempSettings temp;
        temp.setFileText("[Options]\nDoneColor=" + text + "\n");
        QCOMPARE(temp.store().readColor("Options", "DoneColor", QColor(1, 2, 3)), expected);
    }
    void colourRoundTrip()
    {
        TempSettings temp;
        temp.store().writeColor("Options", "HolidayColorBG", QColor(0x12, 0x34, 0x56));
        QCOMPARE(temp.store().readInteger("Options", "HolidayColorBG", 0), 0x563412);
        QCOMPARE(temp.store().readColor("Options", "HolidayColorBG", Qt::black), QColor(0x12, 0x34, 0x56));
    }

    void gridLayoutText()
    {
        TempSettings temp;
        const QStringList columns{"Time\t6\tTime\tF", "Subject\t30\tSubject"};
        temp.store().saveGridLayout("Main", "GridDay", columns);
        QCOMPARE(temp.store().readString("Main", "GridDay"), QString("2~Time\t6\tTime\tF~Subject\t30\tSubject~"));
        temp.store().sync();
        SettingsStore reopened(temp.filePath());
        QStringList restored{"as designed"};
        QVERIFY(reopened.restoreGridLayout("Main", "GridDay", restored));
        QCOMPARE(restored, columns);
    }

    void restoreGridLayout_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QStringList>("expected");
        const QStringList designed{"Date\t10\tDate", "Who\t8\tWho"};
        QTest::newRow("exact") << "2~A\t1\tA~B\t2\tB~" << true << QStringList{"A\t1\tA", "B\t2\tB"};
        QTest::newRow("count exceeds descriptions") << "5~A~B~" << true << QStringList{"A", "B"};
        QTest::newRow("count below descriptions") << "1~A~B~" << true << QStringList{"A"};
        QTest::newRow("last description unterminated") << "3~A~B~C" << true << QStringList{"A", "B"};
        QTest::newRow("empty description kept") << "2~~B~" << true << QStringList{"", "B"};
        QTest::newRow("empty value") << "" << false << designed;
        QTest::newRow("no tilde") << "2" << false << designed;
        QTest::newRow("count unreadable") << "x~A~" << false << designed;
        QTest::newRow("zero count") << "0~" << false << designed;
        QTest::newRow("no description found") << "3~A" << false << designed;
    }
    void restoreGridLayout()
    {
        QFETCH(QString, stored);
        QFETCH(bool, restored);
        QFETCH(QStringList, expected);
        TempSettings temp;
        temp.store().writeString("Holiday", "Grid", stored);
        QStringList columns{"Date\t10\tDate", "Who\t8\tWho"};
        QCOMPARE(temp.store().restoreGridLayout("Holiday", "Grid", columns), restored);
        QCOMPARE(columns, expected);
    }
    void restoreMissingGridLayout()
    {
        TempSettings temp;
        QStringList columns{"Date\t10\tDate"};
        QVERIFY(!temp.store().restoreGridLayout("IOMail", "gridRead", columns));
        QCOMPARE(columns, QStringList{"Date\t10\tDate"});
    }

    void windowPlacementRoundTrip()
    {
        TempSettings temp;
        WindowPlacement p{0, 1, -1, -1, -4, -4, 120, 80, 760, 520};
        temp.store().saveWindowPlacement("frmBrowse", "frmMsgBrowse", p);
        QCOMPARE(temp.store().readString("frmBrowse", "frmMsgBrowse"), QString("0 1 -1 -1 -4 -4 120 80 760 520 "));
        WindowPlacement restored;
        QVERIFY(temp.store().restoreWindowPlacement("frmBrowse", "frmMsgBrowse", restored));
        QCOMPARE(restored, p);
        QCOMPARE(restored.normalRect(), QRect(120, 80, 640, 440));
    }

    void windowPlacementIgnored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("left equals right") << "0 1 -1 -1 -1 -1 300 10 300 400 ";
        QTest::newRow("left beyond right") << "0 1 -1 -1 -1 -1 500 10 300 400 ";
        QTest::newRow("nine integers") << "0 1 -1 -1 -1 -1 10 10 300 ";
        QTest::newRow("not integers") << "0 1 -1 -1 -1 -1 a b c d ";
        QTest::newRow("empty") << "";
    }
    void windowPlacementIgnored()
    {
        QFETCH(QString, stored);
        TempSettings temp;
        temp.store().writeString("frmTaskGrid", "frmNote", stored);
        WindowPlacement p{2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        const WindowPlacement before = p;
        QVERIFY(!temp.store().restoreWindowPlacement("frmTaskGrid", "frmNote", p));
        QCOMPARE(p, before);
    }

    void propertyValuesLiveUnderTheRoot()
    {
        TempSettings temp;
        QCOMPARE(temp.store().readProperty(RootProperties::MainSplit2), 307);
        QCOMPARE(temp.store().readProperty(RootProperties::SearchLeft), -1);
        temp.store().writeProperty(RootProperties::MainSplit2, 333);
        QCOMPARE(temp.store().readInteger(QString(), "Split2", 0), 333);
        QVERIFY(!temp.store().contains("Main", "Split2"));
        temp.store().sync();
        SettingsStore reopened(temp.filePath());
        QCOMPARE(reopened.readProperty(RootProperties::MainSplit2), 333);
    }

    void lastUser()
    {
        TempSettings temp;
        QCOMPARE(temp.store().readLastUser(), QString());
        temp.store().saveLastUser("ABC");
        QCOMPARE(temp.store().readLastUser(), QString("ABC"));
        QCOMPARE(temp.store().readString("Options", "User"), QString("ABC"));
    }

    void instanceIsReplaceable()
    {
        QCOMPARE(SettingsStore::defaultFilePath(), m_configHome.filePath("Brennick Corporation/Dayvault Pro.ini"));
        {
            TempSettings temp;
            QCOMPARE(&SettingsStore::instance(), &temp.store());
            SettingsStore::instance().writeInteger("Options", "Splash", 5);
            QCOMPARE(temp.store().readInteger("Options", "Splash", 0), 5);
        }
        // The fixture's store is gone; the instance no longer points at it.
        QCOMPARE(SettingsStore::instance().fileName(), SettingsStore::defaultFilePath());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
