#pragma once

#include <QDate>
#include <QDateTime>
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
    QStringList summary;    // one line per user tried
    QStringList notReached; // the users counted in failed
};

// One broadcast on its way: the sender's record first, then one try for
// every recipient. A recipient whose record another workstation holds is
// tried again by retryHeld() (a window calls it from a timer, the
// command-line tool after a pause, never by waiting inside); what is still
// held at the end counts as not reached.
class Run {
public:
    // How often, and how far apart, a held recipient is tried.
    static constexpr int kHeldTries = 20;
    static constexpr int kHeldPauseMs = 100;

    Run(Table &users, const QString &sender, const QString &to, const QString &text);

    // The sender's record keeps the text and loses its own waiting mark;
    // then every recipient is tried once. Throws the engine's error when
    // the sender's record cannot be written or the store is lost.
    void start();
    // One more try for each recipient still held.
    void retryHeld();
    bool anyHeld() const;
    // Users that are not on, or that hold an unshown broadcast of today,
    // are reported and skipped; any other failure (a record held until the
    // end included) is reported with its reason.
    SendResult result() const;

private:
    enum class State { Sent, Failed, Held };
    struct Recipient {
        QString who;
        State state = State::Held;
        QString line;
    };
    void tryOne(Recipient &r);

    Table &m_users;
    QString m_sender, m_to, m_text, m_sound;
    QDateTime m_now;
    QList<Recipient> m_recipients;
};

// Sends text from sender to the users of the Who list to ("Everybody": all
// but the sender), with the sender's own sound file, trying held recipients
// again after a pause: for the command-line tool and other callers without
// a window.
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
