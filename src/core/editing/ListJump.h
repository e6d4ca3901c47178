#pragma once

#include <QChar>
#include <QString>

namespace dv {

class Table;

// Jump by first letter in a one-field list kept in key order (categories,
// subjects): typing the first letter of the current entry steps to the next
// entry with that letter and, after the last of them, back to the first;
// any other letter goes to the first entry at or after it. An entry of one
// character has no "first letter" and is never stepped over. The cursor is
// left on the entry found.
void jumpToLetter(Table &list, const QString &field, QChar typed);

} // namespace dv
