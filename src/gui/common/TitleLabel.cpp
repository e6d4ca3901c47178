#include "gui/common/TitleLabel.h"

#include <QPainter>

namespace dv {

TitleLabel::TitleLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    setFont(f);
    setAlignment(Qt::AlignCenter);
}

void TitleLabel::setShadowDepth(int depth)
{
    depth = qMax(0, depth);
    if (depth == m_depth)
        return;
    m_depth = depth;
    updateGeometry();
    update();
}

void TitleLabel::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
}

QSize TitleLabel::sizeHint() const { return QLabel::sizeHint() + QSize(m_depth, m_depth); }

QSize TitleLabel::minimumSizeHint() const { return QLabel::minimumSizeHint() + QSize(m_depth, m_depth); }

void TitleLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    // The text block sits where the label's alignment puts it, leaving room
    // for the shadow below and to the right.
    const QRect area = contentsRect().adjusted(0, 0, -m_depth, -m_depth);
    const int flags = int(alignment()) | Qt::TextSingleLine;
    p.setPen(shadowColor());
    for (int i = m_depth; i >= 1; --i)
        p.drawText(area.translated(i, i), flags, text());
    p.setPen(m_textColor);
    p.drawText(area, flags, text());
}

void applyTitleShadow(TitleLabel *title, bool shadows)
{
    if (!title)
        return;
    title->setShadowDepth(shadows ? 4 : 1);
    title->setTextColor(shadows ? QColor(Qt::blue) : QColor(0, 0, 128)); // navy
}

} // namespace dv
