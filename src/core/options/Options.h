#pragma once

#include <QString>

namespace dv {

// The live settings of this workstation that the options dialog edits and
// every other part reads at once (record rules, marking colours, sounds, ...).
// One object for the whole run: Options::current().
struct Options {
    // Read by the record rules.
    QString defaultCategory;           // edCategory
    QString defaultPriority;           // cbPriority's displayed text
    bool newTasksPrivate = false;      // cbPrivate "New tasks marked as pri&vate?"
    QString defaultSoundFile;          // edPath
    int defaultLeadTimeMinutes = 0;    // edDefaultLeadTime

    static Options &current();
};

} // namespace dv
