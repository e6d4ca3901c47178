#include "core/repeat/RepeatMaster.h"

#include "core/datastore/RecordView.h"
#include "core/datastore/Schema.h"

namespace dv {

RepeatMaster RepeatMaster::fromRecord(const RecordView &record, const TableDef &def)
{
    RepeatMaster m;
    m.recno = record.asString(QStringLiteral("Recno"));
    m.subject = record.asString(QStringLiteral("Subject"));
    m.date = record.asDate(QStringLiteral("Date"));
    m.who = record.asString(QStringLiteral("Who"));
    m.values.reserve(def.fields.size());
    for (const FieldDef &f : def.fields)
        m.values.append({f.name, record.value(f.name)});
    return m;
}

} // namespace dv
