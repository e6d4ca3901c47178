#include "gui/mainwindow/GridToolPanel.h"

#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"
#include "gui/mainwindow/MainIcons.h"
#include "gui/mainwindow/PanelFonts.h"

#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

GridToolPanel::GridToolPanel(QWidget *parent) : QWidget(parent) {}

TitleLabel *GridToolPanel::addTitle(const QString &name, const QString &text)
{
    auto *title = new TitleLabel(text, this);
    title->setObjectName(name);
    title->setFont(panelTitleFont());
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return title;
}

void GridToolPanel::createGrid(RecordGridModel::RowStyle style, const QString &name)
{
    m_model = new RecordGridModel(style, this);
    m_grid = new RecordGridView(this);
    m_grid->setObjectName(name);
    m_grid->setGridModel(m_model);
}

void GridToolPanel::createToolBar(const QString &name)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(name);
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setIconSize(QSize(20, 20));
}

QToolButton *GridToolPanel::addButton(const QString &name, const QString &icon, const QString &hint)
{
    auto *b = new QToolButton(m_toolBar);
    b->setObjectName(name);
    b->setIcon(MainIcons::icon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    m_toolBar->addWidget(b);
    return b;
}

QToolButton *GridToolPanel::button(const QString &name) const { return m_toolBar->findChild<QToolButton *>(name); }

void GridToolPanel::layOut(QWidget *title, QLayout *titleRow, QWidget *body)
{
    auto *bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    bodyRow->addWidget(body, 1);
    bodyRow->addWidget(m_toolBar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    if (titleRow)
        layout->addLayout(titleRow);
    layout->addLayout(bodyRow, 1);
}

} // namespace dv
