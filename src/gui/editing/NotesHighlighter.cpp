/*
 * Colours link spans blue and underlined in each block of a notes document. While spell checking
 * is on and the checker is available, it also gives misspelt words a red spell-check underline.
 */
#include "gui/editing/NotesHighlighter.h"

#include "core/editing/TextSpans.h"
#include "gui/common/SpellChecker.h"

namespace dv {

NotesHighlighter::NotesHighlighter(QTextDocument *document, SpellChecker *checker)
    : QSyntaxHighlighter(document), m_checker(checker)
{}

void NotesHighlighter::setSpellCheckEnabled(bool on)
{
    // Rehighlights only on a real change, because rehighlight reformats the whole document.
    if (m_spell == on)
        return;
    m_spell = on;
    rehighlight();
}

void NotesHighlighter::highlightBlock(const QString &text)
{
    for (const TextSpans::Span &s : TextSpans::links(text)) {
        for (int i = s.start; i < s.end(); ++i) {
            // Each character starts from its current format, so a link word that is also misspelt
            // keeps both marks.
            QTextCharFormat f = format(i);
            f.setForeground(QColor(Qt::blue));
            f.setFontUnderline(true);
            setFormat(i, 1, f);
        }
    }
    if (!m_spell || !m_checker || !m_checker->isAvailable())
        return;
    for (const TextSpans::Span &s : TextSpans::words(text)) {
        if (m_checker->isCorrect(text.mid(s.start, s.length)))
            continue;
        for (int i = s.start; i < s.end(); ++i) {
            QTextCharFormat f = format(i);
            f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            f.setUnderlineColor(QColor(Qt::red));
            setFormat(i, 1, f);
        }
    }
}

} // namespace dv
