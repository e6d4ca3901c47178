/*
 * Checks the version check's pure parts plus the news viewer. It covers reading the version file's
 * bytes into the latest version and the date it was updated, the out-of-date test, and the message
 * and status texts. It also covers the refusal of downloads that are binary or too large, how the
 * addresses are built from settings, and when the 90-day reminder falls due. The remaining slots
 * feed NewsDocument RTF, HTML and damaged RTF and look at the text, the formats and the resources
 * that result. Each slot stands alone; only addressesComeFromTheSettings touches settings, and it
 * does so through TempSettings.
 */
#include "core/datastore/DayCount.h"
#include "core/version/NewsDocument.h"
#include "core/version/VersionCheck.h"
#include "core/version/VersionSettings.h"
#include "support/TempSettings.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

using namespace dv;
namespace VC = dv::VersionCheck;

class TestVersionCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives raw bytes and what parsing should yield: the first line is the latest
    // version, the second is the updated date, and any later lines are ignored. The "same" row
    // expects no out-of-date for 4.0.2, so the running version compares equal to that text.
    void versionFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("updated");
        QTest::addColumn<bool>("outOfDate");
        QTest::newRow("same") << QByteArray("4.0.2\n12 March 2026\n") << "4.0.2"
                              << "12 March 2026" << false;
        // CRLF endings must be split the same way as bare LF, with no CR left on either value.
        QTest::newRow("crlf, more lines") << QByteArray("4.0.2\r\n1 May\r\nignored\r\n") << "4.0.2"
                                          << "1 May" << false;
        QTest::newRow("newer") << QByteArray("4.1.0\n2027-01-05") << "4.1.0"
                               << "2027-01-05" << true;
        // The compare is exact: trailing spaces make another version.
        QTest::newRow("trailing spaces") << QByteArray("4.0.2  \nmay") << "4.0.2  "
                                         << "may" << true;
        // With no second line the updated date is empty, but the version still matches, so it is
        // not out of date.
        QTest::newRow("one line") << QByteArray("4.0.2") << "4.0.2"
                                  << "" << false;
        // With no bytes at all, latest is empty and so differs from the running version, which
        // counts as out of date.
        QTest::newRow("empty") << QByteArray() << ""
                               << "" << true;
    }
    void versionFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, latest);
        QFETCH(QString, updated);
        QFETCH(bool, outOfDate);
        // isOutOfDate works on the parsed result only, so each row checks parsing and comparison
        // together.
        const VC::VersionFile f = VC::parseVersionFile(bytes);
        QCOMPARE(f.latest, latest);
        QCOMPARE(f.updated, updated);
        QCOMPARE(VC::isOutOfDate(f), outOfDate);
    }

    void messages()
    {
        // The out-of-date message names both the newer version and its date, while the status line
        // names only the date.
        const VC::VersionFile newer{QStringLiteral("4.1.0"), QStringLiteral("5 January 2027")};
        QCOMPARE(
            VC::resultMessage(newer),
            QStringLiteral("Your version is out of date, the latest version is 4.1.0 last updated on 5 January 2027"));
        QCOMPARE(VC::resultStatus(newer), QStringLiteral("Out of date!  Last version was on 5 January 2027"));
        // When the versions match, the date "x" appears in neither text, and the status is the
        // same as the message.
        const VC::VersionFile same{QStringLiteral("4.0.2"), QStringLiteral("x")};
        QCOMPARE(VC::resultMessage(same), QStringLiteral("You have the latest version - 4.0.2"));
        QCOMPARE(VC::resultStatus(same), VC::resultMessage(same));
    }

    void refusals()
    {
        // Tabs, CR, LF and form feed all count as text, so none of them trigger a refusal.
        QVERIFY(!VC::refusal("4.0.2\r\n\tok\f\n", 100, QStringLiteral("version file")));
        // Bytes above 0x7F, whether as valid UTF-8 or as a lone byte, are not taken as binary.
        QVERIFY(!VC::refusal("caf\xc3\xa9 \xe9", 100, QStringLiteral("version file")));
        // The length 8 is passed so that the NUL survives: 6 bytes of "4.0.2\n", then NUL and
        // 0x01. Built from the C string alone, the array would stop at the NUL.
        const auto binary = VC::refusal(QByteArray("4.0.2\n\0\x01", 8), 100, QStringLiteral("version file"));
        QVERIFY(binary && binary->contains(QLatin1String("not a text file")));
        // The limit is inclusive: 101 bytes against a limit of 100 is refused, and exactly 100
        // bytes passes.
        const auto big = VC::refusal(QByteArray(101, 'a'), 100, QStringLiteral("news"));
        QVERIFY(big && big->contains(QLatin1String("larger than")));
        QVERIFY(!VC::refusal(QByteArray(100, 'a'), 100, QStringLiteral("news")));
    }

    // With empty settings the built-in addresses apply. Writing a server and a file path then
    // changes only the version file address.
    void addressesComeFromTheSettings()
    {
        TempSettings settings;
        VC::Addresses a = VC::addresses();
        QCOMPARE(a.versionFile.toString(), QStringLiteral("https://www.brennick.com/version/plandex/ver.txt"));
        QCOMPARE(a.news.toString(), QStringLiteral("https://www.brennick.com/version/plandex/note.rtf"));
        QCOMPARE(a.updatePage.toString(), QStringLiteral("https://www.brennick.com/version/plandex/update.htm"));
        // The server is given with a port and a trailing slash but no scheme, and the expected
        // result shows http added and the path joined after the slash.
        settings.store().write(VersionSettings::Server, QStringLiteral("mirror.example.org:8080/"));
        settings.store().write(VersionSettings::VersionFilePath, QStringLiteral("v.txt"));
        a = VC::addresses();
        QCOMPARE(a.versionFile.toString(), QStringLiteral("http://mirror.example.org:8080/v.txt"));
        // The home page does not follow the server setting.
        QCOMPARE(VC::homePage().toString(), QStringLiteral("https://www.brennick.com/"));
    }

    // A stored value of -1 means never set and gives SetQuietly. Otherwise the gap is counted in
    // days: 90 days gives no reminder and 91 days gives one.
    void reminder_data()
    {
        QTest::addColumn<int>("daysBefore"); // stored day relative to today, or absolute when never set
        QTest::addColumn<bool>("neverSet");
        QTest::addColumn<int>("expected");
        QTest::newRow("never set") << 0 << true << int(VC::Reminder::SetQuietly);
        QTest::newRow("90 days") << 90 << false << int(VC::Reminder::None);
        QTest::newRow("91 days") << 91 << false << int(VC::Reminder::Remind);
        QTest::newRow("today") << 0 << false << int(VC::Reminder::None);
        // A stored day 91 days after today reminds as well, so a date in the future is treated
        // like one 91 days past.
        QTest::newRow("91 days ahead (clock put back)") << -91 << false << int(VC::Reminder::Remind);
    }
    void reminder()
    {
        QFETCH(int, daysBefore);
        QFETCH(bool, neverSet);
        QFETCH(int, expected);
        const QDate today(2026, 12, 14);
        // For example, daysBefore -91 stores dayNumber(today) + 91.
        const int stored = neverSet ? -1 : dayNumber(today) - daysBefore;
        QCOMPARE(int(VC::reminderDue(stored, today)), expected);
        // Day 0 is no reminder date at all.
        QCOMPARE(VC::reminderDue(0, today), VC::Reminder::None);
    }

    // The RTF mixes ignored groups (the font table, the colour table, \* destinations and a
    // picture) with text, escapes and formatting. The test checks that only the text survives,
    // with its alignment, bold, size and italic.
    void rtfNews()
    {
        const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                               "{\\*\\generator Writer;}\\pard\\qc\\b\\fs32 New in 4.1\\b0\\fs20\\par\n"
                               "\\pard Caf\\'e9 \\u8364? prices \\i up\\i0  \\{braces\\}\\line second line\\par"
                               "{\\pict\\pngblip 89504e47}\\tab end}";
        NewsDocument doc;
        doc.setNews(rtf);
        // \line gives a line break inside a block, and the plain-text view turns it into '\n'.
        // That is why there are four lines here but three blocks below.
        const QStringList lines = doc.toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("New in 4.1"));
        // (The line break reads as a line end in plain text.)
        QCOMPARE(lines.value(1), QStringLiteral("Café € prices up {braces}"));
        QCOMPARE(lines.value(2), QStringLiteral("second line"));
        // The picture group leaves nothing behind, and \tab becomes a real tab character.
        QCOMPARE(lines.value(3), QStringLiteral("\tend"));
        // Each \par ends a block, so two \par plus the closing text give three blocks.
        QCOMPARE(doc.blockCount(), 3);
        // \qc sets centring, and only the horizontal bits of the alignment are compared.
        QCOMPARE(int(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
        QTextCursor c(doc.firstBlock());
        // charFormat reads the format of the character before the cursor, so one step right gives
        // the format of the first letter.
        c.movePosition(QTextCursor::Right);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        // \fs counts half points, so \fs32 gives 16 points.
        QCOMPARE(c.charFormat().fontPointSize(), 16.0);
        const int up = doc.toPlainText().indexOf(QLatin1String("up"));
        // up + 1 lands after 'u', so the format read is the format of "up".
        c.setPosition(up + 1);
        QVERIFY(c.charFormat().fontItalic());
        // \b0 earlier ended the bold, so the italic text has normal weight.
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
    }

    // Nothing the news names is loaded: no remote address, no file here.
    void newsLoadsNoResources()
    {
        QTemporaryDir dir;
        // A real image exists at the local path, so a null resource below shows it was not loaded,
        // not that it was absent.
        QImage(4, 4, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("x.png")));
        const QUrl local = QUrl::fromLocalFile(dir.filePath(QStringLiteral("x.png")));
        NewsDocument doc;
        doc.setNews(QStringLiteral("<html><body><p>News</p><img src=\"%1\"><img src=\"http://127.0.0.1:9/t.png\">"
                                   "<link rel=stylesheet href=\"http://127.0.0.1:9/s.css\"></body></html>")
                        .arg(local.toString())
                        .toUtf8());
        QVERIFY(doc.toPlainText().contains(QLatin1String("News")));
        // Neither the local file nor the remote image is loaded into the document as a resource.
        QVERIFY(doc.resource(QTextDocument::ImageResource, local).isNull());
        QVERIFY(doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://127.0.0.1:9/t.png"))).isNull());
        // Plain text stays plain.
        doc.setNews("Just <text");
        // Text with no markup is shown as it is, and the lone '<' is kept.
        QCOMPARE(doc.toPlainText(), QStringLiteral("Just <text"));
    }

    // Broken input never hangs or crashes: unbalanced groups, a cut-off
    // escape, deep nesting, a huge \bin.
    void rtfDamage()
    {
        for (const QByteArray &rtf :
             {QByteArray("{\\rtf1 open {{{ text"), QByteArray("{\\rtf1 }}}} x \\'"), QByteArray("{\\rtf1 \\u"),
              QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "deep", QByteArray("{\\rtf1 \\bin999999999 x}"),
              QByteArray("{\\rtf1 \\fs99999999999999 big}")}) {
            NewsDocument doc;
            doc.setNews(rtf);
            // None of these inputs holds 100 characters of visible text, so anything longer would
            // mean escaped or raw data leaked into the text.
            QVERIFY(doc.toPlainText().size() < 100);
        }
    }
};

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
