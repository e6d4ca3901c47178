#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace dv {

class SettingsStore;

// The live settings of this workstation that the options dialog edits and
// every other part reads at once (record rules, marking colours, sounds, ...).
// One object for the whole run: Options::current(). The options dialog keeps
// it equal to its controls while it lives; readFrom/writeTo move it to and
// from section "Options" of the settings store.
struct Options {
    // Read by the record rules.
    QString defaultCategory;        // edCategory
    QString defaultPriority;        // cbPriority's displayed text (empty: no selection)
    bool newTasksPrivate = false;   // cbPrivate "New tasks marked as pri&vate?"
    QString defaultSoundFile;       // edPath
    int defaultLeadTimeMinutes = 0; // edDefaultLeadTime, 0..240, never stored

    // Screen appearance.
    bool shadows = true;        // cbShadow
    bool strikeOut = true;      // cbStrikeout
    bool boldAlarms = true;     // cbBoldAlarm
    bool colorDone = true;      // cbColorDone
    bool colorNotDone = true;   // cbColorNotDone
    bool colorHolidays = true;  // cbHoliday, never stored
    QColor doneText{Qt::black}; // pnlDone
    QColor doneBack{Qt::cyan};
    QColor notDoneText{Qt::white}; // pnlNotDone
    QColor notDoneBack{Qt::red};
    QColor holidayText{Qt::black};      // pnlHoliday
    QColor holidayBack{Qt::yellow};     // apart from every task colour: a holiday never looks like a finished day
    bool weekStartsSunday = true;       // rbSun / rbMon
    QFont calendarFont = defaultFont(); // btCalFont
    QFont gridFont = defaultFont();     // btGridFont

    // Alarm sounds (this program uses them only for the Test button).
    bool playAlarm = true;    // cbAlarm
    bool repeatAlarm = true;  // cbRepeat
    bool systemSound = false; // cbSystemSound

    // Priorities: the entries of cbPriority and the selected one (-1: none).
    QStringList priorities = defaultPriorities();
    int priorityIndex = 0;

    // Miscellaneous.
    bool confirmDelete = true; // cbConfirm
    bool confirmDrag = true;   // cbDragConfirm
    bool hints = true;         // cbHints
    bool popupSummary = true;  // cbPopup

    static Options &current();

    // Selects a priority entry and keeps defaultPriority equal to its text;
    // an index outside the entries leaves no selection and an empty priority.
    void setPriorityIndex(int index);
    // Replaces the entries and selects `index` among the new ones.
    void setPriorities(const QStringList &entries, int index);

    // Reads every stored choice from section "Options" (defaults where the
    // store has none). The not-stored choices are set to their start values.
    // `programFolder` gives the default sound file.
    void readFrom(const SettingsStore &store, const QString &programFolder);
    // Writes every stored choice to section "Options".
    void writeTo(SettingsStore &store) const;
    // Stores the default priority's index unless the store holds one already.
    static void proposePriorityIndex(SettingsStore &store, int index);
    // Writes only the pop-up summary choice (the calendars' pop-up menu
    // changes it outside the options dialog).
    void writePopupSummaryTo(SettingsStore &store) const;

    static QStringList defaultPriorities();
    static QFont defaultFont(); // "Ms Sans Serif", 8 points, no styles
};

} // namespace dv
