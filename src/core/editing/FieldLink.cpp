/*
 * Reads the named field of the table's current record, and writes it after switching a browsing
 * table into edit mode.
 */
#include "core/editing/FieldLink.h"

#include "core/datastore/Table.h"

namespace dv {

QVariant TableFieldLink::read() const { return m_table.value(m_field); }

void TableFieldLink::write(const QVariant &value)
{
    if (m_table.state() == Table::State::Browse)
        m_table.edit();
    m_table.setValue(m_field, value);
}

} // namespace dv
