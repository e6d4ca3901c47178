/*
 * Works out which user ID a login proposes and whether to confirm it at once. It then checks an ID
 * and typed password against the users table, asks before a second login of a user already marked
 * as on, and stamps the login and logout times in that user's record. verifyUser works on the
 * caller's open table and leaves its cursor on the user's record. stampLogout opens a table handle
 * of its own on the store and swallows every failure. Both stamps edit the record and cancel the
 * edit when a write goes wrong, so no record is left in edit.
 */
#include "core/startup/Login.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/startup/PasswordHash.h"
#include "core/startup/StartupLog.h"

#include <QLocale>

namespace dv::Login {

QString proposedUserId(const QStringList &arguments, const QString &lastUser)
{
    if (!arguments.isEmpty()) {
        const QString first = arguments.first();
        // An argument counts as an ID only when upper-casing leaves it unchanged and it has at
        // most three characters. "AB" and "12" qualify; "ab" and "ABCD" fall back to lastUser.
        if (first == first.toUpper() && first.size() <= 3)
            return first;
    }
    // With no arguments, or with a first one that fails the test, lastUser comes back unchanged,
    // even when it is empty.
    return lastUser;
}

bool autoConfirm(const QStringList &arguments)
{
    // The comparison is exact, so "/P" or "/p " does not confirm.
    return !arguments.isEmpty() && arguments.first() == QLatin1String("/p");
}

QString alreadyOnQuestion(const QString &userId, const Table &user)
{
    // The moment of the other login is shown in this workstation's own formats.
    const QLocale locale = QLocale::system();
    // An invalid date or time leaves a blank in its place in the sentence instead of failing.
    const QDate date = user.asDate(Fields::Users::LoginDate);
    const QTime time = user.asTime(Fields::Users::LoginTime);
    const QString since = QStringLiteral("%1 at %2 on machine \"%3\"")
                              .arg(date.isValid() ? locale.toString(date, QLocale::ShortFormat) : QString(),
                                   time.isValid() ? locale.toString(time, QLocale::LongFormat) : QString(),
                                   user.asString(Fields::Users::LoginMachine));
    return QStringLiteral("It appears that user \"") + userId + QStringLiteral("\" is already on since ") + since +
           QStringLiteral("\n\nLogin anyway?");
}

Result verifyUser(Table &users, const QString &userId, const QString &typedPassword, const QString &machine)
{
    if (userId.isEmpty()) {
        Prompter::instance().showError(QStringLiteral("The user ID is blank"), false);
        return Result::BlankId;
    }
    // The order of the checks decides the result. A blank ID is reported before any lookup, and
    // findKey positions the table on the user's record, which every later read and the stamp use.
    if (!users.findKey({userId})) {
        Prompter::instance().showError(QStringLiteral("User ") + userId + QStringLiteral(" is unknown."), false);
        return Result::UnknownUser;
    }
    const QString stored = users.asString(Fields::Users::Password);
    if (!verifyPassword(typedPassword, stored)) {
        // An empty typed password fails without a message and just returns WrongPassword.
        if (!typedPassword.isEmpty())
            Prompter::instance().showError(QStringLiteral("Invalid password"), false);
        return Result::WrongPassword;
    }
    // Only a record marked as on asks the question. Answering No returns before anything is
    // written, so the other login's stamp stays.
    if (users.asBoolean(Fields::Users::IsOn) && !askYesNo(alreadyOnQuestion(userId, users)))
        return Result::Declined;

    // A single clock reading feeds both the date and the time, so the two cannot straddle
    // midnight.
    const QDateTime now = Clock::now();
    users.edit();
    try {
        users.setValue(Fields::Users::IsOn, true);
        users.setValue(Fields::Users::LoginDate, now.date());
        users.setValue(Fields::Users::LoginTime, now.time());
        users.setValue(Fields::Users::LoginMachine, machine);
        users.post();
    } catch (...) {
        users.cancel();
        throw;
    }
    return Result::Accepted;
}

bool hasSupervisorRight(Table &users, const QString &userId)
{
    // findKey comes first because the field reads use the record it positions on. A table without
    // a Supervisor field gives false instead of reading a field that is not there.
    return users.findKey({userId}) && users.hasField(Fields::Users::Supervisor) &&
           users.asBoolean(Fields::Users::Supervisor);
}

void stampLogout(Store &store, const QString &userId) noexcept
{
    // An empty ID returns at once without opening the table.
    if (userId.isEmpty())
        return;
    try {
        Table users(store, TableNames::Users);
        users.open();
        // A user who no longer has a record is not an error; the stamp is simply skipped.
        if (!users.findKey({userId}))
            return;
        users.edit();
        try {
            const QDateTime now = Clock::now();
            users.setValue(Fields::Users::IsOn, false);
            users.setValue(Fields::Users::LogoutDate, now.date());
            users.setValue(Fields::Users::LogoutTime, now.time());
            // A post that reports failure and a post that throws both cancel the edit, so the
            // handle is destroyed with no pending change.
            if (!users.post())
                users.cancel();
        } catch (...) {
            users.cancel();
        }
    } catch (...) {
        // A secondary write: the close goes on whatever happened here.
        qCWarning(lcStartup) << "Stamping the logout failed";
    }
}

} // namespace dv::Login
