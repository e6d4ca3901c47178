#include "core/exchange/VCalendar.h"

#include "core/datastore/RecordView.h"
#include "core/datastore/Table.h"
#include "core/editing/TaskTexts.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>

namespace dv {

namespace F = Fields::Events;

int exchangePriority(const QString &priority)
{
    const QString p = priority.trimmed().toLower();
    if (p == QLatin1String("high"))
        return 1;
    if (p == QLatin1String("med"))
        return 2;
    if (p == QLatin1String("low"))
        return 3;
    // "1 - Urgent" .. "5 - None", and a custom list's "7 Someday": the number
    // leads, and a vCalendar or iCalendar reader takes 1 as the highest.
    static const QRegularExpression leading(QStringLiteral("^([1-9])(?![0-9])"));
    const QRegularExpressionMatch m = leading.match(p);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QByteArray vcalDateTime(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    const QDate d = date.isValid() ? date : QDate(1899, 12, 30);
    const QTime t = time.isValid() ? QTime(time.hour(), time.minute(), time.second()) : QTime(0, 0);
    return QDateTime(d, t, zone).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

namespace {

constexpr int kLineLimit = 75; // characters before a soft line break, "=" not counted

// A value's ";" escaped with a backslash, as vCalendar 1.0 asks, and so the
// backslash itself: readers take a backslash as the start of an escape.
QString escaped(const QString &value)
{
    QString s = value;
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char(';'), QLatin1String("\\;"));
    return s;
}

// Quoted-printable for values that are long, hold breaks or characters
// outside printable ASCII, or an escape: readers drop the blanks after a
// ";" of a plain value (they take it for a list of values).
bool needsQuotedPrintable(const QString &value, int headerLength)
{
    if (headerLength + value.size() > kLineLimit || value.contains(QLatin1Char('\\')))
        return true;
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return true;
    return false;
}

bool isAscii(const QString &value)
{
    for (const QChar c : value)
        if (c.unicode() > 0x7e)
            return false;
    return true;
}

// Quoted-printable output lines: each of the text lines is encoded as UTF-8
// (breaks between them as =0D=0A), then broken with soft line breaks ("="
// at the end) so that no output line, the property name included on the
// first, is longer than the limit; every text line but the last ends in
// "=0D=0A=" so that the next one starts on its own output line.
QList<QByteArray> quotedPrintableLines(const QByteArray &header, const QStringList &textLines)
{
    QList<QByteArray> out;
    QByteArray line = header;
    auto push = [&](const QByteArray &piece) {
        if (line.size() + piece.size() > kLineLimit) {
            line += '=';
            out << line;
            line.clear();
        }
        line += piece;
    };
    for (int i = 0; i < textLines.size(); ++i) {
        const QByteArray utf8 = textLines[i].toUtf8();
        for (int j = 0; j < utf8.size(); ++j) {
            const uchar c = uchar(utf8[j]);
            const bool lastOfLine = j == utf8.size() - 1;
            // Blanks at the end of an output line would be lost to readers
            // that trim: they are encoded there (and everywhere, simply).
            if (c >= 33 && c <= 126 && c != '=')
                push(QByteArray(1, char(c)));
            else if (c == ' ' && !lastOfLine)
                push(QByteArray(1, ' '));
            else
                push('=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
        }
        if (i < textLines.size() - 1) {
            push(QByteArrayLiteral("=0D=0A"));
            line += '=';
            out << line;
            line.clear();
        }
    }
    out << line;
    return out;
}

// One property: plain when the value is short printable ASCII, else
// quoted-printable in UTF-8 with the charset named.
QList<QByteArray> textProperty(const QByteArray &name, const QString &value)
{
    const QString v = escaped(value);
    if (!needsQuotedPrintable(v, int(name.size()) + 1))
        return {name + ':' + v.toLatin1()};
    QByteArray header = name;
    if (!isAscii(v))
        header += ";CHARSET=UTF-8";
    header += ";ENCODING=QUOTED-PRINTABLE:";
    QString text = v;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return quotedPrintableLines(header, text.split(QLatin1Char('\n')));
}

// The plain text of the notes, split into lines; none for empty notes.
QStringList descriptionLines(const QString &stored)
{
    QString plain = TaskTexts::plainNotes(stored);
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    if (plain.isEmpty())
        return {};
    return plain.split(QLatin1Char('\n'));
}

} // namespace

bool writeVCalendar(QIODevice &out, const RecordView &task, QString *error, const QTimeZone &zone)
{
    QList<QByteArray> lines;
    lines << "BEGIN:VCALENDAR"
          << "VERSION:1.0"
          << "PRODID:-//Brennick Corporation//NONSGML Dayvault Professional//EN"
          << "BEGIN:VEVENT";
    const QDate date = task.asDate(F::Date);
    const QTime time = task.asTime(F::Time);
    lines << "DTSTART:" + vcalDateTime(date, time, zone);
    // The end is the start plus the duration as time passes: across a change
    // of the clocks the length stays what was entered.
    {
        const QDate d = date.isValid() ? date : QDate(1899, 12, 30);
        const QTime t = time.isValid() ? QTime(time.hour(), time.minute(), time.second()) : QTime(0, 0);
        const QDateTime end = QDateTime(d, t, zone).toUTC().addSecs(qint64(task.asInteger(F::Duration)) * 60);
        lines << "DTEND:" + end.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    }
    const QStringList description = descriptionLines(task.asString(F::Description));
    if (!description.isEmpty()) {
        QStringList escapedLines;
        for (const QString &l : description)
            escapedLines << escaped(l);
        QByteArray header = "DESCRIPTION";
        if (!isAscii(escapedLines.join(QLatin1Char('\n'))))
            header += ";CHARSET=UTF-8";
        header += ";ENCODING=QUOTED-PRINTABLE:";
        lines << quotedPrintableLines(header, escapedLines);
    }
    const QString category = task.asString(F::Category);
    if (!category.isEmpty())
        lines << textProperty("CATEGORIES", category);
    if (task.asBoolean(F::Private))
        lines << "CLASS:PRIVATE";
    lines << "DCREATED:" + vcalDateTime(task.asDate(F::AddDate), task.asTime(F::AddTime), zone);
    lines << "LAST-MODIFIED:" + vcalDateTime(task.asDate(F::EditDate), task.asTime(F::EditTime), zone);
    if (task.asBoolean(F::Done))
        lines << "COMPLETED:" + vcalDateTime(task.asDate(F::DoneDate), task.asTime(F::DoneTime), zone);
    lines << "PRIORITY:" + QByteArray::number(exchangePriority(task.asString(F::Priority)));
    lines << textProperty("UID", task.asString(F::Recno));
    lines << textProperty("SUMMARY", task.asString(F::Subject));
    lines << "END:VEVENT"
          << "END:VCALENDAR";

    QByteArray bytes;
    for (const QByteArray &l : std::as_const(lines))
        bytes += l + "\r\n";
    if (out.write(bytes) != bytes.size()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool exportVCalendarFile(DataModule &data, const QVariantList &taskKey, const QString &fileName, QString *error)
{
    Table events(data.store(), TableNames::Events);
    events.open();
    if (!events.findKey(taskKey)) {
        if (error)
            *error = QStringLiteral("The task no longer exists.");
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    QString writeError;
    if (!writeVCalendar(file, events, &writeError) || !file.commit()) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("Cannot write %1: %2")
                         .arg(fileName, writeError.isEmpty() ? file.errorString() : writeError);
        return false;
    }
    return true;
}

} // namespace dv
