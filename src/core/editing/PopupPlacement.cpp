#include "core/editing/PopupPlacement.h"

namespace dv::PopupPlacement {

namespace {

// QRect::bottom() is the last pixel row; the box's bottom edge is the row
// just under it.
int topFor(const QRect &screen, const QRect &box, const QSize &dialog)
{
    const int below = box.y() + box.height() + 1;
    if (below + dialog.height() > screen.y() + screen.height())
        return box.y() - dialog.height();
    return below;
}

} // namespace

QPoint forDate(const QRect &screen, const QRect &box, const QSize &dialog)
{
    int left = box.x() + 1;
    const int screenRight = screen.x() + screen.width();
    if (left + dialog.width() > screenRight)
        left = screenRight - dialog.width() - 1;
    return {left, topFor(screen, box, dialog)};
}

QPoint forTime(const QRect &screen, const QRect &box, const QSize &dialog)
{
    const int left = screen.x() + (screen.width() - dialog.width()) / 2;
    return {left, topFor(screen, box, dialog)};
}

} // namespace dv::PopupPlacement
