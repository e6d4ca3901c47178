/*
 * Implements a QTextEdit for notes that is stored as HTML, marks misspelt words through a
 * NotesHighlighter attached to its own document, opens link spans on a click, and puts formatting
 * and spelling commands ahead of the standard editing actions in the right-click menu.
 * setNotesHtml raises m_loading while it loads, so the textChanged handler stays quiet for loads
 * and notesEdited reports only user edits. Every formatting command builds a QTextCharFormat and
 * passes it to mergeFormat. Word and link lookups both split one text block with TextSpans and
 * compare a block-relative offset with the span bounds.
 */
#include "gui/editing/RichNotesEdit.h"

#include "core/editing/TextSpans.h"
#include "gui/common/SpellChecker.h"
#include "gui/editing/NotesHighlighter.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontDialog>
#include <QMenu>
#include <QTextBlock>
#include <QTextList>
#include <QUrl>

namespace dv {

namespace {

// The word of the document around a position, selected in the cursor.
QTextCursor wordAt(QTextDocument *doc, int position)
{
    // TextSpans reports spans relative to the block text, so the document position is turned into
    // a block offset and the span is turned back into document positions for the selection.
    const QTextBlock block = doc->findBlock(position);
    const int offset = position - block.position();
    for (const TextSpans::Span &s : TextSpans::words(block.text())) {
        // The end bound is inclusive here, unlike in linkAt, so a position just after the last
        // letter still finds the word: for a span starting at 4 whose end() is 9, offsets 4
        // through 9 all match.
        if (offset >= s.start && offset <= s.end()) {
            QTextCursor c(doc);
            c.setPosition(block.position() + s.start);
            c.setPosition(block.position() + s.end(), QTextCursor::KeepAnchor);
            return c;
        }
    }
    // A default cursor has no selection, and callers test for that to see that no word was hit.
    return {};
}

} // namespace

// With no checker given, the shared SpellChecker instance is used. m_checker is declared before
// m_highlighter, so it is already set when the highlighter is built with it.
RichNotesEdit::RichNotesEdit(QWidget *parent, SpellChecker *checker)
    : QTextEdit(parent), m_checker(checker ? checker : &SpellChecker::instance()),
      m_highlighter(new NotesHighlighter(document(), m_checker))
{
    setAcceptRichText(true);
    setToolTip(QStringLiteral("Right click for options"));
    // Viewport mouse tracking delivers mouseMoveEvent with no button held, which lets the pointer
    // change shape over links.
    viewport()->setMouseTracking(true);
    connect(this, &QTextEdit::textChanged, this, [this] {
        // Loads through setNotesHtml set m_loading, so only changes made outside them emit
        // notesEdited.
        if (!m_loading)
            Q_EMIT notesEdited();
    });
}

QString RichNotesEdit::notesHtml() const
{
    // Empty notes are stored as an empty string, not as the HTML skeleton that toHtml produces for
    // an empty document.
    if (document()->isEmpty())
        return {};
    return toHtml();
}

void RichNotesEdit::setNotesHtml(const QString &stored)
{
    m_loading = true;
    // Text that Qt::mightBeRichText does not take for markup is loaded as plain text, so its
    // characters and line breaks appear as they were typed.
    if (Qt::mightBeRichText(stored))
        setHtml(stored);
    else
        setPlainText(stored);
    // Loading counts as a modification, so the flag is cleared to leave a freshly loaded document
    // unmodified.
    document()->setModified(false);
    m_loading = false;
}

void RichNotesEdit::recheckSpelling() { m_highlighter->rehighlight(); }

// The end bound is exclusive here, so the character just after a link is not part of it. The
// address comes from TextSpans::linkTarget applied to the span's text.
QString RichNotesEdit::linkAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const int offset = position - block.position();
    const QString text = block.text();
    for (const TextSpans::Span &s : TextSpans::links(text))
        if (offset >= s.start && offset < s.end())
            return TextSpans::linkTarget(text.mid(s.start, s.length));
    return {};
}

void RichNotesEdit::mergeFormat(const QTextCharFormat &format)
{
    // With no selection, the word under the cursor is formatted. mergeCurrentCharFormat applies
    // the same format to the editor's own cursor, so text typed next takes it too.
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

void RichNotesEdit::toggleBold()
{
    QTextCharFormat f;
    // Any weight heavier than Normal, such as DemiBold, counts as bold and goes back to Normal.
    // Any other weight becomes Bold.
    f.setFontWeight(fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    mergeFormat(f);
}

void RichNotesEdit::toggleItalic()
{
    QTextCharFormat f;
    f.setFontItalic(!fontItalic());
    mergeFormat(f);
}

void RichNotesEdit::toggleUnderline()
{
    QTextCharFormat f;
    f.setFontUnderline(!fontUnderline());
    mergeFormat(f);
}

void RichNotesEdit::chooseFont()
{
    bool ok = false;
    // Cancelling leaves ok false, and nothing changes.
    const QFont font = QFontDialog::getFont(&ok, currentFont(), this);
    if (!ok)
        return;
    QTextCharFormat f;
    f.setFont(font);
    mergeFormat(f);
}

void RichNotesEdit::chooseColor()
{
    const QColor color = QColorDialog::getColor(textColor(), this);
    // QColorDialog returns an invalid colour when it is cancelled.
    if (!color.isValid())
        return;
    QTextCharFormat f;
    f.setForeground(color);
    mergeFormat(f);
}

void RichNotesEdit::toggleBullets()
{
    QTextCursor c = textCursor();
    // The edit block makes the whole list change one undo step.
    c.beginEditBlock();
    if (QTextList *list = c.currentList()) {
        // Take the paragraphs out of the list and back to the margin.
        const QTextBlock block = c.block();
        // Only the cursor's block leaves the list; any other items stay listed. The block's indent
        // is then reset so that it does not keep the list's indentation.
        list->remove(block);
        QTextBlockFormat bf = c.blockFormat();
        bf.setIndent(0);
        c.setBlockFormat(bf);
    } else {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        // A new disc-style list is created from the cursor's paragraph.
        c.createList(lf);
    }
    c.endEditBlock();
}

void RichNotesEdit::addSpellingActions(QMenu *menu, const QPoint &pos)
{
    // Nothing is added when the checker cannot work or the highlighter has spelling turned off.
    if (!m_checker->isAvailable() || !m_highlighter->spellCheckEnabled())
        return;
    // The word checked is the one under the mouse, not the one at the text cursor.
    const QTextCursor word = wordAt(document(), cursorForPosition(pos).position());
    // A click on no word, or on a correctly spelt word, leaves the menu as it was.
    if (!word.hasSelection() || m_checker->isCorrect(word.selectedText()))
        return;
    const QString text = word.selectedText();
    const QStringList suggestions = m_checker->suggestions(text);
    // The first action is captured before anything is inserted, so the suggestions, Ignore All,
    // Add to Dictionary and a separator all go above it in that order. On an empty menu value(0)
    // gives null, and the insertions then append.
    QAction *first = menu->actions().value(0);
    QList<QAction *> added;
    // At most six suggestions are shown, in bold. Each captures a copy of the word cursor, so
    // choosing one replaces exactly the word that was checked.
    for (const QString &s : suggestions.mid(0, 6)) {
        auto *a = new QAction(s, menu);
        QFont f = a->font();
        f.setBold(true);
        a->setFont(f);
        connect(a, &QAction::triggered, this, [this, word, s] {
            QTextCursor c = word;
            c.insertText(s);
        });
        added.append(a);
    }
    // A disabled placeholder keeps the spelling section visible when the checker offers nothing.
    if (suggestions.isEmpty()) {
        auto *none = new QAction(QStringLiteral("(no suggestions)"), menu);
        none->setEnabled(false);
        added.append(none);
    }
    auto *ignore = new QAction(QStringLiteral("Ignore All"), menu);
    connect(ignore, &QAction::triggered, this, [this, text] {
        m_checker->ignoreAll(text);
        // Rehighlighting straight after a word-list change clears that word's marks at once.
        recheckSpelling();
    });
    auto *add = new QAction(QStringLiteral("Add to Dictionary"), menu);
    connect(add, &QAction::triggered, this, [this, text] {
        m_checker->addWordTellingFailure(text);
        recheckSpelling();
    });
    added << ignore << add;
    menu->insertActions(first, added);
    menu->insertSeparator(first);
}

void RichNotesEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The unique_ptr deletes the menu, and with it every action parented to it, when the handler
    // returns.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    QAction *firstStandard = menu->actions().value(0);

    const auto addFormat = [&](const QString &text, void (RichNotesEdit::*slot)(), bool checkable, bool checked) {
        auto *a = new QAction(text, menu.get());
        a->setCheckable(checkable);
        a->setChecked(checked);
        // In a read-only editor the formatting entries are shown but disabled.
        a->setEnabled(!isReadOnly());
        connect(a, &QAction::triggered, this, slot);
        menu->insertAction(firstStandard, a);
    };
    addFormat(QStringLiteral("&Bold"), &RichNotesEdit::toggleBold, true, fontWeight() > QFont::Normal);
    addFormat(QStringLiteral("&Italic"), &RichNotesEdit::toggleItalic, true, fontItalic());
    addFormat(QStringLiteral("U&nderline"), &RichNotesEdit::toggleUnderline, true, fontUnderline());
    addFormat(QStringLiteral("&Font..."), &RichNotesEdit::chooseFont, false, false);
    addFormat(QStringLiteral("C&olor..."), &RichNotesEdit::chooseColor, false, false);
    addFormat(QStringLiteral("B&ullets"), &RichNotesEdit::toggleBullets, true, textCursor().currentList() != nullptr);
    menu->insertSeparator(firstStandard);
    // This runs after the formatting entries are inserted, so it anchors on Bold and the spelling
    // entries end up at the very top of the menu.
    addSpellingActions(menu.get(), event->pos());
    // exec blocks until the menu closes. Any chosen action has already fired by then, before the
    // menu is deleted.
    menu->exec(event->globalPos());
}

void RichNotesEdit::mouseMoveEvent(QMouseEvent *event)
{
    // The pointer becomes a pointing hand over a link and an I-beam elsewhere. The base handler
    // still runs so that drag selection keeps working.
    const bool overLink = !linkAt(cursorForPosition(event->pos()).position()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QTextEdit::mouseMoveEvent(event);
}

void RichNotesEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first so the selection reflects this release. A left-button drag that
    // selected text therefore does not open a link.
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || textCursor().hasSelection())
        return;
    const QString link = linkAt(cursorForPosition(event->pos()).position());
    if (!link.isEmpty())
        QDesktopServices::openUrl(QUrl(link));
}

} // namespace dv
