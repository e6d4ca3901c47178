#include "gui/reports/ReportCommands.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/records/DataModule.h"
#include "gui/common/Guarded.h"
#include "gui/reports/ReportChoiceDialog.h"
#include "gui/reports/ReportPreview.h"
#include "gui/reports/ReportSettingsDialog.h"

#include <QAbstractButton>
#include <QAction>

namespace dv {

ReportCommands::ReportCommands(QWidget *window, std::function<DataModule *()> data, const EntryPoints &entries,
                               QObject *parent)
    : QObject(parent), m_window(window), m_data(std::move(data))
{
    const auto wire = [this](QObject *sender, bool todos) {
        if (!sender)
            return;
        if (auto *action = qobject_cast<QAction *>(sender)) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, guardedSlot([this, todos] { printList(todos); }));
        } else if (auto *button = qobject_cast<QAbstractButton *>(sender)) {
            button->setEnabled(true);
            connect(button, &QAbstractButton::clicked, this, guardedSlot([this, todos] { printList(todos); }));
        }
    };
    wire(entries.dailyPrint, false);
    wire(entries.dailyButton, false);
    wire(entries.todoPrint, true);
    wire(entries.todoButton, true);
}

void ReportCommands::printList(bool todos)
{
    DataModule *data = m_data ? m_data() : nullptr;
    if (!data)
        return;
    ReportChoiceDialog choice(todos ? ReportChoiceDialog::Mode::Todos : ReportChoiceDialog::Mode::DailyTasks, m_window);
    const int answer = choice.exec();
    if (answer != ReportChoiceDialog::Preview && answer != ReportChoiceDialog::ExportPdf)
        return;
    ReportRequest request;
    request.kind = todos ? (choice.detailed() ? ReportKind::TodoDetails : ReportKind::TodoSummary)
                         : (choice.detailed() ? ReportKind::DailyDetails : ReportKind::DailySummary);
    request.userId = currentUserId();
    // The to-do list prints in the order the user sorted the grid.
    if (todos)
        request.orderFields = data->qryTodo.orderBy();
    if (answer == ReportChoiceDialog::ExportPdf) {
        ReportPreview::exportPdf(m_window, *data, request);
        return;
    }
    // Nothing to set up for an empty report.
    if (!ReportPreview::hasRecords(*data, request)) {
        showInfo(QStringLiteral("Nothing to print"));
        return;
    }
    // The paper, margins and font first; Preview shows the report on them.
    ReportSettingsDialog settings(reportTitle(request.kind), reportOrientation(request.kind), m_window);
    if (settings.exec() == QDialog::Accepted)
        ReportPreview::show(m_window, *data, request);
}

} // namespace dv
