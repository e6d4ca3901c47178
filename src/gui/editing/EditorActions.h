#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QWidget;

namespace dv {

class RichNotesEdit;
class Table;

// What the task and to-do editors do alike.
namespace EditorActions {

// The attachment filters of both editors.
QString attachmentFilters();

// Opens the attachment with the system's "open" action; a blank box does
// nothing, a failure says "Couldn't launch "<path>"".
void launchAttachment(const QString &text);

// The category list, or in subject mode the subject list ("Edit Subject
// Popup"); the chosen entry, or empty when the dialog was cancelled or
// nothing was chosen.
QString chooseListEntry(QWidget *parent, Table &table, bool subjectMode);

// Runs the spelling dialog on a notes box, then types a space and deletes
// it again so that the record counts as changed.
void spellCheck(QWidget *parent, RichNotesEdit *notes);

// Puts the lines into the text buffer, selects all and copies it to the
// clipboard as plain text.
void copyLines(QPlainTextEdit *buffer, const QStringList &lines);

} // namespace EditorActions
} // namespace dv
