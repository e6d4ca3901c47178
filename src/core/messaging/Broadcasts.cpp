#include "core/messaging/Broadcasts.h"

#include "core/common/Clock.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"
#include "core/startup/DisplayFormats.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv::Broadcasts {

Q_LOGGING_CATEGORY(lcBroadcast, "dv.broadcast")

namespace U = Fields::Users;

namespace {
QTime wholeSeconds(const QTime &t) { return QTime(t.hour(), t.minute(), t.second()); }
constexpr qint64 kMaxSoundBytes = 16 * 1024 * 1024;
} // namespace

SendResult send(Table &users, const QString &sender, const QString &to, const QString &text)
{
    SendResult result;
    const bool everybody = to == EverybodyText();
    const QStringList entries = everybody ? QStringList() : ParseWhoList(to);
    QString sound;
    users.refresh();
    if (users.findKey({sender})) {
        sound = users.asString(U::BroadcastMySound);
        users.edit();
        users.clear(U::BroadcastMsg);
        users.setValue(U::Message, text);
        users.post();
    }
    const QDateTime now = Clock::now();
    for (users.first(); !users.eof(); users.next()) {
        const QString who = users.asString(U::Who);
        if (who == sender || (!everybody && !entries.contains(who)))
            continue;
        if (!users.asBoolean(U::IsOn)) {
            ++result.failed;
            result.summary << QStringLiteral("User \"%1\" is not currently on").arg(who);
            continue;
        }
        const QString waiting = users.asString(U::BroadcastMsg);
        if (!waiting.isEmpty() && users.asDate(U::BroadcastDate) == now.date()) {
            ++result.failed;
            result.summary << QStringLiteral(
                                  "Could not send to \"%1\" due to a pending unread message from \"%2\" at %3")
                                  .arg(who, waiting, DisplayFormats::timeText(users.asTime(U::BroadcastTime)));
            continue;
        }
        try {
            users.edit();
            users.setValue(U::BroadcastMsg, sender);
            users.setValue(U::Message, text);
            users.setValue(U::BroadcastDate, now.date());
            users.setValue(U::BroadcastTime, wholeSeconds(now.time()));
            users.setValue(U::BroadcastSound, sound);
            users.post();
            result.summary << QStringLiteral("User \"%1\" OK").arg(who);
            ++result.sent;
        } catch (const EngineError &e) {
            qCWarning(lcBroadcast) << "broadcast to" << who << "not written:" << e.message();
            if (users.state() != Table::State::Browse)
                users.cancel();
        }
    }
    users.findKey({sender});
    return result;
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
    if (IsBlank(path))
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
