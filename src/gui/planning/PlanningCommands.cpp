#include "gui/planning/PlanningCommands.h"

#include "gui/common/Guarded.h"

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

void PlanningCommands::showYearCalendar() {}

void PlanningCommands::showActivityGrid() {}

void PlanningCommands::showStatistics() {}

void PlanningCommands::moveTasksForward() {}

void PlanningCommands::showSystemInfo() {}

} // namespace dv
