#include "core/messaging/Broadcasts.h"

#include "core/common/Clock.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"
#include "core/settings/DisplayFormats.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv::Broadcasts {

namespace U = Fields::Users;

namespace {
QTime wholeSeconds(const QTime &t) { return QTime(t.hour(), t.minute(), t.second()); }
constexpr qint64 kMaxSoundBytes = 16 * 1024 * 1024;
} // namespace

Run::Run(Table &users, const QString &sender, const QString &to, const QString &text)
    : m_users(users), m_sender(sender), m_to(to), m_text(text)
{}

void Run::start()
{
    const bool everybody = m_to == everybodyText();
    const QStringList entries = everybody ? QStringList() : parseWhoList(m_to);
    Table &users = m_users;
    users.refresh();
    if (users.findKey({m_sender})) {
        m_sound = users.asString(U::BroadcastMySound);
        users.edit();
        try {
            users.clear(U::BroadcastMsg);
            users.setValue(U::Message, m_text);
            users.post();
        } catch (...) {
            users.cancel();
            throw;
        }
    }
    m_now = Clock::now();
    m_recipients.clear();
    for (users.first(); !users.eof(); users.next()) {
        const QString who = users.asString(U::Who);
        if (who != m_sender && (everybody || entries.contains(who)))
            m_recipients << Recipient{who, State::Held, QString()};
    }
    for (Recipient &r : m_recipients)
        tryOne(r);
    users.findKey({m_sender});
}

void Run::retryHeld()
{
    if (!anyHeld())
        return;
    m_users.refresh();
    for (Recipient &r : m_recipients) {
        if (r.state == State::Held)
            tryOne(r);
    }
    m_users.findKey({m_sender});
}

bool Run::anyHeld() const
{
    return std::any_of(m_recipients.cbegin(), m_recipients.cend(),
                       [](const Recipient &r) { return r.state == State::Held; });
}

void Run::tryOne(Recipient &r)
{
    Table &users = m_users;
    const QString &who = r.who;
    auto failed = [&r](const QString &line) {
        r.state = State::Failed;
        r.line = line;
    };
    if (!users.findKey({who})) {
        failed(QStringLiteral("Could not send to \"%1\": the user no longer exists").arg(who));
        return;
    }
    if (!users.asBoolean(U::IsOn)) {
        failed(QStringLiteral("User \"%1\" is not currently on").arg(who));
        return;
    }
    const QString waiting = users.asString(U::BroadcastMsg);
    if (!waiting.isEmpty() && users.asDate(U::BroadcastDate) == m_now.date()) {
        failed(QStringLiteral("Could not send to \"%1\" due to a pending unread message from \"%2\" at %3")
                   .arg(who, waiting, DisplayFormats::timeText(users.asTime(U::BroadcastTime))));
        return;
    }
    try {
        users.edit();
        users.setValue(U::BroadcastMsg, m_sender);
        users.setValue(U::Message, m_text);
        users.setValue(U::BroadcastDate, m_now.date());
        users.setValue(U::BroadcastTime, wholeSeconds(m_now.time()));
        users.setValue(U::BroadcastSound, m_sound);
        users.post();
        r.state = State::Sent;
        r.line = QStringLiteral("User \"%1\" OK").arg(who);
    } catch (const EngineError &e) {
        if (users.state() != Table::State::Browse)
            users.cancel();
        // Without the server nobody can be reached: the caller says so once.
        if (e.connectionLost())
            throw;
        // Reported in the summary (a held record is tried again first).
        r.state = e.code() == EngineErrorCode::Locked ? State::Held : State::Failed;
        r.line = QStringLiteral("Could not send to \"%1\": %2").arg(who, e.message());
    }
}

SendResult Run::result() const
{
    SendResult result;
    for (const Recipient &r : m_recipients) {
        result.summary << r.line;
        if (r.state == State::Sent) {
            ++result.sent;
        } else {
            ++result.failed;
            result.notReached << r.who;
        }
    }
    return result;
}

SendResult send(Table &users, const QString &sender, const QString &to, const QString &text)
{
    Run run(users, sender, to, text);
    run.start();
    for (int tries = 1; run.anyHeld() && tries < Run::kHeldTries; ++tries) {
        QThread::msleep(Run::kHeldPauseMs);
        run.retryHeld();
    }
    return run.result();
}

Waiting check(Table &users, const QString &user)
{
    users.refresh();
    if (!users.findKey({user}))
        return Waiting::None;
    const QString from = users.asString(U::BroadcastMsg);
    if (from.isEmpty() || users.asDate(U::BroadcastDate) != Clock::today())
        return Waiting::None;
    if (from == user) {
        users.edit();
        users.clear(U::BroadcastMsg);
        users.post();
        return Waiting::Own;
    }
    return Waiting::FromOther;
}

Received take(Table &users, const QString &user)
{
    Received r;
    users.refresh();
    if (!users.findKey({user}))
        return r;
    users.edit();
    r.sender = users.asString(U::BroadcastMsg);
    r.text = users.asString(U::Message);
    r.sentAt = users.asTime(U::BroadcastTime);
    r.sound = users.asString(U::BroadcastSound);
    users.clear(U::BroadcastMsg);
    users.post();
    return r;
}

bool isPlayableSoundFile(const QString &path)
{
    if (isBlank(path))
        return false;
    // Opened without blocking and checked on the open file: a FIFO or a
    // device named as the sound never stalls the program.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 12 && st.st_size <= kMaxSoundBytes;
    if (ok) {
        char head[12];
        ok = ::read(fd, head, sizeof head) == qint64(sizeof head) && QByteArray(head, 4) == "RIFF" &&
             QByteArray(head + 8, 4) == "WAVE";
    }
    ::close(fd);
    return ok;
}

} // namespace dv::Broadcasts
