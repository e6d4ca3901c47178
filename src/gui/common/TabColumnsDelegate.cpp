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
            // A little over the advance: eliding measures a shade wider.
            const int w = metrics.horizontalAdvance(fields[i]) + 2;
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
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The item is drawn without its text (background, selection, focus),
    // then the fields go in on their own across the whole row.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);

    const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    // Measured as the columns were: in the list's own font.
    const QFont font = widget ? widget->font() : opt.font;
    const QFontMetrics metrics(font);
    painter->save();
    painter->setFont(font);
    painter->setPen(
        opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    int x = area.left();
    for (int i = 0; i < fields.size(); ++i) {
        // A field past the given widths takes its advance and the same
        // shade more that widthsFor gives, so it is never elided.
        const int width = i < m_widths.size() ? m_widths[i] : metrics.horizontalAdvance(fields[i]) + 2;
        const QRect cell(x, area.top(), std::min(width, std::max(0, area.right() - x + 1)), area.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          metrics.elidedText(fields[i], Qt::ElideRight, cell.width()));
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
