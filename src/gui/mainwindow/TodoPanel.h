#pragma once

#include <QWidget>

class QToolBar;
class QToolButton;

namespace dv {

class RecordGridModel;
class RecordGridView;
class TitleLabel;

// The main window's lower section: the to-do title, the to-do grid and the
// vertical toolbar of to-do commands.
class TodoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TodoPanel(QWidget *parent = nullptr);

    TitleLabel *title() const { return m_title; }
    RecordGridView *grid() const { return m_grid; }
    RecordGridModel *model() const { return m_model; }
    QToolBar *toolBar() const { return m_toolBar; }
    QToolButton *button(const QString &name) const;

private:
    TitleLabel *m_title = nullptr;
    RecordGridView *m_grid = nullptr;
    RecordGridModel *m_model = nullptr;
    QToolBar *m_toolBar = nullptr;
};

} // namespace dv
