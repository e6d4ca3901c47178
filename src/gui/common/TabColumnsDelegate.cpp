#include "gui/common/TabColumnsDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace dv {

QList<int> TabColumnsDelegate::widthsFor(const QStringList &lines, const QFontMetrics &metrics)
{
    QList<int> widths;
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        for (int i = 0; i < fields.size(); ++i) {
            const int w = metrics.horizontalAdvance(fields[i]);
            if (i < widths.size())
                widths[i] = std::max(widths[i], w);
            else
                widths << w;
        }
    }
    return widths;
}

void TabColumnsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QStringList fields = opt.text.split(QLatin1Char('\t'));
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    int x = area.left();
    for (int i = 0; i < fields.size(); ++i) {
        const int width = i < m_widths.size() ? m_widths[i] : opt.fontMetrics.horizontalAdvance(fields[i]);
        const QRect cell(x, area.top(), std::min(width, std::max(0, area.right() - x + 1)), area.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          opt.fontMetrics.elidedText(fields[i], Qt::ElideRight, cell.width()));
        x += width + kGap;
    }
    painter->restore();
}

QSize TabColumnsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    int width = 0;
    for (int w : m_widths)
        width += w + kGap;
    size.setWidth(std::max(size.width(), width));
    return size;
}

} // namespace dv
