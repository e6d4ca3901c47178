#pragma once

#include "gui/common/RecordGridModel.h"

#include <QWidget>
#include <array>

class QLayout;
class QToolBar;
class QToolButton;

namespace dv {

class RecordGridView;
class TitleLabel;

// What the day and to-do panels share: title lines over a record grid with
// the vertical toolbar of its commands at the right. The panel creates its
// widgets through these helpers in its own order, which is the tab order.
class GridToolPanel : public QWidget {
    Q_OBJECT
public:
    RecordGridView *grid() const { return m_grid; }
    RecordGridModel *model() const { return m_model; }
    QToolBar *toolBar() const { return m_toolBar; }
    // The buttons of the toolbar, by their command.
    enum class Tool { Add, Edit, Delete, Print, Done, Alarm, Count };
    // nullptr when the panel has no such button (the to-do panel has no alarm).
    QToolButton *button(Tool tool) const { return m_buttons[size_t(tool)]; }
    // The panel's height at which the toolbar shows every button unscrolled.
    int heightShowingAllButtons() const;

protected:
    explicit GridToolPanel(QWidget *parent);

    // A title line in the panels' title font.
    TitleLabel *addTitle(const QString &name, const QString &text);
    void createGrid(RecordGridModel::RowStyle style, const QString &name);
    void createToolBar(const QString &name);
    QToolButton *addButton(Tool tool, const QString &name, const QString &icon, const QString &hint);
    // The title, an optional second title row, and below them `body` (the
    // grid or what holds it) with the toolbar at its right.
    void layOut(QWidget *title, QLayout *titleRow, QWidget *body);

private:
    RecordGridView *m_grid = nullptr;
    RecordGridModel *m_model = nullptr;
    QToolBar *m_toolBar = nullptr;
    std::array<QToolButton *, size_t(Tool::Count)> m_buttons{};
    QWidget *m_title = nullptr;
    QLayout *m_titleRow = nullptr;
};

} // namespace dv
