#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace dv {

// A condition on a table's rows that the engine answers in SQL, so that rows
// it rejects are never read: clauses joined by AND, each clause a list of
// terms joined by OR. Terms name fields by their position in the table
// definition; their values are always bound as parameters, never written
// into the statement. The same condition can be evaluated in C++ over a
// row's stored values (matches), with the same result as the engine.
//
// An empty field (null) is never equal to, in, between or containing
// anything; the "Not" terms are true for it.
class RowCondition {
public:
    enum class Op {
        IsEmpty,    // null or empty text
        IsNotEmpty, //
        Equals,     // values[0]
        In,         // one of values; none: never
        NotIn,      // empty, or none of values
        Between,    // values[0] <= v <= values[1]; a null bound is open
        // Text containing one of values (none empty), letter case as is.
        ContainsAny,
        // Text containing values[0] with a-z and A-Z taken as equal (no other
        // letters), and its negation (also true for an empty field).
        ContainsAsciiNoCase,
        NotContains,
        NotContainsAsciiNoCase,
        WeekdayIn, // a date whose weekday (1 = Monday .. 7 = Sunday) is in values
        // A memo whose visible text (the text of its markup, or the text
        // itself) may contain values[0], values[1] true for letter case as
        // is: a necessary test only, so rows it keeps still need the exact
        // test. See markupMayContain.
        markupMayContain,
        Never,
    };
    struct Term {
        Op op = Op::Never;
        int field = -1;
        QVariantList values;
    };

    RowCondition();
    ~RowCondition();
    RowCondition(const RowCondition &);
    RowCondition(RowCondition &&) noexcept;
    RowCondition &operator=(const RowCondition &);
    RowCondition &operator=(RowCondition &&) noexcept;

    void addClause(const QList<Term> &anyOf); // an empty list: never
    void addTerm(const Term &term) { addClause({term}); }
    void append(const RowCondition &other);

    bool isEmpty() const { return m_clauses.isEmpty(); }
    // False when a term is only a necessary test (markupMayContain).
    bool isExact() const;
    const QList<QList<Term>> &clauses() const { return m_clauses; }

    // The condition over one row's values in field order, as the engine
    // holds them (QString, int, bool, QDate, QTime; null when empty).
    bool matches(const QVariantList &values) const;

private:
    struct Prepared; // the terms' values in the forms matches() compares fastest
    QList<QList<Term>> m_clauses;
    std::vector<std::vector<Prepared>> m_prepared;
};

// Whether the visible text of stored notes may contain needle: the notes'
// markup (or plain text) is searched for the needle's letters and digits in
// order, with tags, character references and other characters allowed
// between them and a character reference standing for any letter. True
// whenever the visible text does contain the needle; false positives are
// possible. Without caseSensitive only a-z and A-Z are taken as equal.
bool markupMayContain(QStringView markup, QStringView needle, bool caseSensitive);

} // namespace dv
