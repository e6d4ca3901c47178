#include "core/common/TextHelpers.h"

#include <QStringList>

namespace dv {

namespace {

bool isBlankChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == 8 || u == 10 || u == 13 || u == 32;
}

bool isAllDigits(const QString &word)
{
    if (word.isEmpty())
        return false;
    for (QChar c : word)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Finds the next word of text from pos, words being separated by blanks.
// A word is only looked for while a non-blank character stands before the
// last character of the rest, so a lone final character is never a word.
bool nextWord(const QString &text, qsizetype &pos, QString &word)
{
    const qsizetype last = text.size() - 1;
    bool any = false;
    for (qsizetype i = pos; i < last; ++i)
        if (!isBlankChar(text[i])) {
            any = true;
            break;
        }
    if (!any)
        return false;
    while (pos < text.size() && isBlankChar(text[pos]))
        ++pos;
    const qsizetype start = pos;
    while (pos < text.size() && !isBlankChar(text[pos]))
        ++pos;
    word = text.mid(start, pos - start);
    return true;
}

QString upperAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

} // namespace

QString durationText(int minutes)
{
    if (minutes < 0)
        return QString();
    if (minutes == 0)
        return QStringLiteral("0 min");
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    QString text;
    if (hours > 1)
        text = QString::number(hours) + QStringLiteral(" hrs ");
    else if (hours == 1)
        text = QStringLiteral("1 hr ");
    if (rest > 0)
        text += QString::number(rest) + QStringLiteral(" min");
    return text;
}

int parseDurationText(const QString &text)
{
    int hours = 0;
    int minutes = 0;
    qsizetype pos = 0;
    for (int pair = 0; pair < 2; ++pair) {
        QString number;
        QString unit;
        if (!nextWord(text, pos, number) || !nextWord(text, pos, unit))
            break;
        bool ok = false;
        const int value = number.toInt(&ok);
        if (!isAllDigits(number) || !ok)
            continue;
        if (unit == QLatin1String("hr") || unit == QLatin1String("hrs"))
            hours = value;
        else if (unit == QLatin1String("min"))
            minutes = value;
    }
    return hours * 60 + minutes;
}

bool isWordDelimiter(QChar c)
{
    // Tab, apostrophe, CR, LF, space and the punctuation of the keyboard;
    // the underscore, letters, digits and everything above 127 are word
    // characters.
    static constexpr char16_t delimiters[] = u"\t'\r\n ,./?;:`\"<>[]{}-=\\+|()%@&^$#!~*";
    static_assert(sizeof(delimiters) / sizeof(char16_t) - 1 == 35);
    for (char16_t d : delimiters)
        if (d != 0 && c.unicode() == d)
            return true;
    return false;
}

bool textMatches(const QString &haystack, bool wholeWord, bool caseSensitive, const QString &needle)
{
    const QString hay = caseSensitive ? haystack : upperAscii(haystack);
    const QString word = caseSensitive ? needle : upperAscii(needle);
    if (!wholeWord)
        return !word.isEmpty() && hay.contains(word);
    if (isBlank(hay) || isBlank(word) || !hay.contains(word))
        return false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= hay.size(); ++i) {
        if (i == hay.size() || isWordDelimiter(hay[i])) {
            if (i > start && QStringView(hay).mid(start, i - start) == word)
                return true;
            start = i + 1;
        }
    }
    return false;
}

QString nthField(const QString &text, int n, QChar separator)
{
    if (n < 1)
        return QString();
    const QStringList pieces = text.split(separator, Qt::KeepEmptyParts);
    return n <= pieces.size() ? pieces[n - 1] : QString();
}

int countChar(const QString &text, QChar c) { return int(text.count(c)); }

bool isBlank(const QString &text)
{
    for (QChar c : text)
        if (!isBlankChar(c))
            return false;
    return true;
}

int safeStrToInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace dv
