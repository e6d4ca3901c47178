/*
 * Appends a record to the named table and copies every field the source has. It then puts a fresh
 * key in place of the copied one, clears the series link where that field exists, posts and
 * returns the new key.
 */
#include "core/editing/RecordClone.h"

#include "core/common/Recno.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"

namespace dv {

QString cloneRecord(Store &store, const QString &tableName, const RecordView &source)
{
    Table copy(store, tableName);
    copy.open();
    copy.append();
    for (const FieldDef &f : copy.def().fields)
        if (source.hasField(f.name))
            copy.setValue(f.name, source.value(f.name));
    const QString recno = makeRecno();
    copy.setValue(Fields::Events::Recno, recno);
    if (copy.def().field(Fields::Events::MasterRecno))
        copy.setValue(Fields::Events::MasterRecno, QVariant());
    copy.post();
    copy.close();
    return recno;
}

} // namespace dv
