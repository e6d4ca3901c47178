#pragma once

#include <QList>
#include <QStyledItemDelegate>

class QFontMetrics;

namespace dv {

// Draws list lines made of tab-separated fields in aligned columns, so a
// list of "date<tab>weekday<tab>note" lines reads as a table. The lines keep
// their text; only the drawing changes.
class TabColumnsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width of each column in pixels; fields past the last given width
    // take what they need.
    void setColumnWidths(const QList<int> &widths) { m_widths = widths; }
    const QList<int> &columnWidths() const { return m_widths; }
    // The widest field of each column of the lines.
    static QList<int> widthsFor(const QStringList &lines, const QFontMetrics &metrics);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The gap between two columns.
    static constexpr int kGap = 16;

private:
    QList<int> m_widths;
};

} // namespace dv
