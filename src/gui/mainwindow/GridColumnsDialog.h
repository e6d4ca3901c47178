#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;

namespace dv {

// Adds columns to the day grid (from the fields it does not show) or deletes
// them. Each choice changes the column list at once and has the grid apply
// it; the dialog stays open for more choices until "Close".
class GridColumnsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Delete };

    // items: the fields offered (add) or the grid's columns' field names in
    // column order (delete). columns is the grid's column list, changed in
    // place; apply shows it on the grid.
    GridColumnsDialog(Mode mode, const QStringList &items, QStringList *columns, std::function<void()> apply,
                      QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    // OK: the selected field becomes a column (add) or its column goes (delete).
    void applySelected();

private:
    Mode m_mode;
    QStringList *m_columns;
    std::function<void()> m_apply;
    QListWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace dv
