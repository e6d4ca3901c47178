#include "core/editing/ListJump.h"

#include "core/datastore/Table.h"

namespace dv {

namespace {

// The first character of an entry of at least two characters, else none.
QChar firstLetter(const QString &entry) { return entry.size() >= 2 ? entry.at(0) : QChar(); }

} // namespace

void jumpToLetter(Table &list, const QString &field, QChar typed)
{
    const QString current = list.asString(field);
    if (!firstLetter(current).isNull() && firstLetter(current) == typed) {
        list.next();
        // Past the last entry, or onto another letter: back to the first
        // entry with this letter.
        if (list.eof() || firstLetter(list.asString(field)) != typed)
            list.findNearest({QString(typed)});
        return;
    }
    list.findNearest({QString(typed)});
}

} // namespace dv
