#pragma once

#include "core/options/Options.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace dv {

class SettingsStore;
class Table;

// A list the filter picks entries from (categories, who-to and who-from
// users) with the selection of each entry.
class FilterPickList {
public:
    const QStringList &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    const QString &entry(int i) const { return m_entries.at(i); }
    bool isSelected(int i) const { return m_selected.at(i); }
    void setSelected(int i, bool on) { m_selected[i] = on; }
    void selectAll(bool on);
    QStringList selectedEntries() const;
    int selectedCount() const;

    // Replaces the entries, every one selected or none.
    void setEntries(const QStringList &entries, bool selected = true);
    // Replaces the entries keeping the choice the user made: an entry that
    // was listed before keeps its selection; a new one is selected when
    // every earlier entry was (a list left whole stays whole).
    void replaceEntries(const QStringList &entries);
    // Index of the first entry equal to text, -1 when none is.
    int indexOf(const QString &text) const { return int(m_entries.indexOf(text)); }

    // Applies a stored selection: count -1 selects every entry, otherwise
    // each stored text selects the first entry that equals it exactly (texts
    // without an equal entry are ignored) and nothing else is selected.
    void applyStoredSelection(int count, const QStringList &texts);

private:
    QStringList m_entries;
    QList<bool> m_selected;
};

// The user ID of a who-to/who-from entry: its text up to the tab.
QStringView whoEntryUserId(const QString &entry);

// The one filter of the running program, edited by the filter dialog and
// read by filterAccepts at every evaluation, so a change is seen at once.
struct FilterSettings {
    enum WhichDate { ScheduleDate = 0, AddDate = 1, EditDate = 2, CompletionDate = 3 };
    enum Weekday { Monday = 0, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

    bool excludeNotDone = false;           // NotDone
    bool excludeDone = false;              // Done
    bool priorityFilter = false;           // PriorityFilter
    std::array<bool, 5> priorityAllowed{}; // Priority1 .. Priority5
    bool privateFilter = false;            // Private
    bool privateOnly = true;               // not kept: "Pri&vate tasks only" after every start
    bool excludeEveryone = false;          // Everyone
    bool categoryFilter = false;           // Category
    FilterPickList categories;             // numCat, Cat1 ..
    bool whoToFilter = false;              // not kept
    FilterPickList whoTo;                  // numWhoTo, WhoTo1 ..
    bool whoFromFilter = false;            // not kept
    FilterPickList whoFrom;                // not kept: every user selected after a start
    bool subjectFilter = false;            // Subject
    QString subjectText;                   // Subjtext
    bool subjectCaseSensitive = false;     // SubCase
    bool subjectWholeWord = false;         // SubWhole
    bool subjectDoesNotContain = false;    // Contains: 0 contains, 1 does not contain
    bool dateRangeFilter = false;          // DateRange
    QDate startDate;                       // StartDate (day number); today when absent
    QDate endDate;                         // EndDate
    int whichDate = ScheduleDate;          // WhichDate 0..3
    bool dayOfWeekFilter = false;          // DayOfWeek
    std::array<bool, 7> weekdayAllowed{};  // Monday .. Sunday

    // The priority names the five priority boxes stand for: the options'
    // priority list when the filter dialog is created.
    QStringList priorityNames = Options::defaultPriorities();

    static const char *const SectionName;                     // "Filter"
    static const std::array<const char *, 7> WeekdayKeys;     // "Monday" .. "Sunday"
    static const std::array<const char *, 4> WhichDateFields; // "date" .. "donedate"

    // The lists from the tables, in table order: the categories table's
    // `category` texts; the users table's trimmed `who`, a tab and `fullname`.
    // At creation every entry is selected (load() then applies the stored
    // selections); filled anew after a category was added, the lists lose
    // their selections.
    enum class Selection { All, None };
    void fillLists(Table &categoriesTable, Table &usersTable, Selection selection = Selection::All);
    void setCategoryEntries(const QStringList &categories, Selection selection = Selection::All);
    void setUserEntries(const QStringList &userEntries, Selection selection = Selection::All);
    // Reads the three lists again after a category or a user changed,
    // keeping the selections (FilterPickList::replaceEntries). True when
    // any list changed.
    bool refreshLists(Table &categoriesTable, Table &usersTable);

    // Reads every kept setting from section "Filter" (absent or unreadable
    // values give the defaults). Load after filling the lists: the stored
    // selections pick entries by their text.
    void load(const SettingsStore &store);
    void save(SettingsStore &store) const;

    // The filter the filter dialog holds for this run; nullptr until the
    // dialog exists (filterAccepts then rejects every record).
    static FilterSettings *instance();
    static void setInstance(FilterSettings *settings); // not owned
};

} // namespace dv
