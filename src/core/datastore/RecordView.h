#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>

namespace dv {

// Read access to one record's fields by name (letter case ignored). Table
// implements it for its current record; MapRecord is a free-standing record
// for predicates and tests. Empty fields read as empty text, 0, no, or an
// invalid date/time (whose day number is 0).
class RecordView {
public:
    virtual ~RecordView() = default;
    virtual bool hasField(const QString &name) const = 0;
    // Null QVariant for an empty field or a field the record lacks.
    virtual QVariant value(const QString &name) const = 0;

    bool isNull(const QString &name) const;
    QString asString(const QString &name) const;
    int asInteger(const QString &name) const;
    bool asBoolean(const QString &name) const;
    QDate asDate(const QString &name) const;
    QTime asTime(const QString &name) const;
};

class MapRecord : public RecordView {
public:
    MapRecord() = default;
    MapRecord(std::initializer_list<std::pair<QString, QVariant>> values);

    void set(const QString &name, const QVariant &v) { m_values.insert(name.toLower(), v); }
    void remove(const QString &name) { m_values.remove(name.toLower()); }
    bool hasField(const QString &name) const override { return m_values.contains(name.toLower()); }
    QVariant value(const QString &name) const override { return m_values.value(name.toLower()); }

private:
    QHash<QString, QVariant> m_values;
};

} // namespace dv
