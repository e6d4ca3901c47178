/*
 * Checks how TextSpans finds links and words in a line and turns a link into a target. Each test
 * compares the substrings that a span list marks, so a wrong start or length shows up as wrong
 * text.
 */
#include "core/editing/TextSpans.h"

#include <QtTest>

using namespace dv;
using TextSpans::Span;

namespace {

// The text of each span, in order.
QStringList spanTexts(const QString &line, const QList<Span> &spans)
{
    QStringList texts;
    for (const Span &s : spans)
        texts << line.mid(s.start, s.length);
    return texts;
}

} // namespace

class TestTextSpans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Trailing punctuation and brackets stay outside a link, and a mail address counts as one
    // link. The word www standing alone is not a link.
    void links_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("http at end of sentence")
            << "See http://example.com/a?b=1." << QStringList{"http://example.com/a?b=1"};
        QTest::newRow("www in brackets") << "(www.brennick.com)" << QStringList{"www.brennick.com"};
        QTest::newRow("mail address") << "mail jo.doe@example.org, please" << QStringList{"jo.doe@example.org"};
        QTest::newRow("two links") << "https://a.example and ftp://b.example"
                                   << QStringList{"https://a.example", "ftp://b.example"};
        QTest::newRow("no link") << "meet at the www office" << QStringList{};
    }
    void links()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, found);
        QCOMPARE(spanTexts(line, TextSpans::links(line)), found);
    }

    void linkTargets()
    {
        QCOMPARE(TextSpans::linkTarget("www.brennick.com"), QString("http://www.brennick.com"));
        QCOMPARE(TextSpans::linkTarget("jo@example.org"), QString("mailto:jo@example.org"));
        QCOMPARE(TextSpans::linkTarget("https://x.example/@me"), QString("https://x.example/@me"));
    }

    // A token with a digit or underscore is dropped whole rather than split. Apostrophes inside a
    // word keep it together, and link text yields no words.
    void words_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("apostrophes inside") << "Don't call O'Neil" << QStringList{"Don't", "call", "O'Neil"};
        QTest::newRow("digits and underscores left out")
            << "room 12b at 3pm, file_name ok" << QStringList{"room", "at", "ok"};
        QTest::newRow("links left out") << "see www.teh.example now" << QStringList{"see", "now"};
        QTest::newRow("accented letters") << "café menu" << QStringList{"café", "menu"};
    }
    void words()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, found);
        QCOMPARE(spanTexts(line, TextSpans::words(line)), found);
    }
};

QTEST_GUILESS_MAIN(TestTextSpans)
#include "tst_textspans.moc"
