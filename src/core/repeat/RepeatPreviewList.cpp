/*
 * Keeps the preview lines of the repeat dialog. generate fills them from RepeatGenerator through a
 * LineBuilder, and the dialog then prunes, edits and holiday-marks rows by number. Every read goes
 * back through the date text of a line, so dateOf, markHolidays and dates all depend on that text
 * still matching the builder's format or ISO.
 */
#include "core/repeat/RepeatPreviewList.h"

#include "core/common/Prompter.h"

#include <algorithm>

namespace dv {

RepeatPreviewList::RepeatPreviewList(RepeatPreview::LineBuilder builder, int capacity)
    : m_builder(std::move(builder)), m_capacity(std::max(0, capacity))
{}

QString RepeatPreviewList::countText(int count) { return QStringLiteral("Number of dates: %1").arg(count); }

void RepeatPreviewList::reset()
{
    m_lines.clear();
    m_open = true;
}

bool RepeatPreviewList::generate(const RepeatSettings &settings, const QDate &start, const QDate &end,
                                 const QDate &masterDate)
{
    // The range is checked before reset, so a refused range leaves the current lines in place.
    if (RepeatGenerator::rangeTooLong(start, end)) {
        showError(QStringLiteral("Date range exceeds 20 years!"));
        return false;
    }
    reset();
    RepeatGenerator(settings).generate(start, end, masterDate, [this](const QDate &d) {
        // Once the warning has closed the list, later dates are refused without a second warning
        // until reset reopens it.
        if (!m_open)
            return false;
        if (count() >= m_capacity) {
            Prompter::instance().showWarning(
                QStringLiteral("Maximum capacity of listbox reached ... unable to preview all dates."), false);
            m_open = false;
            return false;
        }
        m_lines.append(m_builder.line(d));
        return true;
    });
    if (m_lines.isEmpty())
        showError(QStringLiteral("No dates were generated.  Check your starting/ending dates and selections."));
    return true;
}

void RepeatPreviewList::removeRows(const QList<int> &rows)
{
    QList<int> sorted = rows;
    // Removing from the highest row down keeps the lower row numbers valid. For example, {1,3,1}
    // becomes {3,1}, and both original rows go. Rows out of range are skipped.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row : sorted) {
        if (row >= 0 && row < count())
            m_lines.removeAt(row);
    }
}

QString RepeatPreviewList::dateTextOf(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return RepeatPreview::dateTextOf(m_lines.at(row));
}

QDate RepeatPreviewList::dateOf(int row) const
{
    return RepeatPreview::readDate(dateTextOf(row), m_builder.dateFormat(), m_builder.locale());
}

bool RepeatPreviewList::replaceWithEdited(int row, const QString &dateText)
{
    if (row < 0 || row >= count())
        return false;
    // The text is checked before the line changes, so a bad entry leaves the old line.
    if (!RepeatPreview::readDate(dateText, m_builder.dateFormat(), m_builder.locale()).isValid()) {
        showError(QStringLiteral("Invalid date"));
        return false;
    }
    m_lines[row] = RepeatPreview::editedLine(dateText);
    return true;
}

int RepeatPreviewList::markHolidays(const HolidayLookup &lookup)
{
    int found = 0;
    // An empty lookup finds nothing and changes no line.
    for (int row = 0; lookup && row < count(); ++row) {
        const QDate d = dateOf(row);
        if (!d.isValid() || lookup(d).isEmpty())
            continue;
        ++found;
        // A line marked by an earlier check is counted again but keeps a single marker.
        m_lines[row] = RepeatPreview::withHolidayMarker(m_lines.at(row));
    }
    return found;
}

QString RepeatPreviewList::holidayCountText(int found)
{
    if (found == 0)
        return QStringLiteral("None of the dates matched a holiday");
    return QStringLiteral("There were %1 dates matching holidays.  Right click on a selected date to view the "
                          "holidays for the date.")
        .arg(found);
}

QList<QDate> RepeatPreviewList::dates() const
{
    QList<QDate> out;
    out.reserve(count());
    for (int row = 0; row < count(); ++row) {
        // Lines whose text no longer reads as a date are left out.
        const QDate d = dateOf(row);
        if (d.isValid())
            out.append(d);
    }
    return out;
}

} // namespace dv
