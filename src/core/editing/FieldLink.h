#pragma once

#include <QString>
#include <QVariant>

namespace dv {

class Table;

// Ties an edit box to one field of a record: the box shows the field and
// writes into it. Writing puts the record into edit mode first, as a
// data-aware box does when the user changes it.
class FieldLink {
public:
    virtual ~FieldLink() = default;
    virtual QVariant read() const = 0;
    virtual void write(const QVariant &value) = 0;
};

// A field of the current record of a table handle.
class TableFieldLink : public FieldLink {
public:
    TableFieldLink(Table &table, QString field) : m_table(table), m_field(std::move(field)) {}
    QVariant read() const override;
    void write(const QVariant &value) override;

    Table &table() const { return m_table; }
    const QString &field() const { return m_field; }

private:
    Table &m_table;
    QString m_field;
};

} // namespace dv
