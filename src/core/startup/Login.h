#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class Store;
class Table;

// The checks and stamps of logging in and out, without the dialog.
namespace Login {

enum class Result {
    Accepted,      // stamped as logged in
    BlankId,       // "The user ID is blank"
    UnknownUser,   // "User X is unknown."
    WrongPassword, // "Invalid password" (nothing shown when nothing was typed)
    Declined,      // the user answered No to the "already on" question
};

// The user ID a login proposes: the first argument when upper-casing leaves
// it unchanged and it has at most three characters, else the last user.
QString proposedUserId(const QStringList &arguments, const QString &lastUser);
// The first argument is exactly "/p": confirm at once when an ID is proposed.
bool autoConfirm(const QStringList &arguments);

// Verifies a user on an open users table (its primary key) and on success
// stamps the login (IsOn, LoginDate, LoginTime, LoginMachine). Messages and
// the "already on" question go through the Prompter. Engine errors of the
// stamp propagate as EngineError.
Result verifyUser(Table &users, const QString &userId, const QString &typedPassword, const QString &machine);

// "It appears that user "ID" is already on since DATE at TIME on machine "M"..."
QString alreadyOnQuestion(const QString &userId, const Table &userRecord);

// Whether the user's record grants the supervisor right.
bool hasSupervisorRight(Table &users, const QString &userId);

// Stamps the logout of a user (IsOn no, LogoutDate and LogoutTime now) on a
// users table handle of its own. Never throws: closing the program must not
// fail because of this stamp.
void stampLogout(Store &store, const QString &userId) noexcept;

} // namespace Login
} // namespace dv
