#include "gui/common/WhenNoModal.h"

#include <QApplication>
#include <QTimer>

namespace dv {

void runWhenNoModal(QObject *context, std::function<void()> fn)
{
    QTimer::singleShot(0, context, [context, fn = std::move(fn)]() mutable {
        if (QApplication::activeModalWidget()) {
            // Asked again a little later, not in a busy loop.
            QTimer::singleShot(150, context,
                               [context, fn = std::move(fn)]() mutable { runWhenNoModal(context, std::move(fn)); });
            return;
        }
        fn();
    });
}

} // namespace dv
