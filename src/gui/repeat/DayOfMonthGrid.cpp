#include "gui/repeat/DayOfMonthGrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace dv {

DayOfMonthGrid::DayOfMonthGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("grdDays"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

bool DayOfMonthGrid::isSelected(int day) const { return day >= 1 && day <= kDays && m_flags[std::size_t(day)]; }

void DayOfMonthGrid::setSelected(int day, bool on)
{
    if (day < 1 || day > kDays || m_flags[std::size_t(day)] == on)
        return;
    m_flags[std::size_t(day)] = on;
    update(cellRect(day));
    Q_EMIT toggled(day, on);
}

QRect DayOfMonthGrid::cellRect(int cell) const
{
    if (cell < 1 || cell > kColumns * kRows)
        return {};
    const int col = (cell - 1) % kColumns;
    const int row = (cell - 1) / kColumns;
    // Integer edges so that the cells tile the widget without gaps.
    const int x0 = col * width() / kColumns, x1 = (col + 1) * width() / kColumns;
    const int y0 = row * height() / kRows, y1 = (row + 1) * height() / kRows;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

int DayOfMonthGrid::cellAt(const QPoint &pos) const
{
    if (!rect().contains(pos) || width() <= 0 || height() <= 0)
        return 0;
    const int col = std::min(kColumns - 1, pos.x() * kColumns / width());
    const int row = std::min(kRows - 1, pos.y() * kRows / height());
    return row * kColumns + col + 1;
}

QSize DayOfMonthGrid::sizeHint() const
{
    const int w = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 6;
    return {w * kColumns, (fontMetrics().height() + 8) * kRows};
}

QSize DayOfMonthGrid::minimumSizeHint() const { return sizeHint(); }

void DayOfMonthGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int cell = 1; cell <= kColumns * kRows; ++cell) {
        const QRect r = cellRect(cell);
        const bool on = isSelected(cell);
        p.fillRect(r, on ? Qt::black : Qt::white);
        p.setPen(Qt::gray);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (cell <= kDays) {
            p.setPen(on ? Qt::white : Qt::black);
            p.drawText(r.adjusted(3, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, QString::number(cell));
        }
    }
}

void DayOfMonthGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int cell = cellAt(event->position().toPoint());
    if (cell >= 1 && cell <= kDays)
        setSelected(cell, !isSelected(cell));
}

} // namespace dv
