/*
 * Finds the spans of a line of notes that are links or spell-checkable words, in QChar offsets,
 * using two regular expressions that are built once and kept. words() runs links() first and drops
 * every word that overlaps a link, so the parts of an address are never spell-checked.
 */
#include "core/editing/TextSpans.h"

#include <QRegularExpression>

namespace dv::TextSpans {

namespace {

const QRegularExpression &linkPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"((?:(?:https?|ftp)://|www\.|mailto:)[^\s<>"]+|[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &wordPattern()
{
    // Runs of word characters with apostrophes inside ("don't", "O'Neil").
    static const QRegularExpression re(QStringLiteral(R"(\w+(?:['’]\w+)*)"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

bool isTrailingPunctuation(QChar c) { return QStringLiteral(".,;:!?)]}'\"").contains(c); }

bool overlaps(const Span &s, const QList<Span> &others)
{
    for (const Span &o : others)
        if (s.start < o.end() && o.start < s.end())
            return true;
    return false;
}

} // namespace

QList<Span> links(const QString &line)
{
    QList<Span> result;
    auto it = linkPattern().globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        int len = int(m.capturedLength());
        // Trailing punctuation is trimmed, so an address ending a sentence, or followed by ")",
        // does not take that character with it.
        while (len > 0 && isTrailingPunctuation(line.at(m.capturedStart() + len - 1)))
            --len;
        if (len > 4)
            result.append({int(m.capturedStart()), len});
    }
    return result;
}

QString linkTarget(const QString &linkText)
{
    // Lower case is used only for the tests; the returned target keeps the link text's own case.
    const QString lower = linkText.toLower();
    if (lower.startsWith(QLatin1String("www.")))
        return QStringLiteral("http://") + linkText;
    // Text that has an "@" but neither a scheme nor "mailto:" is taken as a plain mail address.
    if (!lower.contains(QLatin1String("://")) && !lower.startsWith(QLatin1String("mailto:")) &&
        linkText.contains(QLatin1Char('@')))
        return QStringLiteral("mailto:") + linkText;
    return linkText;
}

QList<Span> words(const QString &line)
{
    const QList<Span> linkSpans = links(line);
    QList<Span> result;
    auto it = wordPattern().globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        const Span s{int(m.capturedStart()), int(m.capturedLength())};
        const QString w = m.captured();
        bool skip = false;
        // A single digit or underscore anywhere drops the whole word, e.g. "abc1" or "a_b".
        for (QChar c : w)
            if (c.isDigit() || c == QLatin1Char('_'))
                skip = true;
        // The overlap test uses half-open spans, so a word that only touches a link's end is kept.
        if (!skip && !overlaps(s, linkSpans))
            result.append(s);
    }
    return result;
}

} // namespace dv::TextSpans
