#pragma once

#include <QString>
#include <QStringList>

namespace dv {

struct TableDef;

// One column of a grid as the settings store keeps it: field name, tab,
// width in characters, tab, title, and optionally tab and "T"/"F" for
// read-only.
struct GridColumn {
    QString field;
    int width = 10;
    QString title;
    bool readOnly = false;

    QString toText() const; // always with the read-only flag
    // Missing parts get their defaults: width 10, the field name as title.
    static GridColumn fromText(const QString &text);
};

QList<GridColumn> parseGridColumns(const QStringList &texts);
QStringList gridColumnTexts(const QList<GridColumn> &columns);

// The designed columns of the day grid and the to-do grid.
QStringList designDayColumns();
QStringList designTodoColumns();

// The description of a column the user adds: width 10, titled with the field.
QString addedColumnText(const QString &field);

// The events table's field names, in table order, that are not columns of
// the day grid (names compared without regard to case).
QStringList availableDayFields(const TableDef &events, const QStringList &dayColumns);

} // namespace dv
