#pragma once

#include <QSyntaxHighlighter>

namespace dv {

class SpellChecker;

// Marks, without changing the stored text, the web and mail addresses of a
// notes box as links (blue, underlined) and its misspelt words with a red
// wavy underline while the user types.
class NotesHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    NotesHighlighter(QTextDocument *document, SpellChecker *checker);

    void setSpellCheckEnabled(bool on);
    bool spellCheckEnabled() const { return m_spell; }

protected:
    void highlightBlock(const QString &text) override;

private:
    SpellChecker *m_checker;
    bool m_spell = true;
};

} // namespace dv
