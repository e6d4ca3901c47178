#include "core/repeat/RepeatSeriesWriter.h"

#include "core/common/Recno.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"

namespace dv {

int RepeatSeriesWriter::insert(const RepeatMaster &master, const QList<QDate> &dates)
{
    int written = 0;
    try {
        m_events.store().write([&] {
            // The store runs the whole transaction again after a busy store;
            // a buffer left from the failed run goes first.
            written = 0;
            if (m_events.state() == Table::State::Insert || m_events.state() == Table::State::Edit)
                m_events.cancel();
            for (const QDate &date : dates) {
                m_events.append();
                for (const auto &[field, value] : master.values)
                    m_events.setValue(field, value);
                m_events.setValue(Fields::Events::Date, date);
                m_events.setValue(Fields::Events::Recno, makeRecno());
                m_events.setValue(Fields::Events::MasterRecno, master.recno);
                // A post-error hook that handles the failure leaves the copy
                // unsaved: that too must undo the series.
                if (!m_events.post())
                    throw EngineError(
                        EngineErrorCode::Other,
                        QStringLiteral("The task for %1 could not be saved.").arg(date.toString(Qt::ISODate)));
                ++written;
            }
        });
    } catch (...) {
        // The rolled-back copies must not linger in the handle's buffer or
        // its cached rows.
        if (m_events.state() == Table::State::Insert || m_events.state() == Table::State::Edit)
            m_events.cancel();
        m_events.refresh();
        throw;
    }
    return written;
}

} // namespace dv
