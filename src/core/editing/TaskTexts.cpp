#include "core/editing/TaskTexts.h"

#include "core/common/TextHelpers.h"
#include "core/datastore/RecordView.h"
#include "core/editing/EditTexts.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

#include <QTextDocument>

namespace dv::TaskTexts {

namespace {

// Tasks and to-dos share these field names.
namespace F = Fields::Events;

// Fixed English words, so the clipboard text does not change with the locale.
QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Gives date text, a space, time text, " by " and the named who-field, e.g. "<date> <time> by
// ANN"; the date and time formats are those of EditTexts.
QString stamp(const RecordView &r, const QString &date, const QString &time, const QString &who)
{
    return EditTexts::dateText(r.asDate(date)) + u' ' + EditTexts::timeText(r.asTime(time)) + QStringLiteral(" by ") +
           r.asString(who);
}

// A record counts as edited only by a non-null EditDate; EditTime and EditWho are not checked.
bool edited(const RecordView &r) { return !r.isNull(F::EditDate); }

void addNotes(QStringList &lines, const QString &stored)
{
    // Stored notes are flattened first, so HTML notes are never copied as markup.
    const QString plain = plainNotes(stored);
    // Empty notes add no line at all, but the "Notes:" or "Completion notes:" header before them
    // is still written.
    if (plain.isEmpty())
        return;
    // Each note line, including blank ones, is indented three spaces so it stands apart from the
    // labelled lines.
    for (const QString &line : plain.split(QLatin1Char('\n')))
        lines << QStringLiteral("   ") + line;
}

// The completion block shared by tasks and to-dos.
void addCompletion(QStringList &lines, const RecordView &r)
{
    // A record that is not done gets no completion block and no separator line.
    if (!r.asBoolean(F::Done))
        return;
    // A one-space line separates blocks here and in addStamps.
    lines << QStringLiteral(" ");
    lines << QStringLiteral("Completed by:  ") + r.asString(F::DoneWho);
    lines << QStringLiteral("Completed on:  ") + EditTexts::dateText(r.asDate(F::DoneDate)) + u' ' +
                 EditTexts::timeText(r.asTime(F::DoneTime));
    lines << QStringLiteral("Completion notes:");
    addNotes(lines, r.asString(F::DoneNotes));
}

// The lines from "Subject:" to "Who from:", common to tasks and to-dos.
void addHead(QStringList &lines, const RecordView &r)
{
    // Labels are padded to ten characters so the values start in the same column.
    lines << QStringLiteral("Subject:  ") + r.asString(F::Subject);
    lines << QStringLiteral("Category: ") + r.asString(F::Category);
    lines << QStringLiteral("Priority: ") + r.asString(F::Priority);
    lines << QStringLiteral("Private:  ") + boolText(r.asBoolean(F::Private));
    lines << QStringLiteral("Who:      ") + r.asString(F::Who);
    lines << QStringLiteral("Who from: ") + r.asString(F::From);
}

void addStamps(QStringList &lines, const RecordView &r)
{
    lines << QStringLiteral(" ");
    // The From field serves as who added the record; the same rule is used by addedLine.
    lines << QStringLiteral("Added:    ") + stamp(r, F::AddDate, F::AddTime, F::From);
    // The Edited line appears only when EditDate is set; see edited().
    if (edited(r))
        lines << QStringLiteral("Edited:   ") + stamp(r, F::EditDate, F::EditTime, F::EditWho);
    lines << QStringLiteral("Notes:");
    addNotes(lines, r.asString(F::Description));
}

} // namespace

QString plainNotes(const QString &stored)
{
    // Qt::mightBeRichText is a heuristic: text without markup is returned as it is; text that
    // looks like markup is parsed as HTML and flattened, so literal tags typed as plain text would
    // also be converted.
    if (!Qt::mightBeRichText(stored))
        return stored;
    QTextDocument doc;
    doc.setHtml(stored);
    return doc.toPlainText();
}

QString subjectFromNotes(const QString &stored)
{
    const QString plain = plainNotes(stored);
    // No newline returns the whole text; empty notes give an empty subject.
    const qsizetype end = plain.indexOf(QLatin1Char('\n'));
    return end < 0 ? plain : plain.left(end);
}

QString holidayQuestion(const QString &userId, const QString &holiday)
{
    return QStringLiteral("You have added a task for \"") + userId + QStringLiteral("\" on a holiday \"") + holiday +
           QStringLiteral("\".  Really continue?");
}

QString privateQuestion()
{
    return QStringLiteral("If you mark this task as private, since you are not on the Who list,  it will "
                          "disappear from your view.  Really continue?");
}

bool asksPrivateQuestion(bool isPrivate, const QString &who, const QString &userId)
{
    // The question is needed only when the record is private, its Who text is not the everybody
    // text, and the user is not found in it; e.g. who "ANN;BOB" with user "BOB" gives false.
    return isPrivate && who != everybodyText() && !whoTextContains(who, userId);
}

QString taskTitle(bool inserting, bool done, const QString &subject)
{
    if (inserting)
        return QStringLiteral("Adding new task");
    // The subject is cut to its first 30 characters; a 40-character subject shows only 30.
    return (done ? QStringLiteral("Completed task - ") : QStringLiteral("Editing task - ")) + subject.left(30);
}

QString todoTitle(bool inserting, bool done)
{
    if (inserting)
        return QStringLiteral("Adding new to-do");
    return done ? QStringLiteral("Completed to-do") : QStringLiteral("Editing to-do");
}

QString addedLine(const RecordView &r)
{
    return QStringLiteral("Added on ") + stamp(r, F::AddDate, F::AddTime, F::From);
}

QString editedLine(const RecordView &r)
{
    // Returns an empty string for a record never edited, so callers can test isEmpty.
    return edited(r) ? QStringLiteral("Edited on ") + stamp(r, F::EditDate, F::EditTime, F::EditWho) : QString();
}

QString todoAddedLine(const RecordView &r)
{
    QString line = addedLine(r);
    // Three spaces separate the added and edited parts on the one line.
    if (edited(r))
        line += QStringLiteral("   ") + editedLine(r);
    return line;
}

QString fromLine(const RecordView &r) { return QStringLiteral("From : ") + r.asString(F::From); }

QStringList contactBlock(const RecordView &c, const QString &prefix)
{
    // The name and city lines join fields with spaces, so they hold spaces even when every joined
    // field is empty; isBlank decides whether such a line is dropped.
    QStringList parts{
        c.asString(Fields::Contacts::FirstName) + u' ' + c.asString(Fields::Contacts::LastName),
        c.asString(Fields::Contacts::Company),
        c.asString(Fields::Contacts::Addr1),
        c.asString(Fields::Contacts::City) + u' ' + c.asString(Fields::Contacts::State) + u' ' +
            c.asString(Fields::Contacts::Zip),
        c.asString(Fields::Contacts::Country),
    };
    // The prefix also acts as a switch: with an empty prefix only the address lines are given.
    if (!prefix.isEmpty())
        parts << c.asString(Fields::Contacts::Phone1) << c.asString(Fields::Contacts::Email1)
              << c.asString(Fields::Contacts::Category) << c.asString(Fields::Contacts::DB);
    QStringList lines;
    for (const QString &p : parts)
        if (!isBlank(p))
            lines << prefix + p;
    return lines;
}

QStringList taskClipboardLines(const RecordView &t, bool contactLinked, const RecordView *contact)
{
    QStringList lines;
    // The task's lines follow in this order: schedule, head, duration and attachment, stamps with
    // notes, alarm, completion, contact.
    lines << QStringLiteral("Task scheduled for ") + EditTexts::dateText(t.asDate(F::Date)) + u' ' +
                 EditTexts::timeText(t.asTime(F::Time));
    addHead(lines, t);
    // A zero duration is left out; otherwise the stored number is printed as it is.
    if (t.asInteger(F::Duration) != 0)
        lines << QStringLiteral("Duration: ") + QString::number(t.asInteger(F::Duration));
    if (!t.asString(F::Attachment).isEmpty())
        lines << QStringLiteral("Attach:   ") + t.asString(F::Attachment);
    addStamps(lines, t);
    // The three alarm lines appear only when the alarm flag is set.
    if (t.asBoolean(F::Alarm)) {
        lines << QStringLiteral("Alarm lead days:     ") + QString::number(t.asInteger(F::AlarmLeadDay));
        lines << QStringLiteral("Alarm lead minutes:  ") + QString::number(t.asInteger(F::AlarmLeadMin));
        lines << QStringLiteral("Alarm sound file:    ") + t.asString(F::AlarmFile);
    }
    addCompletion(lines, t);
    // The "Contact:" header is written whenever a contact is linked, even when the contact was not
    // found and no lines follow it.
    if (contactLinked) {
        lines << QStringLiteral("Contact:");
        // The three-space prefix indents the block and also adds phone, e-mail, category and
        // database.
        if (contact)
            lines << contactBlock(*contact, QStringLiteral("   "));
    }
    return lines;
}

QStringList todoClipboardLines(const RecordView &t)
{
    // A to-do has no schedule, duration, alarm or contact lines, and its attachment is read by the
    // to-dos table's field name.
    QStringList lines{QStringLiteral("To-do")};
    addHead(lines, t);
    if (!t.asString(Fields::Todos::Attachment).isEmpty())
        lines << QStringLiteral("Attach:   ") + t.asString(Fields::Todos::Attachment);
    addStamps(lines, t);
    addCompletion(lines, t);
    return lines;
}

} // namespace dv::TaskTexts
