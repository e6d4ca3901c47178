/*
 * Moves the workstation's options between the Options struct and the section "Options" of the
 * settings store, key by key. readFrom fills each stored field from the store or from a default,
 * and writeTo writes the same keys back. The font helpers spread each font over six keys that
 * share one prefix. colorHolidays and the default lead time are never read or written. The
 * priority entry list is not stored here either; only its selected index is, and setPriorityIndex
 * keeps defaultPriority in step with that index.
 */
#include "core/options/Options.h"

#include "core/settings/SettingsStore.h"

#include <QDir>

namespace dv {

namespace {

const QString kSection = QStringLiteral("Options");
// The one key shared by readFrom, writeTo and writePopupSummaryTo, so the single-value write hits
// the same key.
const QString kPopupSummary = QStringLiteral("qPopup");

// The prefix "CalFont" gives the keys "CalFontName", "CalFontSize" and so on. A stored size of 0
// or less falls back to 8 points.
QFont readFont(const SettingsStore &s, const QString &prefix)
{
    QFont font(s.readString(kSection, prefix + QStringLiteral("Name"), QStringLiteral("Ms Sans Serif")));
    const int size = s.readInteger(kSection, prefix + QStringLiteral("Size"), 8);
    font.setPointSize(size > 0 ? size : 8);
    font.setBold(s.readBool(kSection, prefix + QStringLiteral("Bold"), false));
    font.setItalic(s.readBool(kSection, prefix + QStringLiteral("Italic"), false));
    font.setUnderline(s.readBool(kSection, prefix + QStringLiteral("Under"), false));
    font.setStrikeOut(s.readBool(kSection, prefix + QStringLiteral("Strike"), false));
    return font;
}

void writeFont(SettingsStore &s, const QString &prefix, const QFont &font)
{
    s.writeString(kSection, prefix + QStringLiteral("Name"), font.family());
    // A font sized in pixels reports pointSize -1; readFont turns that back into 8 points.
    s.writeInteger(kSection, prefix + QStringLiteral("Size"), font.pointSize());
    s.writeBool(kSection, prefix + QStringLiteral("Bold"), font.bold());
    s.writeBool(kSection, prefix + QStringLiteral("Italic"), font.italic());
    s.writeBool(kSection, prefix + QStringLiteral("Under"), font.underline());
    s.writeBool(kSection, prefix + QStringLiteral("Strike"), font.strikeOut());
}

} // namespace

Options &Options::current()
{
    // A function-local static: created on the first call and the same object on every later call.
    static Options options;
    return options;
}

QStringList Options::defaultPriorities()
{
    return {QStringLiteral("1 - Urgent"), QStringLiteral("2 - High"), QStringLiteral("3 - Med"),
            QStringLiteral("4 - Low"), QStringLiteral("5 - None")};
}

QFont Options::defaultFont()
{
    QFont font(QStringLiteral("Ms Sans Serif"));
    font.setPointSize(8);
    return font;
}

void Options::setPriorityIndex(int index)
{
    // With the five built-in entries, index 5 or -1 gives priorityIndex -1 and an empty
    // defaultPriority.
    if (index < 0 || index >= priorities.size()) {
        priorityIndex = -1;
        defaultPriority.clear();
        return;
    }
    priorityIndex = index;
    defaultPriority = priorities.at(index);
}

void Options::setPriorities(const QStringList &entries, int index)
{
    // The entries are replaced first, so the index is checked against the new list.
    priorities = entries;
    setPriorityIndex(index);
}

void Options::readFrom(const SettingsStore &s, const QString &programFolder)
{
    shadows = s.readBool(kSection, QStringLiteral("Shadows"), true);
    strikeOut = s.readBool(kSection, QStringLiteral("StrikeOut"), true);
    boldAlarms = s.readBool(kSection, QStringLiteral("BoldAlarms"), true);
    colorDone = s.readBool(kSection, QStringLiteral("DoneColor"), true);
    colorNotDone = s.readBool(kSection, QStringLiteral("NotDoneColor"), true);
    // Neither value is in the store; each read resets it to its start value.
    colorHolidays = true;
    doneText = s.readColor(kSection, QStringLiteral("DoneColorFG"), QColor(Qt::black));
    doneBack = s.readColor(kSection, QStringLiteral("DoneColorBG"), QColor(Qt::cyan));
    notDoneText = s.readColor(kSection, QStringLiteral("NotDoneColorFG"), QColor(Qt::white));
    notDoneBack = s.readColor(kSection, QStringLiteral("NotDoneColorBG"), QColor(Qt::red));
    holidayText = s.readColor(kSection, QStringLiteral("HolidayColorFG"), QColor(Qt::black));
    holidayBack = s.readColor(kSection, QStringLiteral("HolidayColorBG"), QColor(Qt::yellow));
    weekStartsSunday = s.readBool(kSection, QStringLiteral("Sunday"), true);
    calendarFont = readFont(s, QStringLiteral("CalFont"));
    gridFont = readFont(s, QStringLiteral("GridFont"));
    // For programFolder "/opt/app" the default is "/opt/app/alarm.wav"; cleanPath merges a doubled
    // slash when the folder ends in one.
    defaultSoundFile = s.readString(kSection, QStringLiteral("AlarmPath"),
                                    QDir::cleanPath(programFolder + QStringLiteral("/alarm.wav")));
    playAlarm = s.readBool(kSection, QStringLiteral("PlayAlarm"), true);
    repeatAlarm = s.readBool(kSection, QStringLiteral("RepeatAlarm"), true);
    systemSound = s.readBool(kSection, QStringLiteral("SysSound"), false);
    defaultLeadTimeMinutes = 0;
    defaultCategory = s.readString(kSection, QStringLiteral("Category"));
    // Kept as stored even when beyond the built-in entries: a priority file
    // read afterwards may have more (setPriorities selects it then).
    priorityIndex = s.readInteger(kSection, QStringLiteral("Priority"), 0);
    // With five entries and a stored 7, priorityIndex stays 7 and defaultPriority stays empty
    // until setPriorities brings a list long enough.
    defaultPriority =
        (priorityIndex >= 0 && priorityIndex < priorities.size()) ? priorities.at(priorityIndex) : QString();
    newTasksPrivate = s.readBool(kSection, QStringLiteral("Private"), false);
    confirmDelete = s.readBool(kSection, QStringLiteral("Confirm"), true);
    confirmDrag = s.readBool(kSection, QStringLiteral("DragConfirm"), true);
    hints = s.readBool(kSection, QStringLiteral("Hints"), true);
    popupSummary = s.readBool(kSection, kPopupSummary, true);
}

void Options::writePopupSummaryTo(SettingsStore &s) const { s.writeBool(kSection, kPopupSummary, popupSummary); }

void Options::proposePriorityIndex(SettingsStore &s, int index)
{
    // A value already in the store is never overwritten, so a user's saved choice wins over the
    // proposal.
    if (!s.contains(kSection, QStringLiteral("Priority")))
        s.writeInteger(kSection, QStringLiteral("Priority"), index);
}

// The priority entries, colorHolidays and the lead time are not written; readFrom sets them apart.
void Options::writeTo(SettingsStore &s) const
{
    s.writeBool(kSection, QStringLiteral("Shadows"), shadows);
    s.writeBool(kSection, QStringLiteral("StrikeOut"), strikeOut);
    s.writeBool(kSection, QStringLiteral("BoldAlarms"), boldAlarms);
    s.writeBool(kSection, QStringLiteral("DoneColor"), colorDone);
    s.writeBool(kSection, QStringLiteral("NotDoneColor"), colorNotDone);
    s.writeColor(kSection, QStringLiteral("DoneColorFG"), doneText);
    s.writeColor(kSection, QStringLiteral("DoneColorBG"), doneBack);
    s.writeColor(kSection, QStringLiteral("NotDoneColorFG"), notDoneText);
    s.writeColor(kSection, QStringLiteral("NotDoneColorBG"), notDoneBack);
    s.writeColor(kSection, QStringLiteral("HolidayColorFG"), holidayText);
    s.writeColor(kSection, QStringLiteral("HolidayColorBG"), holidayBack);
    s.writeBool(kSection, QStringLiteral("Sunday"), weekStartsSunday);
    writeFont(s, QStringLiteral("CalFont"), calendarFont);
    writeFont(s, QStringLiteral("GridFont"), gridFont);
    s.writeString(kSection, QStringLiteral("AlarmPath"), defaultSoundFile);
    s.writeBool(kSection, QStringLiteral("PlayAlarm"), playAlarm);
    s.writeBool(kSection, QStringLiteral("RepeatAlarm"), repeatAlarm);
    s.writeBool(kSection, QStringLiteral("SysSound"), systemSound);
    s.writeString(kSection, QStringLiteral("Category"), defaultCategory);
    // No selection is written as -1, which readFrom reads back as no selection and an empty
    // priority.
    s.writeInteger(kSection, QStringLiteral("Priority"), priorityIndex);
    s.writeBool(kSection, QStringLiteral("Private"), newTasksPrivate);
    s.writeBool(kSection, QStringLiteral("Confirm"), confirmDelete);
    s.writeBool(kSection, QStringLiteral("DragConfirm"), confirmDrag);
    s.writeBool(kSection, QStringLiteral("Hints"), hints);
    s.writeBool(kSection, kPopupSummary, popupSummary);
}

} // namespace dv
