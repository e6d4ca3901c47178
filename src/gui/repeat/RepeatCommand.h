#pragma once

#include "gui/repeat/RepeatDialog.h"

class QWidget;

namespace dv {

class DataModule;

// What the repeat dialog uses of the program for a master task with the given
// assignee list: the holiday rules of the shared holiday handle.
RepeatDialog::Services repeatServices(DataModule &dm, const QString &masterWho);

// The task editor's Repeat command for the task dm.tblEvents is positioned
// on: saves a pending edit of it, asks before repeating a completed task,
// opens the repeat dialog, and after OK makes the master a member of its own
// series (its MasterRecno := its Recno). Returns the number of tasks the
// dialog inserted; 0 when stopped or cancelled. The handle is back on the
// master afterwards.
int repeatTask(DataModule &dm, QWidget *parent = nullptr);

} // namespace dv
