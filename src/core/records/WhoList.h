#pragma once

#include <QString>
#include <QStringList>

namespace dv {

// The Who list names the users a task, to-do, holiday or mail copy concerns:
// exactly "Everybody", or user IDs each followed by ";" (at most 100
// characters). An empty text means nobody.
inline const QString &everybodyText()
{
    static const QString text = QStringLiteral("Everybody");
    return text;
}

// The entries of a Who list: one per ";" in the text, each the text before
// that ";". "Everybody" and the empty text have none, and text after the last
// ";" is no entry. Callers that accept "Everybody" test for it first.
QStringList parseWhoList(const QString &list);

// True when userId occurs anywhere in the list text: a plain, case-sensitive
// substring test, so a short ID also matches inside a longer one. An empty ID
// never matches (an empty needle would otherwise be "in" every list).
bool whoTextContains(const QString &list, const QString &userId);

// A user is on a Who list when the list is "Everybody" or names the user.
bool isOnWhoList(const QString &list, const QString &userId);

// The private-visibility rule: a private record is hidden from a user who is
// not on its Who list, unless the program runs in supervisor mode.
bool privateRecordVisible(bool isPrivate, const QString &who, const QString &userId, bool supervisor);

} // namespace dv
