// The day's notes pane: addresses written as text are links, a click opens
// web and mail addresses through the desktop, and nothing else.
#include "gui/mainwindow/DayPanel.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QTextCursor>
#include <QtTest>

using namespace dv;

// Takes the place of the desktop's handler for the schemes it registers.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registers this object as the handler for each given scheme, so QDesktopServices::openUrl on
    // those schemes calls open() instead of the desktop.
    explicit UrlCatcher(const QStringList &schemes) : m_schemes(schemes)
    {
        for (const QString &s : m_schemes)
            QDesktopServices::setUrlHandler(s, this, "open");
    }
    // Unregisters every scheme, so no later openUrl call is sent to an object that no longer
    // exists.
    ~UrlCatcher() override
    {
        for (const QString &s : m_schemes)
            QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> opened;

public Q_SLOTS:
    // Has to be a slot: setUrlHandler calls it by the name "open".
    void open(const QUrl &url) { opened << url; }

private:
    QStringList m_schemes;
};

namespace {

// Clicks the middle of the given text in the pane.
void clickOn(QTextBrowser *pane, const QString &text)
{
    // Only the first occurrence of the text is used. A failed QVERIFY returns from this helper
    // alone, but the failure is still recorded for the test.
    const int at = pane->toPlainText().indexOf(text);
    QVERIFY(at >= 0);
    QTextCursor c(pane->document());
    c.setPosition(at + text.size() / 2);
    const QPoint p = pane->cursorRect(c).center();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, p);
}

} // namespace

class TestDayNotes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressesBecomeLinks_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("opened");
        // An address written without a scheme is expected to open as http.
        QTest::newRow("plain www") << "Agenda at www.example.com today"
                                   << "www.example.com"
                                   << "http://www.example.com";
        // The opened URL stops at the line break, so "second line" is not part of the link.
        QTest::newRow("plain https") << "See https://example.org/a?b=1\nsecond line"
                                     << "example.org"
                                     << "https://example.org/a?b=1";
        QTest::newRow("mail in rich text") << "<p>Write to <b>ann@example.com</b></p>"
                                           << "ann@example.com"
                                           << "mailto:ann@example.com";
        QTest::newRow("stored link kept") << R"(<p><a href="https://example.net/x">the page</a></p>)"
                                          << "the page"
                                          << "https://example.net/x";
        // The file scheme is caught too, so an opened file link would show up in the list; an
        // empty expectation means nothing was opened.
        QTest::newRow("local file link not opened") << R"(<p><a href="file:///usr/bin/xterm">run me</a></p>)"
                                                    << "run me"
                                                    << "";
    }
    void addressesBecomeLinks()
    {
        QFETCH(QString, notes);
        QFETCH(QString, clicked);
        QFETCH(QString, opened);
        UrlCatcher catcher({"http", "https", "mailto", "file"});
        DayPanel panel(nullptr);
        panel.resize(600, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.showNotes(notes, false);
        clickOn(panel.memWhat(), clicked);
        // An empty "opened" column means no URL at all may reach the catcher.
        QCOMPARE(catcher.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }

    // Text around a link stays plain.
    void onlyTheAddressIsALink()
    {
        DayPanel panel(nullptr);
        panel.showNotes(QStringLiteral("Call www.example.com now"), false);
        QTextCursor c(panel.memWhat()->document());
        // charFormat gives the format of the character before the cursor. Position 3 checks the
        // "l" of "Call", 8 checks a "w" of the address, and 22 checks the "n" of "now".
        c.setPosition(3);
        QVERIFY(!c.charFormat().isAnchor());
        c.setPosition(8);
        QCOMPARE(c.charFormat().anchorHref(), QStringLiteral("http://www.example.com"));
        c.setPosition(22);
        QVERIFY(!c.charFormat().isAnchor());
    }
};

QTEST_MAIN(TestDayNotes)
#include "tst_daynotes.moc"
