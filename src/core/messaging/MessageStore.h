#pragma once

#include "core/datastore/Table.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>

class QObject;

namespace dv {

class Store;

// The key written on every new message: "yymmdd" of now, the six digits of
// the day fraction (as in task keys) and two random numbers 0..99998, cut to
// 20 characters. Written, never read.
QString makeIoMessageKey();

// The message data module: the long-lived handles on the messages and users
// tables and the mail rules hung on them. One message record per recipient;
// copies (carbon copies, forwards) are further records. Sending also keeps
// the recipient's pending-mail counters in the users table.
//
// A user's record that another workstation holds (its own delivery, a login
// stamp, the user list) is never waited for here: a send gives up at once
// with a Locked error and its caller tries again later (a window on a timer,
// the command-line tool after a pause), and the counters of a save or of
// opening the list are written again a moment later from the event loop.
class MessageStore {
public:
    // How often, and how far apart, a send is tried while a recipient's
    // record is held elsewhere, before the user is told.
    static constexpr int kHeldTries = 30;
    static constexpr int kHeldPauseMs = 100;

    // userId: the user whose messages these are (the sender of new ones).
    explicit MessageStore(Store &store, std::function<QString()> userId = {});
    ~MessageStore();
    MessageStore(const MessageStore &) = delete;
    MessageStore &operator=(const MessageStore &) = delete;

    Store &store() const { return m_store; }
    QString userId() const;

    void openAll();  // every handle, positioned on the first record
    void closeAll(); // cancels pending edits

    // The new-message rule (key, sent now, from the current user) and the
    // after-insert rule (not saved, not answered, not private), hung on any
    // handle of the messages table.
    void hookMessages(Table &t) const;
    void newMessage(Table &t) const;

    // Messages addressed exactly to user and not yet saved, read through a
    // handle of its own (no screen's filter applies).
    int computeNumberOfMessages(const QString &user) const;
    // The recipient's counters after a delivery: the first pending moment
    // when none is set, and the number of unsaved messages counted afresh
    // while the user's record is held, so that deliveries from several
    // workstations leave the count right. A missing user changes nothing;
    // failures are logged (the message itself is saved already); a record
    // held elsewhere is tried again a moment later.
    void recordNewMailForUser(const QString &user, const QDate &date, const QTime &time) const;
    // Saves the handle's current record and updates its recipient's counters.
    // Throws the engine's error when the save fails.
    void deliver(Table &t) const;

    // A message record as field values (every stored field).
    using Values = QHash<QString, QVariant>;
    // Writes the records and their recipients' counters in one transaction:
    // all of them or none. The recipients' records are taken first (in key
    // order); when another workstation holds one, nothing is written and
    // EngineError(Locked) names the user. Missing recipients get the record
    // without counters.
    void deliverAll(const QList<Values> &records) const;
    // Delivers a copy of source's current record to recipient: every stored
    // field but the key (a new one); a forward is from the current user and
    // its subject gets "FWD: " unless it holds "FWD:" already.
    void copyMessage(const Table &source, const QString &recipient, bool forward);
    // Sends the record composed on t with its carbon copies (to every user
    // but the recipient for "Everybody", else to every listed user but the
    // recipient, each at most once), stamped with the moment of sending and
    // a fresh key, in one transaction (deliverAll). On success t's buffer is
    // dropped and the moment is returned; on any failure nothing is written
    // and t keeps the composed record, so that Send can simply be tried again.
    QDateTime sendWithCopies(Table &t);
    // sendWithCopies, tried again after a pause while a recipient's record
    // is held elsewhere (kHeldTries): for the command-line tool only, never
    // on a window's thread.
    QDateTime sendWithCopiesWaiting(Table &t);
    // Forwards source's current record to every user ("Everybody") or to
    // each user of the Who list, in one transaction.
    void forward(const Table &source, const QString &whoList);

    // Opening the new-message list: no pending mail any more.
    void resetPendingMail(const QString &user) const;
    // Closing the read screen with no message left: the first pending
    // moment goes.
    void clearPendingMailDate(const QString &user) const;

    // The user IDs of the users table, in key order.
    QStringList userIds() const;

    Table tblMessage;
    Table tblMsgReply;
    Table tblCopy;
    Table tblUsers;

private:
    // Runs fn on the user's record in edit, once. False when the user is
    // missing; throws the engine's error (Locked when another workstation
    // holds the record).
    bool editUser(const QString &user, const std::function<void(Table &)> &fn) const;
    // editUser, tried again from the event loop (tries in all, kHeldPauseMs
    // apart) while the record is held; other failures are logged.
    void changeUser(const QString &user, std::function<void(Table &)> fn, const QString &what, int tries) const;
    // The copy of source's current record that copyMessage delivers.
    Values copyValues(const Table &source, const QString &recipient, bool forward) const;

    Store &m_store;
    std::function<QString()> m_userId;
    // Owns the timers of the counters' later tries: they end with the module.
    std::unique_ptr<QObject> m_later;
};

// A send that gave up because another workstation holds a recipient's
// record: the user's ID and the engine's lock message.
QString heldRecipientText(const QString &user, const QString &lockMessage);

// The message's "When": the sending date relative to today.
QString messageWhenText(const RecordView &message);

// Reply and forward texts.
QString replySubject(const QString &subject);   // "RE: " unless "RE:" occurs
QString forwardSubject(const QString &subject); // "FWD: " unless "FWD:" occurs
// Every line whose first four characters hold no ">" gets the sender and
// ">" in front.
QString quoteNote(const QString &note, const QString &sender);

// Whether a line of the note matches the search text.
bool noteMatches(const QString &note, const QString &text, bool wholeWord, bool matchCase);

// The lines of a printed message (each printed with three spaces in front).
QStringList messagePrintLines(const RecordView &message, const QDateTime &printedAt);

} // namespace dv
