#include "core/editing/TaskTexts.h"

#include "core/common/TextHelpers.h"
#include "core/datastore/RecordView.h"
#include "core/editing/EditTexts.h"
#include "core/startup/WhoList.h"

#include <QTextDocument>

namespace dv::TaskTexts {

namespace {

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString stamp(const RecordView &r, const char *date, const char *time, const char *who)
{
    return EditTexts::dateText(r.asDate(QLatin1String(date))) + u' ' +
           EditTexts::timeText(r.asTime(QLatin1String(time))) + QStringLiteral(" by ") +
           r.asString(QLatin1String(who));
}

bool edited(const RecordView &r)
{
    return !r.isNull(QStringLiteral("EditDate"));
}

void addNotes(QStringList &lines, const QString &stored)
{
    const QString plain = plainNotes(stored);
    if (plain.isEmpty())
        return;
    for (const QString &line : plain.split(QLatin1Char('\n')))
        lines << QStringLiteral("   ") + line;
}

// The completion block shared by tasks and to-dos.
void addCompletion(QStringList &lines, const RecordView &r)
{
    if (!r.asBoolean(QStringLiteral("Done")))
        return;
    lines << QStringLiteral(" ");
    lines << QStringLiteral("Completed by:  ") + r.asString(QStringLiteral("DoneWho"));
    lines << QStringLiteral("Completed on:  ") + EditTexts::dateText(r.asDate(QStringLiteral("DoneDate"))) + u' ' +
                 EditTexts::timeText(r.asTime(QStringLiteral("DoneTime")));
    lines << QStringLiteral("Completion notes:");
    addNotes(lines, r.asString(QStringLiteral("DoneNotes")));
}

// The lines from "Subject:" to "Who from:", common to tasks and to-dos.
void addHead(QStringList &lines, const RecordView &r)
{
    lines << QStringLiteral("Subject:  ") + r.asString(QStringLiteral("subject"));
    lines << QStringLiteral("Category: ") + r.asString(QStringLiteral("category"));
    lines << QStringLiteral("Priority: ") + r.asString(QStringLiteral("priority"));
    lines << QStringLiteral("Private:  ") + boolText(r.asBoolean(QStringLiteral("private")));
    lines << QStringLiteral("Who:      ") + r.asString(QStringLiteral("who"));
    lines << QStringLiteral("Who from: ") + r.asString(QStringLiteral("from"));
}

void addStamps(QStringList &lines, const RecordView &r)
{
    lines << QStringLiteral(" ");
    lines << QStringLiteral("Added:    ") + stamp(r, "addDate", "addTime", "from");
    if (edited(r))
        lines << QStringLiteral("Edited:   ") + stamp(r, "editDate", "editTime", "editWho");
    lines << QStringLiteral("Notes:");
    addNotes(lines, r.asString(QStringLiteral("Description")));
}

} // namespace

QString plainNotes(const QString &stored)
{
    if (!Qt::mightBeRichText(stored))
        return stored;
    QTextDocument doc;
    doc.setHtml(stored);
    return doc.toPlainText();
}

QString subjectFromNotes(const QString &stored)
{
    const QString plain = plainNotes(stored);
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

QString seriesQuestion()
{
    return QStringLiteral("Apply changes to this task to ALL of the similar repeating tasks?");
}

bool asksPrivateQuestion(bool isPrivate, const QString &who, const QString &userId)
{
    return isPrivate && who != EverybodyText() && !WhoTextContains(who, userId);
}

QString taskTitle(bool inserting, bool done, const QString &subject)
{
    if (inserting)
        return QStringLiteral("Adding new task");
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
    return QStringLiteral("Added on ") + stamp(r, "AddDate", "AddTime", "From");
}

QString editedLine(const RecordView &r)
{
    return edited(r) ? QStringLiteral("Edited on ") + stamp(r, "EditDate", "EditTime", "EditWho") : QString();
}

QString todoAddedLine(const RecordView &r)
{
    QString line = addedLine(r);
    if (edited(r))
        line += QStringLiteral("   ") + editedLine(r);
    return line;
}

QString fromLine(const RecordView &r)
{
    return QStringLiteral("From : ") + r.asString(QStringLiteral("From"));
}

QStringList contactBlock(const RecordView &c, const QString &prefix)
{
    QStringList parts{
        c.asString(QStringLiteral("firstname")) + u' ' + c.asString(QStringLiteral("lastname")),
        c.asString(QStringLiteral("company")),
        c.asString(QStringLiteral("addr1")),
        c.asString(QStringLiteral("city")) + u' ' + c.asString(QStringLiteral("state")) + u' ' +
            c.asString(QStringLiteral("zip")),
        c.asString(QStringLiteral("country")),
    };
    if (!prefix.isEmpty())
        parts << c.asString(QStringLiteral("phone1")) << c.asString(QStringLiteral("email1"))
              << c.asString(QStringLiteral("category")) << c.asString(QStringLiteral("db"));
    QStringList lines;
    for (const QString &p : parts)
        if (!IsBlank(p))
            lines << prefix + p;
    return lines;
}

QStringList taskClipboardLines(const RecordView &t, bool contactLinked, const RecordView *contact)
{
    QStringList lines;
    lines << QStringLiteral("Task scheduled for ") + EditTexts::dateText(t.asDate(QStringLiteral("date"))) + u' ' +
                 EditTexts::timeText(t.asTime(QStringLiteral("time")));
    addHead(lines, t);
    if (t.asInteger(QStringLiteral("duration")) != 0)
        lines << QStringLiteral("Duration: ") + QString::number(t.asInteger(QStringLiteral("duration")));
    if (!t.asString(QStringLiteral("attachment")).isEmpty())
        lines << QStringLiteral("Attach:   ") + t.asString(QStringLiteral("attachment"));
    addStamps(lines, t);
    if (t.asBoolean(QStringLiteral("alarm"))) {
        lines << QStringLiteral("Alarm lead days:     ") + QString::number(t.asInteger(QStringLiteral("alarmleadday")));
        lines << QStringLiteral("Alarm lead minutes:  ") + QString::number(t.asInteger(QStringLiteral("alarmleadMin")));
        lines << QStringLiteral("Alarm sound file:    ") + t.asString(QStringLiteral("alarmFile"));
    }
    addCompletion(lines, t);
    if (contactLinked) {
        lines << QStringLiteral("Contact:");
        if (contact)
            lines << contactBlock(*contact, QStringLiteral("   "));
    }
    return lines;
}

QStringList todoClipboardLines(const RecordView &t)
{
    QStringList lines{QStringLiteral("To-do")};
    addHead(lines, t);
    if (!t.asString(QStringLiteral("attachment")).isEmpty())
        lines << QStringLiteral("Attach:   ") + t.asString(QStringLiteral("attachment"));
    addStamps(lines, t);
    addCompletion(lines, t);
    return lines;
}

} // namespace dv::TaskTexts
