/*
 * Turns the news bytes from the server into a text document. setNews chooses RTF, HTML or plain
 * text by looking at the bytes. RTF goes through readRtf, which clears the document and runs a
 * one-pass RtfReader over it. The reader keeps the current character format and hidden flag in a
 * State that is saved at each '{' and restored at each '}', so formatting set inside a group ends
 * with that group. Visible characters collect in a pending string, which is written as one
 * formatted run whenever the format or group changes. loadResource answers every request with
 * nothing, so named images or style sheets get no content.
 */
#include "core/version/NewsDocument.h"

#include <QList>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVariant>

#include <cctype>

namespace dv {

void NewsDocument::setNews(const QByteArray &bytes)
{
    // Leading whitespace is ignored when testing for the RTF signature, but the match is
    // case-sensitive, so "{\RTF" is not taken as RTF.
    if (bytes.trimmed().startsWith("{\\rtf")) {
        readRtf(bytes, this);
        return;
    }
    // Bytes that are not RTF are decoded as UTF-8. Qt::mightBeRichText is only a heuristic guess,
    // so plain text that looks like markup is shown as HTML.
    const QString text = QString::fromUtf8(bytes);
    if (Qt::mightBeRichText(text))
        setHtml(text);
    else
        setPlainText(text);
}

// Every request gets an empty value, whatever its type or name, so nothing the news refers to is
// loaded into the document.
QVariant NewsDocument::loadResource(int, const QUrl &) { return {}; }

namespace {

// Windows-1252 characters 0x80..0x9F (the rest is Latin-1).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Only bytes 0x80..0x9F go through the table, at index c - 0x80. Every other byte is used directly
// as its own code point.
QChar fromCp1252(unsigned char c) { return c >= 0x80 && c < 0xA0 ? QChar(kCp1252High[c - 0x80]) : QChar(c); }

// Groups whose text is never shown.
bool isHiddenDestination(const QByteArray &word)
{
    // The set is built once, on the first call. Words match exactly and case-sensitively, and
    // control only asks about a word that opens a group.
    static const QSet<QByteArray> hidden = {"fonttbl",
                                            "colortbl",
                                            "stylesheet",
                                            "info",
                                            "pict",
                                            "object",
                                            "header",
                                            "headerl",
                                            "headerr",
                                            "headerf",
                                            "footer",
                                            "footerl",
                                            "footerr",
                                            "footerf",
                                            "listtable",
                                            "listoverridetable",
                                            "rsidtbl",
                                            "generator",
                                            "themedata",
                                            "datastore",
                                            "latentstyles",
                                            "xmlnstbl",
                                            "filetbl",
                                            "revtbl",
                                            "fldinst",
                                            "listtext",
                                            "pntext",
                                            "pntxtb",
                                            "pntxta",
                                            "footnote",
                                            "bkmkstart",
                                            "bkmkend",
                                            "colorschememapping",
                                            "mmathPr",
                                            "pgdsctbl",
                                            "userprops",
                                            "template"};
    return hidden.contains(word);
}

// Reads RTF in a single pass into a document through one cursor. States are saved for up to
// kMaxDepth nested groups. A deeper '{' is only counted in m_lostGroups, so that its '}' pops
// nothing and the saved states stay aligned with the outer groups.
class RtfReader {
public:
    // The cursor starts at position 0. readRtf clears the document first, so every insertion
    // appends.
    explicit RtfReader(QTextDocument *doc) : m_cursor(doc) {}

    void read(const QByteArray &in)
    {
        const qsizetype n = in.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = in[i];
            // Pending text is flushed before the state is saved, so it keeps the format it was
            // read with.
            if (c == '{') {
                flush();
                // A group past the depth limit saves nothing. Format changes inside it stay in
                // effect until an enclosing group's '}' restores that group's saved state.
                if (m_stack.size() < kMaxDepth)
                    m_stack.push_back(m_state);
                else
                    ++m_lostGroups;
                // Marks the next control word as the first in its group, the only place where a
                // destination word can hide the group.
                m_groupStart = true;
                continue;
            }
            if (c == '}') {
                flush();
                // A '}' with nothing to pop is ignored and the current state is kept.
                if (m_lostGroups > 0)
                    --m_lostGroups;
                else if (!m_stack.isEmpty())
                    m_state = m_stack.takeLast();
                m_groupStart = false;
                continue;
            }
            // A backslash as the very last byte fails this test, falls through and is shown as
            // text.
            if (c == '\\' && i + 1 < n) {
                // control returns the index of the last byte it used, and the loop's ++i steps
                // past it.
                i = control(in, i + 1);
                m_groupStart = false;
                continue;
            }
            // Bare line ends are not text in RTF. Only \par, \row or an escaped line end breaks a
            // paragraph.
            if (c == '\r' || c == '\n')
                continue;
            m_groupStart = false;
            // Every other byte is taken as one Windows-1252 character. Multi-byte UTF-8 is not
            // decoded here.
            text(fromCp1252(static_cast<unsigned char>(c)));
        }
        flush();
    }

private:
    struct State {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        double pointSize = 0;
        bool hidden = false;
        int unicodeSkip = 1;
    };
    static constexpr qsizetype kMaxDepth = 256;

    void text(QChar ch)
    {
        if (m_state.hidden)
            return;
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        m_pending += ch;
    }

    // Bold, italic and underline are always set explicitly on the run. The size is set only when
    // one was given; otherwise the document default applies.
    void flush()
    {
        if (m_pending.isEmpty())
            return;
        QTextCharFormat f;
        f.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(m_state.italic);
        f.setFontUnderline(m_state.underline);
        if (m_state.pointSize > 0)
            f.setFontPointSize(m_state.pointSize);
        m_cursor.insertText(m_pending, f);
        m_pending.clear();
    }

    // Alignment applies to the cursor's current block, which is the paragraph being written. It is
    // skipped inside hidden groups.
    void align(Qt::Alignment a)
    {
        if (m_state.hidden)
            return;
        QTextBlockFormat bf = m_cursor.blockFormat();
        bf.setAlignment(a);
        m_cursor.setBlockFormat(bf);
    }

    // Reads the control word or symbol starting at in[i] (just after the
    // backslash); returns the index of its last character.
    qsizetype control(const QByteArray &in, qsizetype i)
    {
        const qsizetype n = in.size();
        const char c = in[i];
        // A control symbol is a single non-letter after the backslash.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            switch (c) {
            case '\'':
                // \'hh reads the two hex digits after the quote. If they don't parse, all three
                // bytes are still consumed and nothing is shown. An escape cut short at the end of
                // the input consumes the rest.
                if (i + 2 < n) {
                    bool ok = false;
                    const int code = in.mid(i + 1, 2).toInt(&ok, 16);
                    if (ok)
                        text(fromCp1252(static_cast<unsigned char>(code)));
                    return i + 2;
                }
                return n - 1;
            case '*':
                // \* hides the rest of the current group. The state restored at that group's '}'
                // clears the flag again.
                m_state.hidden = true;
                return i;
            case '~':
                text(QChar(0x00A0));
                return i;
            case '_':
                text(QChar(0x2011));
                return i;
            case '\r':
            case '\n':
                paragraph();
                return i;
            // The soft hyphen escape shows nothing.
            case '-':
                return i;
            default: // \\ \{ \} and anything else stand for themselves
                text(QLatin1Char(c));
                return i;
            }
        }
        // A control word is letters, then an optional signed number of at most 11 characters
        // counted from the sign or first digit, then one optional space that belongs to the word.
        // Example: for "\fs24 Hi" the word is "fs", param is 24, last is the space, and the text
        // starts at 'H'.
        qsizetype j = i;
        while (j < n && std::isalpha(static_cast<unsigned char>(in[j])))
            ++j;
        const QByteArray word = in.mid(i, j - i);
        bool hasParam = false;
        int param = 0;
        qsizetype k = j;
        if (k < n && (in[k] == '-' || std::isdigit(static_cast<unsigned char>(in[k])))) {
            ++k;
            while (k < n && k - j < 11 && std::isdigit(static_cast<unsigned char>(in[k])))
                ++k;
            // toInt fails on a lone '-' or an out-of-range number. hasParam is then false, and the
            // word acts as if it had no number.
            param = in.mid(j, k - j).toInt(&hasParam);
        }
        qsizetype last = k - 1;
        if (k < n && in[k] == ' ')
            last = k;
        // \bin skips the N bytes after the word unread. A negative N skips none, and the skip
        // never runs past the end of the input.
        if (word == "bin") {
            // Binary data of the given length follows.
            return qMin(n - 1, last + qMax(0, param));
        }
        // A destination word hides its group only when it is the group's first word. Elsewhere it
        // reaches controlWord, which ignores it.
        if (m_groupStart && isHiddenDestination(word)) {
            m_state.hidden = true;
            return last;
        }
        controlWord(word, hasParam, param);
        return last;
    }

    void paragraph()
    {
        if (m_state.hidden)
            return;
        flush();
        m_cursor.insertBlock();
    }

    void controlWord(const QByteArray &w, bool hasParam, int param)
    {
        // A word with no number, or with a nonzero one, turns a toggle on: \b and \b1 set bold,
        // \b0 clears it.
        const bool on = !hasParam || param != 0;
        if (w == "par" || w == "row") {
            paragraph();
        } else if (w == "line") {
            text(QChar::LineSeparator);
        } else if (w == "tab" || w == "cell") {
            text(QLatin1Char('\t'));
        } else if (w == "u" && hasParam) {
            text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            m_skipChars = m_state.unicodeSkip;
        } else if (w == "uc" && hasParam) {
            // The fallback count is kept in the range 0..8. It is part of the group state, so it
            // ends with the group.
            m_state.unicodeSkip = qBound(0, param, 8);
        } else if (w == "emdash") {
            text(QChar(0x2014));
        } else if (w == "endash") {
            text(QChar(0x2013));
        } else if (w == "lquote") {
            text(QChar(0x2018));
        } else if (w == "rquote") {
            text(QChar(0x2019));
        } else if (w == "ldblquote") {
            text(QChar(0x201C));
        } else if (w == "rdblquote") {
            text(QChar(0x201D));
        } else if (w == "bullet") {
            text(QChar(0x2022));
        } else {
            // Format changes: what was read so far keeps the old format.
            flush();
            // \fs is in half-points, so \fs24 gives 12 pt. Zero, negative values or values above
            // 2000 leave the size unchanged.
            if (w == "b")
                m_state.bold = on;
            else if (w == "i")
                m_state.italic = on;
            else if (w == "ul")
                m_state.underline = on;
            else if (w == "ulnone")
                m_state.underline = false;
            else if (w == "fs" && hasParam && param > 0 && param <= 2000)
                m_state.pointSize = param / 2.0;
            else if (w == "plain") {
                // \plain resets only the character format. The hidden flag and the fallback count
                // stay as they are.
                m_state.bold = m_state.italic = m_state.underline = false;
                m_state.pointSize = 0;
            } else if (w == "qc")
                align(Qt::AlignHCenter);
            else if (w == "qr")
                align(Qt::AlignRight);
            else if (w == "qj")
                align(Qt::AlignJustify);
            else if (w == "ql" || w == "pard")
                align(Qt::AlignLeft);
        }
    }

    QTextCursor m_cursor;
    QList<State> m_stack;
    State m_state;
    QString m_pending;
    int m_skipChars = 0;
    // Open groups beyond kMaxDepth whose '}' has not been read yet.
    int m_lostGroups = 0;
    // True from a '{' until the next character or control word, which decides whether a
    // destination word hides the group.
    bool m_groupStart = false;
};

} // namespace

// Clearing first makes the news replace any earlier content. The reader lives only for this call.
void readRtf(const QByteArray &rtf, QTextDocument *doc)
{
    doc->clear();
    RtfReader(doc).read(rtf);
}

} // namespace dv
