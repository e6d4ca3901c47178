#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace dv {

class RecordView;
struct TableDef;

// The task a series is repeated from, as it was when the repeat dialog
// opened: its key, subject, date and assignees, and the value of every field
// in field order, which each copy of the series takes over.
struct RepeatMaster {
    QString recno;
    QString subject;
    QDate date;
    QString who;
    QList<QPair<QString, QVariant>> values;

    static RepeatMaster fromRecord(const RecordView &record, const TableDef &def);
};

} // namespace dv
