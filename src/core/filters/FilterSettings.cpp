/*
 * Holds the pick-list logic behind the filter's category and user choices, and reads and writes
 * the filter settings in the store's "Filter" section. A pick list keeps its entries and a
 * parallel list of selection flags of the same length. setEntries, replaceEntries and
 * applyStoredSelection rebuild or update those flags. Stored selections are entry texts, so load
 * must run after the lists are filled. A single global pointer, set by the caller and not owned,
 * gives filterAccepts the settings in force.
 */
#include "core/filters/FilterSettings.h"

#include "core/common/Clock.h"
#include "core/datastore/DayCount.h"
#include "core/settings/SettingsStore.h"

namespace dv {

// ---- FilterPickList --------------------------------------------------------

void FilterPickList::selectAll(bool on) { m_selected.fill(on); }

QStringList FilterPickList::selectedEntries() const
{
    QStringList result;
    // The flag list has the entry list's length because every method that replaces entries
    // rebuilds both, so the indexes stay aligned.
    for (int i = 0; i < count(); ++i) {
        if (m_selected.at(i))
            result.append(m_entries.at(i));
    }
    return result;
}

int FilterPickList::selectedCount() const { return int(m_selected.count(true)); }

void FilterPickList::setEntries(const QStringList &entries, bool selected)
{
    m_entries = entries;
    // New flags of the new length, all equal to selected; earlier selections are dropped.
    m_selected = QList<bool>(entries.size(), selected);
}

void FilterPickList::replaceEntries(const QStringList &entries)
{
    // A list is whole when every entry is selected, and an empty list counts as whole (0 equals
    // 0). Example: [A,B,C] all selected, replaced by [A,C,D], gives D selected. With B unselected,
    // D comes unselected, while A and C keep their flags.
    const bool whole = selectedCount() == count();
    QList<bool> selected;
    selected.reserve(entries.size());
    for (const QString &entry : entries) {
        // When the new list holds duplicate texts, each one takes the flag of the first equal old
        // entry.
        const int old = indexOf(entry);
        selected.append(old >= 0 ? m_selected.at(old) : whole);
    }
    m_entries = entries;
    m_selected = selected;
}

void FilterPickList::applyStoredSelection(int count, const QStringList &texts)
{
    // loadSelection passes -1 when no count is stored, so a fresh store selects every entry.
    if (count == -1) {
        selectAll(true);
        return;
    }
    selectAll(false);
    for (const QString &text : texts) {
        const int i = indexOf(text);
        if (i >= 0)
            m_selected[i] = true;
    }
}

QStringView whoEntryUserId(const QString &entry)
{
    const qsizetype tab = entry.indexOf(QLatin1Char('\t'));
    // Returns a view into the caller's string, so the entry must outlive the result. Without a
    // tab, the whole entry is the ID.
    return tab < 0 ? QStringView(entry) : QStringView(entry).left(tab);
}

// ---- FilterSettings --------------------------------------------------------

const char *const FilterSettings::SectionName = "Filter";
const std::array<const char *, 7> FilterSettings::WeekdayKeys = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                                 "Friday", "Saturday", "Sunday"};
const std::array<const char *, 4> FilterSettings::WhichDateFields = {"date", "adddate", "editdate", "donedate"};

void FilterSettings::setCategoryEntries(const QStringList &list, Selection selection)
{
    categories.setEntries(list, selection == Selection::All);
}

void FilterSettings::setUserEntries(const QStringList &userEntries, Selection selection)
{
    whoTo.setEntries(userEntries, selection == Selection::All);
    whoFrom.setEntries(userEntries, selection == Selection::All);
}

namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

QString numberedKey(const char *prefix, int n) { return QString::fromLatin1(prefix) + QString::number(n); }

void loadSelection(const SettingsStore &store, const QString &section, const char *countKey, const char *valuePrefix,
                   FilterPickList &list)
{
    // A missing count reads as -1, and any negative stored count is passed on as -1, which selects
    // all. A stored 0 selects nothing. A count of 3 with prefix Cat reads Cat1, Cat2 and Cat3.
    const int count = store.readInteger(section, key(countKey), -1);
    QStringList texts;
    for (int n = 1; n <= count; ++n)
        texts.append(store.readString(section, numberedKey(valuePrefix, n)));
    list.applyStoredSelection(count < 0 ? -1 : count, texts);
}

void saveSelection(SettingsStore &store, const QString &section, const char *countKey, const char *valuePrefix,
                   const FilterPickList &list)
{
    const QStringList selected = list.selectedEntries();
    // Only the count and the first N numbered values are written. Values left from a longer
    // earlier save stay in the store, but loadSelection never reads past the count.
    store.writeInteger(section, key(countKey), int(selected.size()));
    for (int n = 1; n <= selected.size(); ++n)
        store.writeString(section, numberedKey(valuePrefix, n), selected.at(n - 1));
}

} // namespace

void FilterSettings::load(const SettingsStore &store)
{
    const QString s = key(SectionName);
    excludeNotDone = store.readBool(s, key("NotDone"), false);
    excludeDone = store.readBool(s, key("Done"), false);
    priorityFilter = store.readBool(s, key("PriorityFilter"), false);
    for (int n = 1; n <= 5; ++n)
        priorityAllowed[n - 1] = store.readBool(s, numberedKey("Priority", n), false);
    privateFilter = store.readBool(s, key("Private"), false);
    // privateOnly, whoToFilter, whoFromFilter and whoFrom's selection are reset on every load
    // rather than read, and save writes none of them.
    privateOnly = true;
    excludeEveryone = store.readBool(s, key("Everyone"), false);
    categoryFilter = store.readBool(s, key("Category"), false);
    loadSelection(store, s, "numCat", "Cat", categories);
    whoToFilter = false;
    loadSelection(store, s, "numWhoTo", "WhoTo", whoTo);
    whoFromFilter = false;
    whoFrom.selectAll(true);
    subjectFilter = store.readBool(s, key("Subject"), false);
    subjectText = store.readString(s, key("Subjtext"));
    subjectCaseSensitive = store.readBool(s, key("SubCase"), false);
    subjectWholeWord = store.readBool(s, key("SubWhole"), false);
    // Any stored value other than 1, a missing one included, means contains.
    subjectDoesNotContain = store.readInteger(s, key("Contains"), 0) == 1;
    dateRangeFilter = store.readBool(s, key("DateRange"), false);
    // Dates are stored as day numbers; when absent, both ends default to today's.
    const int today = dayNumber(Clock::today());
    startDate = dateFromDayNumber(store.readInteger(s, key("StartDate"), today));
    endDate = dateFromDayNumber(store.readInteger(s, key("EndDate"), today));
    whichDate = store.readInteger(s, key("WhichDate"), ScheduleDate);
    // An out-of-range stored value falls back to the schedule date, keeping whichDate within 0..3.
    if (whichDate < ScheduleDate || whichDate > CompletionDate)
        whichDate = ScheduleDate;
    dayOfWeekFilter = store.readBool(s, key("DayOfWeek"), false);
    // Index 0 is Monday, matching WeekdayKeys and the Weekday enum.
    for (int i = 0; i < 7; ++i)
        weekdayAllowed[i] = store.readBool(s, key(WeekdayKeys[i]), false);
}

void FilterSettings::save(SettingsStore &store) const
{
    const QString s = key(SectionName);
    store.writeBool(s, key("NotDone"), excludeNotDone);
    store.writeBool(s, key("Done"), excludeDone);
    store.writeBool(s, key("PriorityFilter"), priorityFilter);
    // Keys Priority1 to Priority5 hold priorityAllowed[0] to [4].
    for (int n = 1; n <= 5; ++n)
        store.writeBool(s, numberedKey("Priority", n), priorityAllowed[n - 1]);
    store.writeBool(s, key("Private"), privateFilter);
    store.writeBool(s, key("Everyone"), excludeEveryone);
    store.writeBool(s, key("Category"), categoryFilter);
    saveSelection(store, s, "numCat", "Cat", categories);
    saveSelection(store, s, "numWhoTo", "WhoTo", whoTo);
    store.writeBool(s, key("Subject"), subjectFilter);
    store.writeString(s, key("Subjtext"), subjectText);
    store.writeBool(s, key("SubCase"), subjectCaseSensitive);
    store.writeBool(s, key("SubWhole"), subjectWholeWord);
    store.writeInteger(s, key("Contains"), subjectDoesNotContain ? 1 : 0);
    store.writeBool(s, key("DateRange"), dateRangeFilter);
    store.writeInteger(s, key("StartDate"), dayNumber(startDate));
    store.writeInteger(s, key("EndDate"), dayNumber(endDate));
    store.writeInteger(s, key("WhichDate"), whichDate);
    store.writeBool(s, key("DayOfWeek"), dayOfWeekFilter);
    for (int i = 0; i < 7; ++i)
        store.writeBool(s, key(WeekdayKeys[i]), weekdayAllowed[i]);
}

namespace {
// Set only through setInstance. It does not own the settings, so the caller must reset it before
// they are destroyed.
FilterSettings *g_instance = nullptr;
}

FilterSettings *FilterSettings::instance() { return g_instance; }

void FilterSettings::setInstance(FilterSettings *settings) { g_instance = settings; }

} // namespace dv
