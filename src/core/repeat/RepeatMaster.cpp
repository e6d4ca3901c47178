/*
 * Builds the snapshot a series is copied from, reading key, subject, date and Who by field name,
 * then pairing every field of the table definition with its value, in definition order.
 */
#include "core/repeat/RepeatMaster.h"

#include "core/datastore/RecordView.h"
#include "core/datastore/Schema.h"
#include "core/records/Tables.h"

namespace dv {

RepeatMaster RepeatMaster::fromRecord(const RecordView &record, const TableDef &def)
{
    RepeatMaster m;
    m.recno = record.asString(Fields::Events::Recno);
    m.subject = record.asString(Fields::Events::Subject);
    m.date = record.asDate(Fields::Events::Date);
    m.who = record.asString(Fields::Events::Who);
    m.values.reserve(def.fields.size());
    for (const FieldDef &f : def.fields)
        m.values.append({f.name, record.value(f.name)});
    return m;
}

} // namespace dv
