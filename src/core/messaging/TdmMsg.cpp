/*
 * Keeps the handles on the messages and users tables and applies the mail rules to them. Each new
 * record on a messages handle gets a fresh key, the current time and the sender through the
 * onNewRecord hook. deliver posts a record and then recounts the recipient's unsaved messages in
 * the users table. sendWithCopies and forward send one record to further recipients through
 * CopyMessage on tblCopy, and each copy is delivered in turn. Edits of user records go through
 * editUser, which retries while another workstation holds the lock. The pending-mail helpers log
 * engine errors instead of throwing them.
 */
#include "core/messaging/TdmMsg.h"

#include "core/common/Clock.h"
#include "core/common/DateFormats.h"
#include "core/common/DateHelpers.h"
#include "core/common/Recno.h"
#include "core/common/Session.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/Store.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"
#include "core/startup/DisplayFormats.h"

#include <QLoggingCategory>
#include <QThread>

namespace dv {

Q_LOGGING_CATEGORY(lcMessaging, "dv.messaging")

namespace M = Fields::Messages;
namespace U = Fields::Users;

namespace {
// How long a delivery waits for a recipient's record that another
// workstation holds (its own delivery, a login stamp): a few short tries.
constexpr int kLockTries = 60;
// 60 tries with a 50 ms pause each means about three seconds of waiting before the lock error is
// passed on.
constexpr int kLockPauseMs = 50;
} // namespace

QString MakeIoMessageKey()
{
    QString key = RecnoTimePart(Clock::now());
    key += QString::number(RecnoRandomNumber());
    key += QString::number(RecnoRandomNumber());
    // The time part comes first and the two random numbers follow, so the 20-character cut may
    // drop the tail of the second random number.
    return key.left(20);
}

// An empty userId function falls back to CurrentUserId, so m_userId is always callable.
TdmMsg::TdmMsg(Store &store, std::function<QString()> userId)
    : tblMessage(store, TableNames::Messages), tblMsgReply(store, TableNames::Messages),
      tblCopy(store, TableNames::Messages), tblUsers(store, TableNames::Users), m_store(store),
      m_userId(userId ? std::move(userId) : std::function<QString()>([] { return CurrentUserId(); }))
{
    // Only the three messages handles get the new-message rule; tblUsers does not.
    hookMessages(tblMessage);
    hookMessages(tblMsgReply);
    hookMessages(tblCopy);
}

TdmMsg::~TdmMsg()
{
    // An engine error while closing is logged instead of leaving the destructor.
    try {
        closeAll();
    } catch (const EngineError &e) {
        qCWarning(lcMessaging) << "closing the message handles failed:" << e.message();
    }
}

QString TdmMsg::userId() const { return m_userId(); }

void TdmMsg::openAll()
{
    tblMessage.open();
    // The two reading handles use the date index; tblCopy and tblUsers keep their default order.
    tblMessage.setIndexName(IndexNames::MessageDate);
    tblMsgReply.open();
    tblMsgReply.setIndexName(IndexNames::MessageDate);
    tblCopy.open();
    tblUsers.open();
}

void TdmMsg::closeAll()
{
    for (Table *t : {&tblMessage, &tblMsgReply, &tblCopy, &tblUsers}) {
        // Only open handles are closed, so closeAll may run again from the destructor after an
        // explicit call.
        if (t->isOpen())
            t->close();
    }
}

void TdmMsg::hookMessages(Table &t) const
{
    // The hook captures this, so a hooked handle must not fire it after this object is gone.
    t.onNewRecord = [this](Table &table) { newMessage(table); };
}

void TdmMsg::newMessage(Table &t) const
{
    const QDateTime now = Clock::now();
    t.setValue(M::MRecno, MakeIoMessageKey());
    t.setValue(M::Date, now.date());
    // Seconds are kept and milliseconds dropped, so 10:15:42.731 is stored as 10:15:42.
    t.setValue(M::Time, QTime(now.time().hour(), now.time().minute(), now.time().second()));
    t.setValue(M::WhoFrom, userId());
    // After insert.
    t.setValue(M::Received, false);
    t.setValue(M::Responded, false);
    t.setValue(M::Private, false);
}

int TdmMsg::ComputeNumberOfMessages(const QString &user) const
{
    // An empty user gives 0 without opening the table.
    if (user.isEmpty())
        return 0;
    // Only the recipient's messages are read, on the recipient's index.
    Table t(m_store, TableNames::Messages);
    t.setIndexName(IndexNames::MessageRecipient);
    t.open();
    t.setRange(user, user);
    int count = 0;
    for (; !t.eof(); t.next()) {
        // The WhoTo test counts only records whose recipient equals user exactly, whatever rows
        // the index range lets through.
        if (!t.asBoolean(M::Received) && t.asString(M::WhoTo) == user)
            ++count;
    }
    t.close();
    return count;
}

bool TdmMsg::editUser(const QString &user, const std::function<void(Table &)> &fn) const
{
    Table users(m_store, TableNames::Users);
    users.open();
    // Each attempt looks the user up again, so a record deleted while waiting gives false. A
    // Locked error pauses, refreshes and retries. Any other error, or a lock that is still held on
    // the 60th attempt, is rethrown.
    for (int attempt = 1;; ++attempt) {
        if (!users.findKey({user}))
            return false;
        try {
            users.edit();
        } catch (const EngineError &e) {
            if (e.code() != EngineErrorCode::Locked || attempt >= kLockTries)
                throw;
            QThread::msleep(kLockPauseMs);
            users.refresh();
            continue;
        }
        // If fn or post fails, the edit is cancelled so the users handle is not left in edit mode,
        // and the error goes on to the caller.
        try {
            fn(users);
            users.post();
        } catch (...) {
            users.cancel();
            throw;
        }
        return true;
    }
}

void TdmMsg::RecordNewMailForUser(const QString &user, const QDate &date, const QTime &time) const
{
    try {
        editUser(user, [&](Table &u) {
            // The first pending moment is set only when none is set yet; later deliveries keep the
            // earliest one.
            if (u.isNull(U::PendingIOMailDate)) {
                u.setValue(U::PendingIOMailDate, date);
                u.setValue(U::PendingIOMailTime, time);
                u.setValue(U::PendingIOMailNum, 0);
            }
            // Counted while the record is held: a delivery that waited for
            // it counts the messages of the one before as well.
            u.setValue(U::PendingIOMailNum, ComputeNumberOfMessages(user));
        });
    } catch (const EngineError &e) {
        // The message is already posted at this point, so a failure here is only logged.
        qCWarning(lcMessaging) << "pending mail of" << user << "not updated:" << e.message();
    }
}

void TdmMsg::deliver(Table &t) const
{
    // A failing post throws before the counters are touched, so they change only for saved
    // messages.
    t.post();
    RecordNewMailForUser(t.asString(M::WhoTo), t.asDate(M::Date), t.asTime(M::Time));
}

void TdmMsg::CopyMessage(const Table &source, const QString &recipient, bool forward)
{
    // The values are taken before tblCopy.append moves the handle, which also keeps this correct
    // when source is tblCopy itself. The key is skipped so the copy keeps the fresh key the
    // new-record rule gave it. Date, time and sender are overwritten by the source's values, so a
    // plain copy keeps the original sender and time.
    QHash<QString, QVariant> values;
    for (const FieldDef &f : source.def().fields) {
        if (f.name.compare(M::MRecno, Qt::CaseInsensitive) != 0)
            values.insert(f.name, source.value(f.name));
    }
    tblCopy.append();
    try {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            tblCopy.setValue(it.key(), it.value());
        tblCopy.setValue(M::WhoTo, recipient);
        if (forward) {
            tblCopy.setValue(M::Subject, ForwardSubject(values.value(M::Subject).toString()));
            // A forward takes the current user as sender but keeps the source's date and time.
            tblCopy.setValue(M::WhoFrom, userId());
        }
        deliver(tblCopy);
    } catch (...) {
        // Any failure, including a failed delivery, drops the half-built copy before rethrowing.
        tblCopy.cancel();
        throw;
    }
}

QStringList TdmMsg::userIds() const
{
    Table users(m_store, TableNames::Users);
    users.open();
    QStringList ids;
    for (users.first(); !users.eof(); users.next())
        ids << users.asString(U::Who);
    return ids;
}

void TdmMsg::sendWithCopies(Table &t)
{
    deliver(t);
    const QString cc = t.asString(M::CC);
    // A blank CC means the single delivery above is all.
    if (IsBlank(cc))
        return;
    const QString to = t.asString(M::WhoTo);
    const QStringList recipients = cc == EverybodyText() ? userIds() : ParseWhoList(cc);
    // The list starts with the recipient, so no copy repeats the main delivery. A CC that names
    // bob twice and the recipient once gives a single copy, to bob.
    QStringList done{to};
    for (const QString &who : recipients) {
        if (done.contains(who))
            continue;
        done << who;
        CopyMessage(t, who, false);
    }
}

void TdmMsg::forward(const Table &source, const QString &whoList)
{
    // Unlike sendWithCopies, nothing is deduplicated here: a user listed twice gets two forwarded
    // copies.
    const QStringList recipients = whoList == EverybodyText() ? userIds() : ParseWhoList(whoList);
    for (const QString &who : recipients)
        CopyMessage(source, who, true);
}

void TdmMsg::resetPendingMail(const QString &user) const
{
    try {
        // Date and time are cleared, so the next delivery sets a new first pending moment.
        editUser(user, [](Table &u) {
            u.clear(U::PendingIOMailDate);
            u.clear(U::PendingIOMailTime);
            u.setValue(U::PendingIOMailNum, 0);
        });
    } catch (const EngineError &e) {
        qCWarning(lcMessaging) << "pending mail of" << user << "not reset:" << e.message();
    }
}

void TdmMsg::clearPendingMailDate(const QString &user) const
{
    try {
        // Only the date is cleared; the time and the count stay as they are.
        editUser(user, [](Table &u) { u.clear(U::PendingIOMailDate); });
    } catch (const EngineError &e) {
        qCWarning(lcMessaging) << "pending mail date of" << user << "not cleared:" << e.message();
    }
}

QString MessageWhenText(const RecordView &message) { return RelativeDateText(message.asDate(M::Date)); }

QString ReplySubject(const QString &subject)
{
    // The test looks anywhere in the subject and is case-sensitive: "A RE: B" is kept, while "Re:
    // x" becomes "RE: Re: x".
    return subject.contains(QLatin1String("RE:")) ? subject : QStringLiteral("RE: ") + subject;
}

QString ForwardSubject(const QString &subject)
{
    return subject.contains(QLatin1String("FWD:")) ? subject : QStringLiteral("FWD: ") + subject;
}

QString QuoteNote(const QString &note, const QString &sender)
{
    QStringList lines = note.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        // "ann>hi" has ">" within its first four characters and stays as it is. "bobby>hi" has it
        // at position six, so it gets the sender prefix again.
        if (!line.left(4).contains(QLatin1Char('>')))
            line = sender + QLatin1Char('>') + line;
    }
    return lines.join(QLatin1Char('\n'));
}

bool NoteMatches(const QString &note, const QString &text, bool wholeWord, bool matchCase)
{
    const QStringList lines = note.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // A trailing CR from CR LF text is dropped so that matches at the line end still work.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (TextMatches(line, wholeWord, matchCase, text))
            return true;
    }
    return false;
}

QStringList MessagePrintLines(const RecordView &message, const QDateTime &printedAt)
{
    QStringList lines{QString(), QString()};
    lines << QStringLiteral("Dayvault Professional Message from %1 to %2")
                 .arg(message.asString(M::WhoFrom), message.asString(M::WhoTo));
    lines << QString();
    lines << QStringLiteral("Date/Time : %1 %2 ")
                 .arg(ShortDateText(message.asDate(M::Date)), DisplayFormats::timeText(message.asTime(M::Time)));
    lines << QString();
    lines << QStringLiteral("Private : %1")
                 .arg(message.asBoolean(M::Private) ? QStringLiteral("Yes") : QStringLiteral("No"));
    lines << QStringLiteral("CC: ") + message.asString(M::CC);
    lines << QString();
    lines << QStringLiteral("Subject: ") + message.asString(M::Subject);
    lines << QString() << QString();
    lines << QStringLiteral("Message:");
    lines << QString();
    // Each note line is indented and loses a trailing CR, so notes with CR LF line ends print
    // cleanly.
    for (QString line : message.asString(M::Note).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines << QStringLiteral("     ") + line;
    }
    lines << QString();
    // The print time comes from printedAt, not from the clock, so callers choose the stamp.
    lines << QStringLiteral("Printed : ") + ShortDateText(printedAt.date()) + QStringLiteral("  ") +
                 DisplayFormats::timeText(printedAt.time());
    return lines;
}

} // namespace dv
