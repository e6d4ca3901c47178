/*
 * Looks up fields and indexes of a table definition by name, ignoring letter case, and reduces
 * table names to the form the engine compares.
 */
#include "core/datastore/Schema.h"

namespace dv {

int TableDef::fieldIndex(const QString &fieldName) const
{
    // A linear scan where the first name that matches wins, so names that differ only in case
    // resolve to the earlier field.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef *TableDef::field(const QString &fieldName) const
{
    const int i = fieldIndex(fieldName);
    return i < 0 ? nullptr : &fields[i];
}

const IndexDef *TableDef::index(const QString &indexName) const
{
    for (const IndexDef &ix : indexes)
        if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

namespace Schema {

QString baseName(const QString &tableName)
{
    QString name = tableName.trimmed();
    const int slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    // The first dot ends the name, not the last: notes.old.db becomes notes.
    const int dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name.toLower();
}

} // namespace Schema

} // namespace dv
