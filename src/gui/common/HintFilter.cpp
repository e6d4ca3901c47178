#include "gui/common/HintFilter.h"

#include "core/options/Options.h"

#include <QEvent>
#include <QWidget>

namespace dv {

void HintFilter::install(QWidget *dialog)
{
    auto *filter = new HintFilter(dialog);
    dialog->installEventFilter(filter);
    for (QWidget *w : dialog->findChildren<QWidget *>())
        w->installEventFilter(filter);
}

bool HintFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !Options::current().hints)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace dv
