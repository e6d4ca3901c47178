#include "gui/mainwindow/PanelFonts.h"

namespace dv {

namespace {
QFont pixelFont(const QString &family, QFont::StyleHint hint, int pixels, bool bold)
{
    QFont f(family);
    f.setStyleHint(hint);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}
} // namespace

QFont panelTitleFont() { return pixelFont(QStringLiteral("Times New Roman"), QFont::Serif, 21, false); }

QFont previewHeaderFont() { return pixelFont(QStringLiteral("Arial"), QFont::SansSerif, 15, true); }

} // namespace dv
