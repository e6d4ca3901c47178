#include "core/editing/RecordClone.h"

#include "core/common/Recno.h"
#include "core/datastore/Table.h"

#include <QTime>

namespace dv {

namespace {

// What "the value as text and back" keeps: times as the program writes
// them, without seconds; everything else unchanged.
QVariant throughText(const FieldDef &field, const QVariant &value)
{
    if (field.type == FieldType::Time && value.isValid() && !value.isNull()) {
        const QTime t = value.toTime();
        return QTime(t.hour(), t.minute());
    }
    return value;
}

} // namespace

QString CloneRecord(Store &store, const QString &tableName, const RecordView &source)
{
    Table copy(store, tableName);
    copy.open();
    copy.append();
    for (const FieldDef &f : copy.def().fields)
        if (source.hasField(f.name))
            copy.setValue(f.name, throughText(f, source.value(f.name)));
    const QString recno = MakeRecno();
    copy.setValue(QStringLiteral("Recno"), recno);
    if (copy.def().field(QStringLiteral("MasterRecno")))
        copy.setValue(QStringLiteral("MasterRecno"), QVariant());
    copy.post();
    copy.flush();
    copy.close();
    return recno;
}

} // namespace dv
