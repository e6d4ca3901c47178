#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;

namespace dv {

// One line of the hand-off file as the alarm monitor reads it.
struct HandOffEntry {
    enum class Kind { Alarm, Mail };
    Kind kind = Kind::Alarm;
    QString who;       // a user ID or "Everybody"
    QDateTime moment;  // local time: the alarm, or the first pending mail
    QString recno;     // the task ("0" on a mail line)
    QString soundFile; // may be empty
    QString subject;

    bool operator==(const HandOffEntry &) const = default;
};

struct HandOffRead {
    bool ok = false;
    QString error; // why the file was not read (ok false)
    QList<HandOffEntry> entries;
    int skipped = 0; // malformed lines passed over
};

// Reads the hand-off file "users.alx": lines ended by CR LF (a lone LF is
// taken too), five tab-separated fields. A malformed line (too few fields,
// a moment that is no number or no date, an empty user) is skipped and
// logged; a file larger than the cap is refused as a whole, since the file
// the program writes holds a few days of alarms.
inline constexpr qint64 kHandOffCap = 4 * 1024 * 1024;
HandOffRead readHandOff(QIODevice &device, qint64 cap = kHandOffCap);
HandOffRead readHandOffFile(const QString &path, qint64 cap = kHandOffCap);

} // namespace dv
