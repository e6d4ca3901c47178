#include "core/messaging/MessageStore.h"

#include "core/common/Clock.h"
#include "core/common/DateFormats.h"
#include "core/common/DateHelpers.h"
#include "core/common/Recno.h"
#include "core/common/Session.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/Store.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"
#include "core/settings/DisplayFormats.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace dv {

Q_LOGGING_CATEGORY(lcMessaging, "dv.messaging")

namespace M = Fields::Messages;
namespace U = Fields::Users;

namespace {
QTime wholeSeconds(const QTime &t) { return QTime(t.hour(), t.minute(), t.second()); }
} // namespace

QString heldRecipientText(const QString &user, const QString &lockMessage)
{
    return QStringLiteral("The message was not sent: the record of user %1 is in use at another workstation (%2). "
                          "Nothing was delivered; try again in a moment.")
        .arg(user, lockMessage.endsWith(QLatin1Char('.')) ? lockMessage.chopped(1) : lockMessage);
}

QString makeIoMessageKey()
{
    QString key = recnoTimePart(Clock::now());
    key += QString::number(recnoRandomNumber());
    key += QString::number(recnoRandomNumber());
    return key.left(20);
}

MessageStore::MessageStore(Store &store, std::function<QString()> userId)
    : tblMessage(store, TableNames::Messages), tblMsgReply(store, TableNames::Messages),
      tblCopy(store, TableNames::Messages), tblUsers(store, TableNames::Users), m_store(store),
      m_userId(userId ? std::move(userId) : std::function<QString()>([] { return currentUserId(); })),
      m_later(std::make_unique<QObject>())
{
    hookMessages(tblMessage);
    hookMessages(tblMsgReply);
    hookMessages(tblCopy);
}

MessageStore::~MessageStore()
{
    try {
        closeAll();
    } catch (const EngineError &e) {
        qCWarning(lcMessaging) << "closing the message handles failed:" << e.message();
    }
}

QString MessageStore::userId() const { return m_userId(); }

void MessageStore::openAll()
{
    tblMessage.open();
    tblMessage.setIndexName(IndexNames::MessageDate);
    tblMsgReply.open();
    tblMsgReply.setIndexName(IndexNames::MessageDate);
    tblCopy.open();
    tblUsers.open();
}

void MessageStore::closeAll()
{
    for (Table *t : {&tblMessage, &tblMsgReply, &tblCopy, &tblUsers}) {
        if (t->isOpen())
            t->close();
    }
}

void MessageStore::hookMessages(Table &t) const
{
    t.onNewRecord = [this](Table &table) { newMessage(table); };
}

void MessageStore::newMessage(Table &t) const
{
    const QDateTime now = Clock::now();
    t.setValue(M::MRecno, makeIoMessageKey());
    t.setValue(M::Date, now.date());
    t.setValue(M::Time, wholeSeconds(now.time()));
    t.setValue(M::WhoFrom, userId());
    // After insert.
    t.setValue(M::Received, false);
    t.setValue(M::Responded, false);
    t.setValue(M::Private, false);
}

int MessageStore::computeNumberOfMessages(const QString &user) const
{
    if (user.isEmpty())
        return 0;
    // Only the recipient's messages are read, on the recipient's index.
    Table t(m_store, TableNames::Messages);
    t.setIndexName(IndexNames::MessageRecipient);
    t.open();
    t.setRange(user, user);
    int count = 0;
    for (; !t.eof(); t.next()) {
        if (!t.asBoolean(M::Received) && t.asString(M::WhoTo) == user)
            ++count;
    }
    t.close();
    return count;
}

bool MessageStore::editUser(const QString &user, const std::function<void(Table &)> &fn) const
{
    Table users(m_store, TableNames::Users);
    users.open();
    if (!users.findKey({user}))
        return false;
    users.edit();
    try {
        fn(users);
        users.post();
    } catch (...) {
        users.cancel();
        throw;
    }
    return true;
}

void MessageStore::changeUser(const QString &user, std::function<void(Table &)> fn, const QString &what,
                              int tries) const
{
    try {
        editUser(user, fn);
    } catch (const EngineError &e) {
        // Held elsewhere for a moment (a delivery, a login stamp): tried again
        // from the event loop, never by waiting here.
        if (e.code() == EngineErrorCode::Locked && tries > 1 && QCoreApplication::instance()) {
            QTimer::singleShot(kHeldPauseMs, m_later.get(), [this, user, fn = std::move(fn), what, tries]() mutable {
                changeUser(user, std::move(fn), what, tries - 1);
            });
            return;
        }
        qCWarning(lcMessaging) << what << user << "not written:" << e.message();
    }
}

void MessageStore::recordNewMailForUser(const QString &user, const QDate &date, const QTime &time) const
{
    changeUser(
        user,
        [this, user, date, time](Table &u) {
            if (u.isNull(U::PendingIOMailDate)) {
                u.setValue(U::PendingIOMailDate, date);
                u.setValue(U::PendingIOMailTime, time);
                u.setValue(U::PendingIOMailNum, 0);
            }
            // Counted while the record is held: a delivery that waited for
            // it counts the messages of the one before as well.
            u.setValue(U::PendingIOMailNum, computeNumberOfMessages(user));
        },
        QStringLiteral("pending mail of"), kHeldTries);
}

void MessageStore::deliver(Table &t) const
{
    t.post();
    recordNewMailForUser(t.asString(M::WhoTo), t.asDate(M::Date), t.asTime(M::Time));
}

void MessageStore::deliverAll(const QList<Values> &records) const
{
    // Each recipient once, in key order: two workstations sending to the
    // same users take their records in the same order.
    QStringList recipients;
    for (const Values &r : records) {
        const QString who = r.value(M::WhoTo).toString();
        if (!recipients.contains(who))
            recipients << who;
    }
    std::sort(recipients.begin(), recipients.end());
    std::vector<std::unique_ptr<Table>> held;
    auto release = [&held] {
        for (auto &h : held) {
            if (h->state() == Table::State::Edit)
                h->cancel();
        }
    };
    auto take = [](Table &user) {
        try {
            user.edit();
        } catch (const EngineError &e) {
            if (e.code() == EngineErrorCode::Locked)
                throw EngineError(EngineErrorCode::Locked, heldRecipientText(user.asString(U::Who), e.message()));
            throw;
        }
    };
    try {
        for (const QString &who : std::as_const(recipients)) {
            auto user = std::make_unique<Table>(m_store, TableNames::Users);
            user->open();
            if (!user->findKey({who}))
                continue; // a missing recipient gets the message, without counters
            take(*user);
            held.push_back(std::move(user));
        }
        m_store.write([&] {
            // Safe to run again: the store repeats the whole transaction
            // after a conflict, and everything is written afresh here.
            Table out(m_store, TableNames::Messages);
            out.open();
            for (const Values &r : records) {
                out.append();
                for (auto it = r.cbegin(); it != r.cend(); ++it)
                    out.setValue(it.key(), it.value());
                out.post();
            }
            for (auto &user : held) {
                if (user->state() != Table::State::Edit)
                    take(*user); // saved by an attempt that was rolled back
                const QString who = user->asString(U::Who);
                if (user->isNull(U::PendingIOMailDate)) {
                    const auto first = std::find_if(records.cbegin(), records.cend(), [&](const Values &r) {
                        return r.value(M::WhoTo).toString() == who;
                    });
                    user->setValue(U::PendingIOMailDate, first->value(M::Date));
                    user->setValue(U::PendingIOMailTime, first->value(M::Time));
                }
                user->setValue(U::PendingIOMailNum, computeNumberOfMessages(who));
                user->post();
            }
        });
    } catch (...) {
        release();
        throw;
    }
}

MessageStore::Values MessageStore::copyValues(const Table &source, const QString &recipient, bool forward) const
{
    Values values;
    for (const FieldDef &f : source.def().fields)
        values.insert(f.name, source.value(f.name));
    values.insert(M::MRecno, makeIoMessageKey());
    values.insert(M::WhoTo, recipient);
    if (forward) {
        values.insert(M::Subject, forwardSubject(values.value(M::Subject).toString()));
        values.insert(M::WhoFrom, userId());
    }
    return values;
}

void MessageStore::copyMessage(const Table &source, const QString &recipient, bool forward)
{
    deliverAll({copyValues(source, recipient, forward)});
}

QStringList MessageStore::userIds() const
{
    Table users(m_store, TableNames::Users);
    users.open();
    QStringList ids;
    for (users.first(); !users.eof(); users.next())
        ids << users.asString(U::Who);
    return ids;
}

QDateTime MessageStore::sendWithCopies(Table &t)
{
    // Stamped now, when it is sent, not when the send screen opened.
    const QDateTime now = Clock::now();
    Values message;
    for (const FieldDef &f : t.def().fields)
        message.insert(f.name, t.value(f.name));
    message.insert(M::Date, now.date());
    message.insert(M::Time, wholeSeconds(now.time()));
    message.insert(M::MRecno, makeIoMessageKey());
    QList<Values> records{message};
    const QString cc = message.value(M::CC).toString();
    if (!isBlank(cc)) {
        const QString to = message.value(M::WhoTo).toString();
        const QStringList recipients = cc == everybodyText() ? userIds() : parseWhoList(cc);
        QStringList done{to};
        for (const QString &who : recipients) {
            if (done.contains(who))
                continue;
            done << who;
            Values copy = message;
            copy.insert(M::WhoTo, who);
            copy.insert(M::MRecno, makeIoMessageKey());
            records << copy;
        }
    }
    deliverAll(records);
    if (t.state() == Table::State::Insert || t.state() == Table::State::Edit)
        t.cancel();
    return QDateTime(message.value(M::Date).toDate(), message.value(M::Time).toTime());
}

QDateTime MessageStore::sendWithCopiesWaiting(Table &t)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return sendWithCopies(t);
        } catch (const EngineError &e) {
            if (e.code() != EngineErrorCode::Locked || attempt >= kHeldTries)
                throw;
        }
        QThread::msleep(kHeldPauseMs);
    }
}

void MessageStore::forward(const Table &source, const QString &whoList)
{
    const QStringList recipients = whoList == everybodyText() ? userIds() : parseWhoList(whoList);
    QList<Values> records;
    for (const QString &who : recipients)
        records << copyValues(source, who, true);
    deliverAll(records);
}

void MessageStore::resetPendingMail(const QString &user) const
{
    changeUser(
        user,
        [](Table &u) {
            u.clear(U::PendingIOMailDate);
            u.clear(U::PendingIOMailTime);
            u.setValue(U::PendingIOMailNum, 0);
        },
        QStringLiteral("pending mail (reset) of"), kHeldTries);
}

void MessageStore::clearPendingMailDate(const QString &user) const
{
    changeUser(
        user, [](Table &u) { u.clear(U::PendingIOMailDate); }, QStringLiteral("pending mail date of"), kHeldTries);
}

QString messageWhenText(const RecordView &message) { return relativeDateText(message.asDate(M::Date)); }

QString replySubject(const QString &subject)
{
    return subject.contains(QLatin1String("RE:")) ? subject : QStringLiteral("RE: ") + subject;
}

QString forwardSubject(const QString &subject)
{
    return subject.contains(QLatin1String("FWD:")) ? subject : QStringLiteral("FWD: ") + subject;
}

QString quoteNote(const QString &note, const QString &sender)
{
    QStringList lines = note.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (!line.left(4).contains(QLatin1Char('>')))
            line = sender + QLatin1Char('>') + line;
    }
    return lines.join(QLatin1Char('\n'));
}

bool noteMatches(const QString &note, const QString &text, bool wholeWord, bool matchCase)
{
    const QStringList lines = note.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (textMatches(line, wholeWord, matchCase, text))
            return true;
    }
    return false;
}

QStringList messagePrintLines(const RecordView &message, const QDateTime &printedAt)
{
    QStringList lines{QString(), QString()};
    lines << QStringLiteral("Dayvault Professional Message from %1 to %2")
                 .arg(message.asString(M::WhoFrom), message.asString(M::WhoTo));
    lines << QString();
    lines << QStringLiteral("Date/Time : %1 %2 ")
                 .arg(shortDateText(message.asDate(M::Date)), DisplayFormats::timeText(message.asTime(M::Time)));
    lines << QString();
    lines << QStringLiteral("Private : %1")
                 .arg(message.asBoolean(M::Private) ? QStringLiteral("Yes") : QStringLiteral("No"));
    lines << QStringLiteral("CC: ") + message.asString(M::CC);
    lines << QString();
    lines << QStringLiteral("Subject: ") + message.asString(M::Subject);
    lines << QString() << QString();
    lines << QStringLiteral("Message:");
    lines << QString();
    for (QString line : message.asString(M::Note).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines << QStringLiteral("     ") + line;
    }
    lines << QString();
    lines << QStringLiteral("Printed : ") + shortDateText(printedAt.date()) + QStringLiteral("  ") +
                 DisplayFormats::timeText(printedAt.time());
    return lines;
}

} // namespace dv
