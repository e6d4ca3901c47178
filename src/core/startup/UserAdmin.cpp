/*
 * Carries out the administrator's operations on the users table: listing users, checking IDs and
 * supervisors, and adding, renaming, removing and changing users. Lookups go through findKey on
 * the primary key, which also positions the cursor on the record that the following edit or remove
 * works on. For that reason exists runs before each change. Edits of a single record share one
 * helper that posts the change or cancels it and rethrows. Scans walk the table from first to eof
 * and leave the cursor past the end. Passwords are hashed before they are stored; an empty one is
 * stored empty.
 */
#include "core/startup/UserAdmin.h"

#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/startup/PasswordHash.h"

#include <QRegularExpression>

namespace dv::UserAdmin {

namespace F = Fields::Users;

QString normalisedId(const QString &typed)
{
    const QString id = typed.trimmed().toUpper();
    // The text is trimmed and upper-cased before the match: " ab1 " gives "AB1", while "ABCD" and
    // "A-B" give an empty string.
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{1,3}$"));
    return re.match(id).hasMatch() ? id : QString();
}

QString passwordAsCompared(const QString &typed) { return typed.trimmed().toLower(); }

QList<User> users(Table &users)
{
    QList<User> list;
    // The list follows the table's current order from first to eof and leaves the cursor past the
    // last record.
    for (users.first(); !users.eof(); users.next()) {
        list << User{.id = users.asString(F::Who),
                     .fullName = users.asString(F::FullName),
                     .hasPassword = !users.asString(F::Password).isEmpty(),
                     .isOn = users.asBoolean(F::IsOn),
                     .supervisor = users.asBoolean(F::Supervisor)};
    }
    return list;
}

// An empty ID is refused before the lookup, so it never matches a record.
bool exists(Table &users, const QString &id) { return !id.isEmpty() && users.findKey({id}); }

bool anySupervisor(Table &users)
{
    for (users.first(); !users.eof(); users.next()) {
        if (users.asBoolean(F::Supervisor))
            return true;
    }
    return false;
}

bool isLastSupervisor(Table &users, const QString &id)
{
    bool holds = false;
    for (users.first(); !users.eof(); users.next()) {
        if (!users.asBoolean(F::Supervisor))
            continue;
        // The ID comparison ignores case, and the scan returns false at the first supervisor whose
        // ID is not id.
        if (users.asString(F::Who).compare(id, Qt::CaseInsensitive) != 0)
            return false;
        holds = true;
    }
    // Reaching the end with holds set means id was the only supervisor. A table with no supervisor
    // at all gives false.
    return holds;
}

Outcome add(Table &users, const QString &id, const QString &fullName, const QString &password, bool supervisor)
{
    // The ID must already equal its normalised form, so lower case and surrounding spaces are
    // refused rather than corrected: "abc" gives BadId.
    if (normalisedId(id) != id || id.isEmpty())
        return Outcome::BadId;
    if (fullName.trimmed().isEmpty())
        return Outcome::EmptyName;
    if (exists(users, id))
        return Outcome::Exists;
    // Hashing runs before append, so a slow or throwing hash never leaves a half-built record.
    const QString hash = password.isEmpty() ? QString() : hashPassword(password);
    users.append();
    users.setValue(F::Who, id);
    users.setValue(F::FullName, fullName.trimmed());
    users.setValue(F::Password, hash);
    // A new user always starts as not logged on.
    users.setValue(F::IsOn, false);
    users.setValue(F::Supervisor, supervisor);
    try {
        users.post();
    } catch (...) {
        // A failed post drops the appended record before rethrowing.
        users.cancel();
        throw;
    }
    return Outcome::Done;
}

namespace {

// Edits the user's record with fn and posts it; nothing is left in edit.
template<typename Fn>
Outcome change(Table &users, const QString &id, Fn fn)
{
    // exists positions the table on the record that edit then changes. An unknown ID returns
    // before edit is called.
    if (!exists(users, id))
        return Outcome::Unknown;
    users.edit();
    try {
        // fn runs between edit and post and only sets fields. Anything fn throws also cancels the
        // edit.
        fn();
        users.post();
    } catch (...) {
        users.cancel();
        throw;
    }
    return Outcome::Done;
}

} // namespace

Outcome rename(Table &users, const QString &id, const QString &fullName)
{
    // The name is checked first, so an empty name with an unknown ID reports EmptyName.
    if (fullName.trimmed().isEmpty())
        return Outcome::EmptyName;
    return change(users, id, [&] { users.setValue(F::FullName, fullName.trimmed()); });
}

Outcome remove(Table &users, const QString &id)
{
    if (!exists(users, id))
        return Outcome::Unknown;
    // This deletes the record that exists positioned on. No last-supervisor test is made here, and
    // none is made in setSupervisor either.
    users.remove();
    return Outcome::Done;
}

Outcome setPassword(Table &users, const QString &id, const QString &password)
{
    // Hashed before the record is locked: the hash takes a moment.
    const QString hash = password.isEmpty() ? QString() : hashPassword(password);
    return change(users, id, [&] { users.setValue(F::Password, hash); });
}

Outcome setSupervisor(Table &users, const QString &id, bool on)
{
    return change(users, id, [&] { users.setValue(F::Supervisor, on); });
}

QString outcomeText(Outcome outcome, const QString &id)
{
    switch (outcome) {
    case Outcome::Done:
        // Done has no sentence and ends at the empty string below.
        break;
    case Outcome::BadId:
        return QStringLiteral("A user ID is one to three letters or digits: \"%1\"").arg(id);
    case Outcome::EmptyName:
        return QStringLiteral("The full name is empty");
    case Outcome::Exists:
        return QStringLiteral("User %1 exists already").arg(id);
    case Outcome::Unknown:
        return QStringLiteral("User %1 is unknown").arg(id);
    case Outcome::LastSupervisor:
        return QStringLiteral("User %1 is the last supervisor: make another user supervisor first").arg(id);
    }
    return QString();
}

} // namespace dv::UserAdmin
