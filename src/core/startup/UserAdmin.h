#pragma once

#include <QList>
#include <QString>

namespace dv {

class Table;

// The administrator's side of the users table: adding, renaming and removing
// users, their passwords and their supervisor right. Shared by taskutil's
// `user` verbs and the System Utilities window. Every function works on an
// open users table handle (its primary key); engine errors propagate as
// EngineError.
namespace UserAdmin {

// A user as the lists show it; never the password itself.
struct User {
    QString id;
    QString fullName;
    bool hasPassword = false;
    bool isOn = false;
    bool supervisor = false;
};

// What became of a change.
enum class Outcome {
    Done,
    BadId,          // not one to three letters or digits
    EmptyName,      // the full name is empty
    Exists,         // a user of that ID exists already
    Unknown,        // no user of that ID
    LastSupervisor, // the change would leave the table without a supervisor
};

// The longest password the login's field takes.
constexpr int kMaxPasswordLength = 20;

// A user ID as typed, upper-cased and trimmed; empty when it is not one to
// three letters or digits.
QString normalisedId(const QString &typed);
// The password as the login compares it: the login's field turns typing to
// lower case, surrounding spaces removed.
QString passwordAsCompared(const QString &typed);

// Every user, in ID order.
QList<User> users(Table &users);
bool exists(Table &users, const QString &id);
// Whether some user holds the supervisor right.
bool anySupervisor(Table &users);
// Whether the user holds the supervisor right and no other user does.
bool isLastSupervisor(Table &users, const QString &id);

// Adds a user. password is the text as the login compares it
// (passwordAsCompared); empty for none. Stored hashed.
Outcome add(Table &users, const QString &id, const QString &fullName, const QString &password, bool supervisor);
Outcome rename(Table &users, const QString &id, const QString &fullName);
Outcome remove(Table &users, const QString &id);
// Sets a new password (as compared); empty clears it.
Outcome setPassword(Table &users, const QString &id, const QString &password);
Outcome setSupervisor(Table &users, const QString &id, bool on);

// The sentence that tells a refusal, e.g. "User ABC exists already".
QString outcomeText(Outcome outcome, const QString &id);

} // namespace UserAdmin
} // namespace dv
