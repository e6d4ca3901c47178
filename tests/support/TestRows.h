#pragma once

// Writing test records into a store.
//
//   test::insertRows(store, "taskctgy", {{{"Category", "Work"}}, {{"Category", "Home"}}});
//   const QString key = test::addTaskWithRules(dm, QDate(2026, 4, 1), QTime(9, 0), "Call the bank");

#include "core/datastore/Store.h"
#include "core/records/DataModule.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVariant>

namespace dv::test {

// A record's field values, set in this order.
using Fields = QList<QPair<QString, QVariant>>;

// Writes the records through a handle of its own, without the data module's
// rules, as another program would. A post that fails fails the test.
void insertRows(Store &store, const QString &table, const QList<Fields> &rows);
inline void insertRow(Store &store, const QString &table, const Fields &row) { insertRows(store, table, {row}); }

// Appends a task through the data module's events handle, so the rules run,
// and returns its key. A master of "self" makes the task its own series master.
QString addTaskWithRules(DataModule &dm, const QDate &date, const QTime &time, const QString &subject,
                         const QString &master = QString());

} // namespace dv::test
