/*
 * Carries the actions the task and to-do editors share, each a free function taking the widgets it
 * works on: opening an attachment, picking a category or subject, spell-checking a notes box and
 * copying lines to the clipboard.
 */
#include "gui/editing/EditorActions.h"

#include "core/common/Prompter.h"
#include "core/common/TextHelpers.h"
#include "gui/common/SpellCheckDialog.h"
#include "gui/editing/CategoryPicker.h"
#include "gui/editing/RichNotesEdit.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QUrl>

namespace dv::EditorActions {

QString attachmentFilters()
{
    return QStringLiteral("Word document|*.doc|Excel spreadsheet|*.xls|Text document|*.txt|Any file|*.*");
}

void launchAttachment(const QString &text)
{
    if (isBlank(text))
        return;
    const QString path = text.trimmed();
    // Text containing "://" is taken as a URL as it stands; any other text, such as notes.txt, is
    // taken as a local file path.
    const QUrl url = path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path);
    // A missing file would only fail later in the helper program, unseen.
    const bool missing = url.isLocalFile() && !QFileInfo::exists(url.toLocalFile());
    if (missing || !QDesktopServices::openUrl(url))
        showError(QStringLiteral("Couldn't launch \"") + text + u'"');
}

QString chooseListEntry(QWidget *parent, Table &table, bool subjectMode)
{
    CategoryPicker dialog(table, subjectMode, parent);
    if (subjectMode)
        dialog.setTitle(QStringLiteral("Edit Subject Popup"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosen();
}

void spellCheck(QWidget *parent, RichNotesEdit *notes)
{
    SpellCheckDialog::run(notes, notes->checker(), parent, [notes] { notes->recheckSpelling(); });
    notes->setFocus();
    QTextCursor c = notes->textCursor();
    // Clearing the selection first keeps the inserted space from replacing selected text.
    c.clearSelection();
    c.insertText(QStringLiteral(" "));
    c.movePosition(QTextCursor::Left);
    c.deleteChar();
    notes->setTextCursor(c);
}

void copyLines(QPlainTextEdit *buffer, const QStringList &lines)
{
    buffer->clear();
    for (const QString &line : lines)
        buffer->appendPlainText(line);
    // copy() copies only the selection, so everything is selected first.
    buffer->selectAll();
    buffer->copy();
}

} // namespace dv::EditorActions
