#pragma once

#include "core/datastore/RowCondition.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dv {

class Store;
class Table;
struct FilterSettings;

// What the Search dialog looks for.
struct SearchOptions {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool subject = true; // "Search s&ubject"
    bool memo = true;    // "Search contents of &memo"
    bool operator==(const SearchOptions &) const = default;
};

// The step the user asked for.
enum class SearchStep { First, Next, Prior, Last };

// Steps through the records of one table in one order (tasks by date and
// time, to-dos in the to-do list's order) that the filter accepts, looking for a text in
// the subject and in the notes as the user sees them (the text of the
// stored markup, never its tags). Keeps the position (the record found
// last, or the first record) and the record found last, which never
// matches again, so Next continues behind a hit and Prior before it.
//
// The records are read as one scan of the whole table with the filter and
// the text test in SQL (the notes' test there only narrows); the matches'
// positions are kept, so the following steps need no read until the text,
// the options, the filter or the store change.
class TextSearch {
public:
    // order: the fields the records are stepped through in, then the
    // engine's row order.
    TextSearch(Store &store, const QString &tableName, const QStringList &order);
    ~TextSearch();

    // Steps in another order from now on (a list sorted anew); a new order
    // starts again from the first record.
    void setOrder(const QStringList &order);
    QStringList order() const { return m_orderNames; }
    // Puts the position on the record with this primary key (the row a list
    // shows as current), so that Next tests it first and Prior goes back
    // from it; false, and the position kept, when there is no such record.
    bool setPosition(const QVariantList &primaryKey);

    struct Hit {
        qint64 rowId = 0;
        QVariantList values; // the record's fields in table order
    };
    // Share done (0..1) while reading; false stops the search (nothing found).
    using Progress = std::function<bool(double share)>;

    // Back on the first record, nothing found yet (the dialog was shown).
    void reset();
    // The step; nullopt when nothing matched (the position is kept and the
    // record found last forgotten). An empty text finds nothing and changes
    // nothing. filter: nullptr rejects every record.
    std::optional<Hit> step(SearchStep step, const SearchOptions &options, const FilterSettings *filter,
                            const Progress &progress = {});

    // Whether a record's subject or notes hold the text, as the search tests it.
    static bool matches(const SearchOptions &options, const QString &subject, const QString &storedNotes);

private:
    struct Key;
    struct Matches;
    Key keyOf(qint64 rowId, const QVariantList &values) const;
    bool less(const Key &a, const Key &b) const;
    const Matches &matchesFor(const SearchOptions &options, const FilterSettings *filter, const Progress &progress,
                              bool *cancelled);

    Store &m_store;
    std::unique_ptr<Table> m_table;
    QList<int> m_order;
    QStringList m_orderNames;
    std::unique_ptr<Key> m_position; // null: on the first record
    qint64 m_lastFound = 0;
    std::unique_ptr<Matches> m_matches;
};

} // namespace dv
