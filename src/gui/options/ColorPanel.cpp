/*
 * Makes a framed label act as a clickable colour swatch: setColors keeps both colours and puts
 * them into the palette so the caption draws in them, and a left-button release inside the panel,
 * or Space or Return while it has focus, emits clicked.
 */
#include "gui/options/ColorPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace dv {

ColorPanel::ColorPanel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setMinimumSize(72, 24);
    setColors(Qt::black, Qt::white);
}

void ColorPanel::setColors(const QColor &text, const QColor &background)
{
    m_text = text;
    m_background = background;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    setPalette(pal);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release that lands inside the panel counts, so moving off before letting go cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void ColorPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace dv
