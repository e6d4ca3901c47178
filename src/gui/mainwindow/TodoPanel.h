#pragma once

#include "gui/mainwindow/GridToolPanel.h"

namespace dv {

// The main window's lower section: the to-do title, the to-do grid and the
// vertical toolbar of to-do commands.
class TodoPanel : public GridToolPanel {
    Q_OBJECT
public:
    explicit TodoPanel(QWidget *parent = nullptr);

    TitleLabel *title() const { return m_title; }

private:
    TitleLabel *m_title = nullptr;
};

} // namespace dv
