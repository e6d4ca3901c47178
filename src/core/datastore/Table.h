#pragma once

#include "core/datastore/EngineError.h"
#include "core/datastore/RecordView.h"
#include "core/datastore/RowCondition.h"
#include "core/datastore/Schema.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace dv {

class Store;

// A cursor over one table, in the order of the chosen index, as the rest of
// the program knows it: find key, range on the leading index field, an accept
// callback as filter, first/next/prior/last, append/edit/post/cancel/delete
// with hooks, field access by name. Rows are read in keyset-paginated chunks:
// a large table is never loaded whole to move the cursor.
//
// Empty fields sort first. Every order ends with the row's hidden id, so that
// it is total: records with equal keys keep the order they were added in.
// The window of rows read is not updated behind the caller's back: refresh()
// shows what other workstations wrote (the store's ChangeWatcher says when).
// Moving (first, next, findKey, setRange, ...) while a record is in edit or
// insert posts it when it was changed and cancels it otherwise.
// A Table must not be used after its Store is gone (it then throws, and its
// destructor leaves the engine alone).
class Table : public RecordView {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Table(Store &store, const QString &tableName);
    ~Table() override;
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    const TableDef &def() const;
    Store &store() const;

    void open();  // positions on the first record; NotFound when the table is missing
    void close(); // cancels a pending edit
    bool isOpen() const;
    State state() const;

    // Empty = primary key. Ordering and findKey follow it. Keeps the
    // current record where possible.
    void setIndexName(const QString &indexName);
    QString indexName() const;
    // A live ordered query over all rows: ORDER BY these fields (then the row
    // id, to make it total); an empty list is the natural order, as added.
    // Field names are checked against the schema; an unknown name throws
    // EngineError(Other) and changes nothing. Cancels the range.
    void setOrderBy(const QStringList &fields);
    // The fields the rows are ordered by now (of setOrderBy or of the index).
    QStringList orderBy() const;

    // True and positioned on the first exact match for the leading index
    // fields; else false and unmoved.
    bool findKey(const QVariantList &values);
    // Positions on the first record whose key is >= values (nearest match);
    // on the last record when there is none.
    void findNearest(const QVariantList &values);

    // Only records whose leading index field lies in [start, end] are visible;
    // a null bound is open. Positions on the first record of the range.
    void setRange(const QVariant &start, const QVariant &end);
    void cancelRange();
    bool hasRange() const;

    using Filter = std::function<bool(const RecordView &)>;
    void setFilter(Filter filter); // the callback
    void setFiltered(bool on);     // switch it on and off
    bool filtered() const;

    // A condition the engine applies in SQL before any row is read: rows
    // it rejects are never seen (neither by the filter nor by moving).
    // Applies whether or not filtering is switched on.
    void setCondition(const RowCondition &condition);
    const RowCondition &condition() const;
    // An accept callback over the row's values in field order (positions as
    // in def().fields), applied with the filter; whether or not filtering is
    // switched on. Empty: none.
    using ValuesFilter = std::function<bool(const QVariantList &values)>;
    void setValuesFilter(ValuesFilter filter);

    // Visits the rows that the condition, the accept callbacks and extra
    // keep, in storage order (not the index's), reading the table as a plain
    // scan in pieces of about `piece` rows: for a search through every row,
    // as fast as the engine reads. visit returns false to stop; progress
    // gets the share done (0..1) after each piece and returns false to
    // stop. The position is not moved.
    void scan(const RowCondition &extra, const std::function<bool(qint64 rowId, const QVariantList &values)> &visit,
              const std::function<bool(double share)> &progress = {}, int piece = 65536);

    // The first perKey records of each of the given values of the current
    // index's leading field (distinct, none empty), in index order; on a
    // database server in a single statement, so that asking about many days
    // costs one round trip, not one per day. A range does not apply (the
    // values are the range).
    // visit sees the records the filter accepts, with the value's place in
    // keys; the result says for each value whether perKey records were read
    // (so more may follow). The position is not moved.
    QList<bool> visitLeadingHeads(const QVariantList &keys, int perKey,
                                  const std::function<void(int keyIndex, const RecordView &record)> &visit);

    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty();
    int recordCount(); // respects range and filter

    // Hooks (the record rules). onPostError returns true when it handled the
    // error: post() then returns false and the record stays in edit.
    std::function<void(Table &)> onNewRecord;
    std::function<void(Table &)> beforePost;
    std::function<void(Table &)> afterPost;
    std::function<void(Table &)> beforeDelete;
    std::function<void(Table &)> afterDelete;
    std::function<bool(Table &, const EngineError &)> onPostError;

    void append(); // new record in the edit buffer; runs onNewRecord
    // Locks the current record against other workstations and rereads it;
    // EngineError(Locked, "Record locked by AB on WS1.") when another holds
    // it, NotFound when there is no current record or it was deleted.
    void edit();
    // before-post, the write, after-post; throws EngineError (the record
    // stays in edit). Browse state: nothing to do, true.
    bool post();
    void cancel(); // drops the edit buffer and the lock
    // Deletes the current record (Locked while another workstation edits it)
    // and moves to the next one; after the last one, to the new last with
    // eof() true. In insert state it cancels.
    void remove();

    // Current record (or edit buffer while in Edit/Insert).
    bool hasField(const QString &name) const override;
    QVariant value(const QString &name) const override;
    QString asMemo(const QString &name) const { return asString(name); }
    // Writing needs Edit or Insert state. Text is cut to the field size.
    void setValue(const QString &name, const QVariant &value);
    void clear(const QString &name);

    // Primary key values of the current record; gotoKey returns to it.
    QVariantList currentKey() const;
    // The current record's values in field order; empty when there is none.
    QVariantList rowValues() const;
    // The engine's id of the current record (0 when none): stable while the
    // record exists, for finding it again with gotoRowId.
    qint64 rowId() const;
    bool gotoRowId(qint64 rowId);
    bool gotoKey(const QVariantList &primaryKey);

    void refresh(); // rereads: shows records written meanwhile by others

    class Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace dv
