#pragma once

#include "core/datastore/Table.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

namespace dv {

class Store;

// The key written on every new message: "yymmdd" of now, the six digits of
// the day fraction (as in task keys) and two random numbers 0..99998, cut to
// 20 characters. Written, never read.
QString MakeIoMessageKey();

// The message data module: the long-lived handles on the messages and users
// tables and the mail rules hung on them. One message record per recipient;
// copies (carbon copies, forwards) are further records. Sending also keeps
// the recipient's pending-mail counters in the users table.
class TdmMsg {
public:
    // userId: the user whose messages these are (the sender of new ones).
    explicit TdmMsg(Store &store, std::function<QString()> userId = {});
    ~TdmMsg();
    TdmMsg(const TdmMsg &) = delete;
    TdmMsg &operator=(const TdmMsg &) = delete;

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
    int ComputeNumberOfMessages(const QString &user) const;
    // The recipient's counters after a delivery: the first pending moment
    // when none is set, and the number of unsaved messages counted afresh
    // while the user's record is held, so that deliveries from several
    // workstations leave the count right. A missing user changes nothing;
    // failures are swallowed (the message itself is saved already).
    void RecordNewMailForUser(const QString &user, const QDate &date, const QTime &time) const;
    // Saves the handle's current record and updates its recipient's counters.
    // Throws the engine's error when the save fails.
    void deliver(Table &t) const;
    // Appends a copy of source's current record for recipient on tblCopy:
    // every stored field but the key; a forward is from the current user and
    // its subject gets "FWD: " unless it holds "FWD:" already. Delivered.
    void CopyMessage(const Table &source, const QString &recipient, bool forward);
    // Delivers the record composed on t, then its carbon copies: to every
    // user but the recipient for "Everybody", else to every listed user but
    // the recipient (each at most once).
    void sendWithCopies(Table &t);
    // Forwards source's current record to every user ("Everybody") or to
    // each user of the Who list.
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
    // Runs fn on the user's record in edit; retried for a while when another
    // workstation holds the record. False when the user is missing.
    bool editUser(const QString &user, const std::function<void(Table &)> &fn) const;

    Store &m_store;
    std::function<QString()> m_userId;
};

// The message's "When": the sending date relative to today.
QString MessageWhenText(const RecordView &message);

// Reply and forward texts.
QString ReplySubject(const QString &subject);   // "RE: " unless "RE:" occurs
QString ForwardSubject(const QString &subject); // "FWD: " unless "FWD:" occurs
// Every line whose first four characters hold no ">" gets the sender and
// ">" in front.
QString QuoteNote(const QString &note, const QString &sender);

// Whether a line of the note matches the search text.
bool NoteMatches(const QString &note, const QString &text, bool wholeWord, bool matchCase);

// The lines of a printed message (each printed with three spaces in front).
QStringList MessagePrintLines(const RecordView &message, const QDateTime &printedAt);

} // namespace dv
