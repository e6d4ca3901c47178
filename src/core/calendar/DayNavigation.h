#pragma once

#include "core/datastore/Table.h"

#include <QDate>

namespace dv {

// Stepping to the next or previous day that has a visible task (done or
// not), on an events handle on the date-and-time index. accepts decides
// visibility (the handle may filter as well). The date stays when there is
// no such day.
QDate goForward(Table &search, const QDate &from, const Table::Filter &accepts);
QDate goBack(Table &search, const QDate &from, const Table::Filter &accepts);

} // namespace dv
