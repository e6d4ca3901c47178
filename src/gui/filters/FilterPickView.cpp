#include "gui/filters/FilterPickView.h"

#include "core/filters/FilterSettings.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace dv {

FilterPickView::FilterPickView(int columns, QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(columns);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    if (columns > 1) {
        header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        header()->setStretchLastSection(true);
    }
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { toggleRow(indexOfTopLevelItem(item)); });
}

void FilterPickView::showList(const FilterPickList &list)
{
    clear();
    for (int i = 0; i < list.count(); ++i) {
        auto *item = new QTreeWidgetItem(this);
        const QStringList parts = list.entry(i).split(QLatin1Char('\t'));
        for (int c = 0; c < columnCount() && c < parts.size(); ++c)
            item->setText(c, parts.at(c));
        if (columnCount() == 1)
            item->setText(0, list.entry(i));
        // The tick is drawn from the check state; the row's click toggles it
        // (the item is not user-checkable, so the indicator does not toggle twice).
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(0, list.isSelected(i) ? Qt::Checked : Qt::Unchecked);
    }
}

void FilterPickView::storeInto(FilterPickList &list) const
{
    for (int i = 0; i < topLevelItemCount() && i < list.count(); ++i)
        list.setSelected(i, isChecked(i));
}

void FilterPickView::checkAll(bool on)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

bool FilterPickView::isChecked(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

void FilterPickView::toggleRow(int row)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return;
    item->setCheckState(0, isChecked(row) ? Qt::Unchecked : Qt::Checked);
    Q_EMIT rowToggled(row);
}

void FilterPickView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && currentItem()) {
        toggleRow(indexOfTopLevelItem(currentItem()));
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace dv
