#include "gui/transfer/TransferCommands.h"

#include "gui/common/Guarded.h"

#include <QAction>

namespace dv {

TransferCommands::TransferCommands(Window window, const EntryPoints &entries, QObject *parent)
    : QObject(parent), m_window(std::move(window))
{
    auto wire = [this](QAction *action, void (TransferCommands::*slot)()) {
        if (!action)
            return;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, guardedSlot([this, slot] { (this->*slot)(); }));
    };
    wire(entries.transferOut, &TransferCommands::transferOut);
    wire(entries.transferIn, &TransferCommands::transferIn);
}

void TransferCommands::transferOut() {}

void TransferCommands::transferIn() {}

} // namespace dv
