#pragma once

#include <QTextEdit>

namespace dv {

class NotesHighlighter;
class SpellChecker;

// A rich-text notes box. Its value is HTML (empty when the notes are empty);
// web and mail addresses show as links that open on a click; a right-click
// menu offers spelling suggestions, character formatting, bullets and the
// usual editing commands; misspelt words are underlined as the user types.
class RichNotesEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichNotesEdit(QWidget *parent = nullptr, SpellChecker *checker = nullptr);

    // The stored form: HTML, or empty for empty notes. Plain text read from
    // older records is shown as it was typed.
    QString notesHtml() const;
    void setNotesHtml(const QString &stored);

    SpellChecker &checker() const { return *m_checker; }
    NotesHighlighter *highlighter() const { return m_highlighter; }
    // Repaints the spelling marks (after the word lists changed).
    void recheckSpelling();

    // The address of the link at a position of the document, or empty.
    QString linkAt(int position) const;

    // The formatting commands of the right-click menu.
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void chooseFont();
    void chooseColor();
    void toggleBullets();

Q_SIGNALS:
    // The user changed the notes (not emitted by setNotesHtml).
    void notesEdited();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void addSpellingActions(QMenu *menu, const QPoint &pos);
    void mergeFormat(const QTextCharFormat &format);

    SpellChecker *m_checker;
    NotesHighlighter *m_highlighter;
    bool m_loading = false;
};

} // namespace dv
