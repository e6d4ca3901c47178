#pragma once

#include <QTreeWidget>

namespace dv {

class FilterPickList;

// One of the filter dialog's lists (categories, who to, who from): a row per
// entry with a check box that is ticked when the entry is selected, the
// tab-separated parts of the entry (user ID, full name) in columns. A click
// anywhere on a row or the space bar toggles it.
class FilterPickView : public QTreeWidget {
    Q_OBJECT
public:
    FilterPickView(int columns, QWidget *parent = nullptr);

    // Shows the entries and selections of the list.
    void showList(const FilterPickList &list);
    // Writes the ticks into the list's selections.
    void storeInto(FilterPickList &list) const;
    void checkAll(bool on);
    bool isChecked(int row) const;
    // Toggles a row as a click on it does.
    void toggleRow(int row);

Q_SIGNALS:
    // A row was clicked or toggled from the keyboard (after its tick changed).
    void rowToggled(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace dv
