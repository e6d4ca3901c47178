#pragma once

#include <QString>
#include <QTimeZone>
#include <QVariantList>

class QIODevice;

namespace dv {

class DataModule;
class RecordView;

// The number a vCalendar or iCalendar PRIORITY line carries for a task's
// priority text: "high", "med" and "low" (any case) give 1, 2 and 3; a text
// that starts with a number 1 to 9 (the program's "1 - Urgent" .. "5 - None"
// and the entries of a custom priority list) gives that number; anything
// else, blank included, 0 (no priority).
int exchangePriority(const QString &priority);

// A local date-time of the zone in UTC as "yyyymmddThhmmssZ", with the offset
// in force on that date (daylight saving included). A blank date counts as
// 30 December 1899, a blank time as midnight.
QByteArray vcalDateTime(const QDate &date, const QTime &time, const QTimeZone &zone);

// Writes one task (the fields of the events table) as a vCalendar 1.0 file
// with one event: CR LF line ends, UTF-8. Values that hold line breaks,
// characters outside ASCII, "=" or ";" are written quoted-printable with
// CHARSET=UTF-8 (line breaks as =0D=0A, long lines folded with soft line
// breaks) and ";" escaped with a backslash, so that any reader gets back the
// same text. Times are converted from the zone to UTC. False with the
// device's error text when writing fails.
bool writeVCalendar(QIODevice &out, const RecordView &task, QString *error,
                    const QTimeZone &zone = QTimeZone::systemTimeZone());

// Writes the task with this primary key (its Recno) to the file, replacing
// what it held. False with a message when the task does not exist or the
// file cannot be written.
bool exportVCalendarFile(DataModule &data, const QVariantList &taskKey, const QString &fileName, QString *error);

} // namespace dv
