#pragma once

#include "core/datastore/RecordView.h"
#include "core/datastore/Schema.h"

#include <QVariant>
#include <QVariantList>

namespace dv {

// Values as a table holds them: QString (text, memo), int, bool, QDate, QTime;
// an empty field is a null QVariant.
namespace FieldValues {

// Converts what a caller hands in to the field's kind: empty text and
// invalid dates/times become empty, text is cut to the field size, and the
// text forms the program shows ("True", "2026-12-13", "9:30") are read back.
// Throws EngineError(Other) for a value that does not fit the field.
QVariant normalize(const FieldDef &field, const QVariant &value);

// Equal as stored values; two empty values are equal.
bool same(const QVariant &a, const QVariant &b);

// A record key as text for lock lists and the change log: "A|B".
QString keyText(const QVariantList &values);

// Whether the value is held as one of Qt's integer types (int, qint64, ...).
bool isWholeNumber(const QVariant &value);

} // namespace FieldValues

// Finds a field by name without regard to case, without allocating: the
// cursor looks names up for every field read.
class FieldLookup {
public:
    explicit FieldLookup(const TableDef &def);
    int find(QStringView name) const; // -1 when absent

private:
    static quint32 hash(QStringView name);
    QList<QString> m_names;
    QList<int> m_slots; // open addressing; -1 = free
    quint32 m_mask = 0;
};

// One row of a table seen through RecordView (the filter callback's argument).
class RowView final : public RecordView {
public:
    RowView(const FieldLookup &lookup, const QVariantList &values) : m_lookup(lookup), m_values(values) {}
    bool hasField(const QString &name) const override { return m_lookup.find(name) >= 0; }
    QVariant value(const QString &name) const override
    {
        const int i = m_lookup.find(name);
        return i < 0 ? QVariant() : m_values.at(i);
    }

private:
    const FieldLookup &m_lookup;
    const QVariantList &m_values;
};

} // namespace dv
