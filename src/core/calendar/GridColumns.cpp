/*
 * Converts grid column descriptions between GridColumn values and the tab-separated texts the
 * settings keep, supplies the designed day and to-do layouts as such texts, and lists event fields
 * the day grid does not show. Parsing goes through fromText and writing through toText, so the
 * design texts read back unchanged.
 */
#include "core/calendar/GridColumns.h"

#include "core/datastore/Schema.h"
#include "core/records/Tables.h"

namespace dv {

QString GridColumn::toText() const
{
    const QChar tab(QLatin1Char('\t'));
    // Example: field X, width 40, title Subject, not read-only gives "X\t40\tSubject\tF".
    return field + tab + QString::number(width) + tab + title + tab + (readOnly ? QLatin1Char('T') : QLatin1Char('F'));
}

GridColumn GridColumn::fromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('\t'));
    GridColumn c;
    c.field = parts.value(0).trimmed();
    bool ok = false;
    const int w = parts.value(1).trimmed().toInt(&ok);
    // A missing, non-numeric, zero or negative width becomes 10: "X\tabc" gives width 10.
    c.width = ok && w > 0 ? w : 10;
    // The title is kept untrimmed; only a text without a third part takes the field name, so an
    // empty third part keeps an empty title.
    c.title = parts.size() > 2 ? parts.at(2) : c.field;
    // Only "T" in either case means read-only; "F", anything else or a missing part gives false.
    c.readOnly = parts.value(3).trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    return c;
}

QList<GridColumn> parseGridColumns(const QStringList &texts)
{
    QList<GridColumn> list;
    for (const QString &t : texts) {
        GridColumn c = GridColumn::fromText(t);
        // A text whose field name is empty, such as an empty line, is dropped.
        if (!c.field.isEmpty())
            list << c;
    }
    return list;
}

QStringList gridColumnTexts(const QList<GridColumn> &columns)
{
    QStringList texts;
    for (const GridColumn &c : columns)
        texts << c.toText();
    return texts;
}

QStringList designDayColumns()
{
    return gridColumnTexts({{Fields::Events::Time, 8, QStringLiteral("Time"), false},
                            {Fields::Events::Who, 12, QStringLiteral("Who"), false}, // "Everybody" or three IDs
                            {Fields::Events::Priority, 8, QStringLiteral("Priority"), false},
                            {Fields::Events::Category, 11, QStringLiteral("Category"), false},
                            {Fields::Events::Subject, 40, QStringLiteral("Subject"), false}});
}

QStringList designTodoColumns()
{
    // The to-do grid's design layout names its fields in lower case.
    namespace F = Fields::Todos;
    return gridColumnTexts({{F::Who.toLower(), 20, QStringLiteral("Who"), false},
                            {F::Priority.toLower(), 10, QStringLiteral("Priority"), false},
                            {F::Category.toLower(), 18, QStringLiteral("Category"), false},
                            {F::Subject.toLower(), 38, QStringLiteral("Subject"), false},
                            {F::Private.toLower(), 6, QStringLiteral("Private?"), false},
                            {F::Done.toLower(), 5, QStringLiteral("Done?"), false}});
}

QString addedColumnText(const QString &field) { return GridColumn{field, 10, field, false}.toText(); }

QStringList availableDayFields(const TableDef &events, const QStringList &dayColumns)
{
    QStringList shown;
    for (const QString &t : dayColumns)
        shown << t.section(QLatin1Char('\t'), 0, 0).trimmed().toLower();
    QStringList available;
    for (const FieldDef &f : events.fields) {
        if (!shown.contains(f.name.toLower()))
            available << f.name;
    }
    return available;
}

} // namespace dv
