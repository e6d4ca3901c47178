/*
 * Connects the two transfer menu actions to slots that each open the matching modal dialog over
 * the window's data module. Both slots ask the window's callback for that module at each run and
 * do nothing when there is none; only a transfer in that went through asks the window to read its
 * views again.
 */
#include "gui/transfer/TransferCommands.h"

#include "gui/common/CommandAction.h"
#include "gui/common/Guarded.h"
#include "gui/transfer/TransferInDialog.h"
#include "gui/transfer/TransferOutDialog.h"

#include <QAction>

namespace dv {

TransferCommands::TransferCommands(Window window, const EntryPoints &entries, QObject *parent)
    : QObject(parent), m_window(std::move(window))
{
    wireCommand(entries.transferOut, this, &TransferCommands::transferOut);
    wireCommand(entries.transferIn, this, &TransferCommands::transferIn);
}

void TransferCommands::transferOut()
{
    // An unset data callback and one that returns null both leave the command without effect.
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    TransferOutDialog dialog(*data, m_window.editFilter, m_window.widget);
    dialog.exec();
}

void TransferCommands::transferIn()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    TransferInDialog dialog(*data, m_window.widget);
    dialog.exec();
    // Only a merge that went through changed anything.
    if (dialog.result().ok && m_window.refreshViews)
        m_window.refreshViews();
}

} // namespace dv
