/*
 * Turns the given menu actions into commands that each open a modal planning view over the main
 * window. Every command first asks the window callbacks for the data module. All views except the
 * year calendar return without doing anything when there is none. Each std::function in m_window
 * is tested before it is called, so an unset callback gives a null module, an invalid date or an
 * empty folder instead of a call on an empty function. Only the task-moving command reports back
 * to the window.
 */
#include "gui/planning/PlanningCommands.h"

#include "core/common/Clock.h"
#include "core/common/Session.h"
#include "core/records/DataModule.h"
#include "gui/common/CommandAction.h"
#include "gui/common/Guarded.h"
#include "gui/planning/ActivityGridView.h"
#include "gui/planning/MoveForwardDialog.h"
#include "gui/planning/StatisticsDialog.h"
#include "gui/planning/SystemInfoDialog.h"
#include "gui/planning/YearView.h"

#include <QAction>

namespace dv {

PlanningCommands::PlanningCommands(Window window, const EntryPoints &entries, QObject *parent)
    : QObject(parent), m_window(std::move(window))
{
    wireCommand(entries.yearCalendar, this, &PlanningCommands::showYearCalendar);
    wireCommand(entries.activityGrid, this, &PlanningCommands::showActivityGrid);
    wireCommand(entries.statistics, this, &PlanningCommands::showStatistics);
    wireCommand(entries.moveTasksForward, this, &PlanningCommands::moveTasksForward);
    wireCommand(entries.systemInfo, this, &PlanningCommands::showSystemInfo);
}

void PlanningCommands::showYearCalendar()
{
    // The year calendar opens even without data. Its colour and holiday handles are then null and
    // its date invalid, and YearView replaces an invalid date with today.
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    YearView view({.colorHandle = data ? &data->tblColorEvents : nullptr,
                   .holidays = data ? &data->tblHoliday : nullptr,
                   .date = m_window.currentDate ? m_window.currentDate() : QDate(),
                   .pickDate = m_window.pickDate,
                   .editFilter = m_window.editFilter},
                  m_window.widget);
    view.exec();
}

void PlanningCommands::showActivityGrid()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    ActivityGridView view({.data = data, .editFilter = m_window.editFilter}, m_window.widget);
    view.exec();
}

void PlanningCommands::showStatistics()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    StatisticsDialog dialog(data->store(), m_window.editFilter, m_window.widget);
    dialog.exec();
}

void PlanningCommands::moveTasksForward()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    MoveForwardDialog dialog(data->store(), currentUserId(), Clock::today(), m_window.widget);
    dialog.exec();
    // This runs after every close of the dialog, whether tasks were moved or not, because the
    // dialog's outcome is not checked here.
    if (m_window.tasksChanged)
        m_window.tasksChanged();
}

void PlanningCommands::showSystemInfo()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    SystemInfo::Facts facts =
        SystemInfo::read(data->store(), m_window.programFolder ? m_window.programFolder() : QString(),
                         m_window.dataFolder ? m_window.dataFolder() : QString());
    // The screen facts are filled in before the dialog is built because the constructor turns the
    // facts into its lines only once.
    SystemInfoDialog::readScreen(facts, m_window.widget);
    SystemInfoDialog dialog(facts, m_window.widget);
    dialog.exec();
}

} // namespace dv
