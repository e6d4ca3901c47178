#pragma once

#include "core/datastore/RowCondition.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace dv {

struct FilterSettings;
struct TableDef;
class Table;

// The filter and the private-visibility rule as they stand at one moment,
// turned once into what a large table can be read through fast:
// - condition(): everything an index or a plain comparison answers (done
//   state, privacy, priority, categories, who to, who from, tasks for
//   everybody, the date range, weekdays, and the subject text unless a whole
//   word is asked for), which the engine applies in SQL;
// - the residual test (the subject's whole word), over field positions.
// Together they accept exactly the records filterAccepts accepts with the
// same settings and session; made again whenever the filter changes.
class CompiledFilter {
public:
    // For records of the table def (tasks or to-dos: a test whose field the
    // table lacks rejects nothing). No settings: every record is rejected,
    // as filterAccepts does before the filter exists. The session's user and
    // supervisor mode are read now.
    CompiledFilter(const FilterSettings *settings, const TableDef &def);

    const RowCondition &condition() const { return m_condition; }
    // True when the condition alone decides (no residual test): a count in
    // SQL is then exact.
    bool fullyPushedDown() const { return !m_wholeWord; }
    bool residualAccepts(const QVariantList &values) const;
    // The whole filter over a row's values in field order (condition and
    // residual, evaluated here).
    bool accepts(const QVariantList &values) const { return m_condition.matches(values) && residualAccepts(values); }

    // The date range when it is on the schedule date (start and end valid):
    // a read in date order may start and stop there, once it knows that no
    // task has the zero date, which the range also admits.
    bool hasScheduleRange() const { return m_scheduleStart.isValid() && m_scheduleEnd.isValid(); }
    QDate scheduleStart() const { return m_scheduleStart; }
    QDate scheduleEnd() const { return m_scheduleEnd; }

    // Reads the table through the filter: the condition in SQL, the
    // residual as its values filter. Copies what it needs.
    void installOn(Table &table) const;

    // Equal for two compilations that accept the same records (for caches
    // of what a filter let through).
    QString fingerprint() const;

private:
    RowCondition m_condition;
    QDate m_scheduleStart, m_scheduleEnd;
    // The subject's whole-word test, when asked for.
    bool m_wholeWord = false;
    int m_subject = -1;
    QString m_word; // a-z folded to A-Z unless case sensitive
    bool m_caseSensitive = false;
    bool m_doesNotContain = false;
};

// textMatches with the whole-word flag, without allocating: word is already
// folded (a-z to A-Z) when not case sensitive.
bool wholeWordMatches(QStringView haystack, QStringView foldedWord, bool caseSensitive);

} // namespace dv
