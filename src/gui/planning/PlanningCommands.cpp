#include "gui/planning/PlanningCommands.h"

#include "core/common/Clock.h"
#include "core/common/Session.h"
#include "core/records/DataModule.h"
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
    auto wire = [this](QAction *action, void (PlanningCommands::*slot)()) {
        if (!action)
            return;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, guardedSlot([this, slot] { (this->*slot)(); }));
    };
    wire(entries.yearCalendar, &PlanningCommands::showYearCalendar);
    wire(entries.activityGrid, &PlanningCommands::showActivityGrid);
    wire(entries.statistics, &PlanningCommands::showStatistics);
    wire(entries.moveTasksForward, &PlanningCommands::moveTasksForward);
    wire(entries.systemInfo, &PlanningCommands::showSystemInfo);
}

void PlanningCommands::showYearCalendar()
{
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
    SystemInfoDialog::readScreen(facts, m_window.widget);
    SystemInfoDialog dialog(facts, m_window.widget);
    dialog.exec();
}

} // namespace dv
