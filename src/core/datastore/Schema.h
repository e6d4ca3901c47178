#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

enum class FieldType { Text, Integer, Boolean, Date, Time, Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // maximum length of a text field; longer values are cut when stored
};

struct IndexDef {
    QString name; // empty = primary key
    QStringList fields;
    bool unique = false;
};

struct TableDef {
    QString name; // table name without extension, lower case: "dayvault", "tasknone", ...
    QList<FieldDef> fields;
    QList<IndexDef> indexes; // the primary key first, with an empty name
    bool readOnly = false;   // the contact table: appending, editing and deleting fail

    int fieldIndex(const QString &fieldName) const;        // -1 when absent; case ignored
    const FieldDef *field(const QString &fieldName) const; // nullptr when absent
    const IndexDef *index(const QString &indexName) const; // "" = primary key; case ignored
    const IndexDef &primaryKey() const { return indexes.front(); }
};

// Table names as the engine compares them.
namespace Schema {
QString baseName(const QString &tableName); // "C:\\data\\TaskNone.db" -> "tasknone"
} // namespace Schema

} // namespace dv
