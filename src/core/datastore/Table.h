#pragma once

#include "core/datastore/EngineError.h"
#include "core/datastore/RecordView.h"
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
class Table : public RecordView {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Table(Store &store, const QString &tableName);
    ~Table() override;
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    const TableDef &def() const;
    Store &store() const;

    void open();  // positions on the first record
    void close(); // cancels a pending edit
    bool isOpen() const;
    State state() const;

    // Empty = primary key. Ordering and findKey follow it. Keeps the
    // current record where possible.
    void setIndexName(const QString &indexName);
    QString indexName() const;
    // A live ordered query over all rows: ORDER BY these fields (+ primary key
    // to make it total). Field names are checked against the schema; an
    // unknown name throws EngineError(Other) and changes nothing.
    void setOrderBy(const QStringList &fields);

    // True and positioned on the first exact match for the leading index
    // fields; else false and unmoved.
    bool findKey(const QVariantList &values);
    // Positions on the first record whose key is >= values (nearest match).
    void findNearest(const QVariantList &values);

    // Only records whose leading index field lies in [start, end] are visible.
    void setRange(const QVariant &start, const QVariant &end);
    void cancelRange();
    bool hasRange() const;

    using Filter = std::function<bool(const RecordView &)>;
    void setFilter(Filter filter); // the callback
    void setFiltered(bool on);     // switch it on and off
    bool filtered() const;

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

    void append();  // new record in the edit buffer; runs onNewRecord
    void edit();    // locks the current record against other workstations
    bool post();    // before-post, the write, after-post; throws EngineError
    void cancel();  // drops the edit buffer and the lock
    void remove();  // deletes the current record and moves to the next

    // Current record (or edit buffer while in Edit/Insert).
    bool hasField(const QString &name) const override;
    QVariant value(const QString &name) const override;
    QString asMemo(const QString &name) const { return asString(name); }
    // Writing needs Edit or Insert state. Text is cut to the field size.
    void setValue(const QString &name, const QVariant &value);
    void clear(const QString &name);

    // Primary key values of the current record; gotoKey returns to it.
    QVariantList currentKey() const;
    bool gotoKey(const QVariantList &primaryKey);

    void refresh(); // rereads: shows records written meanwhile by others
    void flush();   // posted changes are durable already; kept for callers

    class Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace dv
