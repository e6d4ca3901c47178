#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class RecordView;

// The texts the task and to-do editors show, ask and copy to the clipboard,
// and the checks behind their questions.
namespace TaskTexts {

// Stored notes (HTML, or plain text from older records) as plain text.
QString plainNotes(const QString &stored);
// The first line of the notes, for an empty subject.
QString subjectFromNotes(const QString &stored);

QString holidayQuestion(const QString &userId, const QString &holiday);
QString privateQuestion();
// A private record whose Who list is not "Everybody" and does not contain
// the user (a plain substring test) would vanish from the user's view.
bool asksPrivateQuestion(bool isPrivate, const QString &who, const QString &userId);

QString taskTitle(bool inserting, bool done, const QString &subject);
QString todoTitle(bool inserting, bool done);

// "Added on <date> <time> by <From>"; "Edited on ..." or empty.
QString addedLine(const RecordView &r);
QString editedLine(const RecordView &r);
// The to-do's one line: added, then "   Edited on ..." when edited.
QString todoAddedLine(const RecordView &r);
QString fromLine(const RecordView &r);

// A contact's lines, each after the prefix and only when not blank: name,
// company, address, city line, country; with a prefix also phone, e-mail,
// category and database.
QStringList contactBlock(const RecordView &contact, const QString &prefix);

// The clipboard text of a task. contactLinked: the contact database is
// available and the task names a contact; contact is that contact when it
// was found (nullptr otherwise).
QStringList taskClipboardLines(const RecordView &task, bool contactLinked, const RecordView *contact);
QStringList todoClipboardLines(const RecordView &todo);

} // namespace TaskTexts
} // namespace dv
