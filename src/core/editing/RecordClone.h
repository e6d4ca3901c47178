#pragma once

#include <QString>

namespace dv {

class RecordView;
class Store;

// Copies a task or to-do into a new record of the same table, on a handle of
// its own without the record rules, so the copy keeps every value of the
// original, its add and edit stamps included, to the second. The copy gets a
// new key and is no member of a series. Returns the new key; throws EngineError when the save fails.
QString cloneRecord(Store &store, const QString &tableName, const RecordView &source);

} // namespace dv
