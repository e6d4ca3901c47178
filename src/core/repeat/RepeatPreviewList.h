#pragma once

#include "core/repeat/RepeatGenerator.h"
#include "core/repeat/RepeatPreview.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>

namespace dv {

// The lines of the repeat dialog's preview list and what the dialog does with
// them: generating, pruning, editing one date, marking holidays, and reading
// the dates back for the insert. Messages go through the Prompter; which lines
// are selected is the dialog's business and comes in as row numbers.
class RepeatPreviewList {
public:
    // Lines the list takes before it warns and drops the rest of a
    // generation; above the longest series the patterns can make (about 6,900
    // lines), so the warning only guards the list.
    static constexpr int kDefaultCapacity = 10000;

    // The holiday falling on a date for the master's assignees; empty if none.
    using HolidayLookup = std::function<QString(const QDate &)>;

    explicit RepeatPreviewList(RepeatPreview::LineBuilder builder, int capacity = kDefaultCapacity);

    const QStringList &lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    int capacity() const { return m_capacity; }
    const RepeatPreview::LineBuilder &builder() const { return m_builder; }

    // Empties the list and opens it for the next generation.
    void reset();

    // Replaces the lines by the series of the settings from start to end.
    // False (and the list untouched) when the range exceeds twenty years.
    // Shows the errors and the full-list warning itself.
    bool generate(const RepeatSettings &settings, const QDate &start, const QDate &end, const QDate &masterDate);

    // Removes the given rows (any order, duplicates ignored).
    void removeRows(const QList<int> &rows);

    // The date a line stands for (its holiday marker dropped); invalid when
    // the text cannot be read.
    QDate dateOf(int row) const;
    QString dateTextOf(int row) const;

    // Puts a date typed by hand in place of a line. False (and "Invalid
    // date" shown) when the text is no date; the line is then unchanged.
    bool replaceWithEdited(int row, const QString &dateText);

    // Puts the holiday marker on every line whose date is a holiday; returns
    // how many lines fell on a holiday, marked before or not.
    int markHolidays(const HolidayLookup &lookup);
    // What the holiday check tells afterwards.
    static QString holidayCountText(int found);

    // The readable dates of all lines in list order; lines that cannot be
    // read are left out.
    QList<QDate> dates() const;

    static QString countText(int count);

private:
    RepeatPreview::LineBuilder m_builder;
    int m_capacity;
    bool m_open = true;
    QStringList m_lines;
};

} // namespace dv
