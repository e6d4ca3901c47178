#include "support/TestRows.h"

#include "core/datastore/Table.h"

#include <QtTest>

namespace dv::test {

void insertRows(Store &store, const QString &table, const QList<Fields> &rows)
{
    Table t(store, table);
    t.open();
    for (const Fields &row : rows) {
        t.append();
        for (const auto &[field, value] : row)
            t.setValue(field, value);
        QVERIFY(t.post());
    }
}

QString addTaskWithRules(DataModule &dm, const QDate &date, const QTime &time, const QString &subject,
                         const QString &master)
{
    Table &t = dm.tblEvents;
    t.append();
    t.setValue("Date", date);
    t.setValue("Time", time);
    t.setValue("Subject", subject);
    const QString recno = t.asString("Recno");
    t.setValue("MasterRecno", master == QLatin1String("self") ? recno : master);
    t.post();
    return recno;
}

} // namespace dv::test
