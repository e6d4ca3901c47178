#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace dv {

class Table;

// Broadcasts: a short rich text written into the recipients' own records of
// the users table (message, broadcastmsg = sender, broadcastdate/time,
// broadcastsound); each running program shows the one waiting for its user.
// Every function works on a handle of the users table it is given.
namespace Broadcasts {

struct SendResult {
    int sent = 0;
    int failed = 0;
    QStringList summary; // one line per user tried
};

// Sends text from sender to the users of the Who list to ("Everybody": all
// but the sender), with the sender's own sound file. The sender's record
// keeps the text and loses its own waiting mark. Users that are not on, or
// that hold an unshown broadcast of today, are reported and skipped.
SendResult send(Table &users, const QString &sender, const QString &to, const QString &text);

enum class Waiting { None, Own, FromOther };
// What waits for user: nothing (none, or one dated before today), one the
// user sent to the own record (cleared here), or one from another user.
Waiting check(Table &users, const QString &user);

struct Received {
    QString sender;
    QString text; // rich text
    QTime sentAt;
    QString sound;
};
// Takes the waiting broadcast: reads it and clears the waiting mark (it
// counts as delivered once shown). The text stays in the record.
Received take(Table &users, const QString &user);

// The sound file a broadcast may play: a readable regular file (not a
// device, FIFO, socket or folder) of at most a few megabytes whose first
// bytes are those of a WAV file. Anything else plays the system beep.
bool isPlayableSoundFile(const QString &path);

} // namespace Broadcasts
} // namespace dv
