#pragma once

#include "gui/common/Guarded.h"

#include <QAction>

namespace dv {

// Enables a menu command and runs the receiver's member when it is chosen,
// under the error policy. A command the window does not have (nullptr) is
// passed over.
template<typename Receiver>
void wireCommand(QAction *action, Receiver *receiver, void (Receiver::*member)())
{
    if (!action)
        return;
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, receiver, guardedSlot([receiver, member] { (receiver->*member)(); }));
}

} // namespace dv
