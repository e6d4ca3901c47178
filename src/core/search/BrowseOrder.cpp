#include "core/search/BrowseOrder.h"

#include "core/datastore/DayCount.h"
#include "core/datastore/Schema.h"
#include "core/datastore/Table.h"
#include "core/filters/CompiledFilter.h"
#include "core/records/Tables.h"

namespace dv {

QStringList browseOrderFields(const TableDef &events, const QString &clickedField)
{
    namespace F = Fields::Events;
    const FieldDef *field = events.field(clickedField.trimmed());
    if (!field || field->type == FieldType::Memo)
        return {};
    const QString name = field->name.toLower();
    const QString date = QStringLiteral("date"), time = QStringLiteral("time");
    if (name == date)
        return {date, time};
    if (name == time)
        return {time};
    if (name == QLatin1String("category"))
        return {QStringLiteral("category"), QStringLiteral("priority"), date};
    if (name == QLatin1String("priority"))
        return {QStringLiteral("priority"), QStringLiteral("category"), date};
    // Spelled as the grid gives it, but only ever a field of the table.
    return {clickedField.trimmed(), date, time};
}

QString browseOrderClause(const TableDef &events, const QStringList &fields)
{
    QStringList refs;
    for (const QString &f : fields)
        refs << events.name + QStringLiteral(".\"") + f + QLatin1Char('"');
    return QStringLiteral("order by ") + refs.join(QStringLiteral(", "));
}

void applyBrowseOrder(Table &table, const CompiledFilter &filter, const QStringList &fields)
{
    table.setOrderBy(fields);
    if (!filter.hasScheduleRange() || fields.isEmpty() ||
        fields.front().compare(Fields::Events::Date, Qt::CaseInsensitive) != 0)
        return;
    Table zero(table.store(), table.def().name);
    zero.open();
    zero.setIndexName(IndexNames::DateTime);
    if (zero.findKey({dateFromDayNumber(0)}))
        return;
    table.setRange(filter.scheduleStart(), filter.scheduleEnd());
}

} // namespace dv
