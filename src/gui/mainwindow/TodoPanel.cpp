#include "gui/mainwindow/TodoPanel.h"

#include "gui/common/TitleLabel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/MainIcons.h"
#include "gui/mainwindow/RecordGridModel.h"
#include "gui/mainwindow/RecordGridView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

TodoPanel::TodoPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    m_title = new TitleLabel(QStringLiteral("To-do Tasks"), this);
    m_title->setObjectName(QStringLiteral("EsLabel1"));
    m_title->setFont(panelTitleFont());
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_model = new RecordGridModel(RecordGridModel::RowStyle::Todo, this);
    m_grid = new RecordGridView(this);
    m_grid->setObjectName(QStringLiteral("dbGridTodo"));
    m_grid->setGridModel(m_model);
    m_grid->setTitleButtons(true);
    m_grid->verticalHeader()->setFixedWidth(12); // the indicator column

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar3"));
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setIconSize(QSize(20, 20));
    const struct {
        const char *name, *icon, *hint;
    } buttons[] = {
        {"tbAdd2", "add", "Shift Insert - Add new to-do"},
        {"tbEdit2", "edit", "Shift Enter - Edit to-do"},
        {"tbDel2", "delete", "Shift Delete - delete this to-do"},
        {"ToolButton11", "print", "Print to-do's"},
        {"tbDone2", "done", "Mark to-do as completed"},
    };
    for (const auto &b : buttons) {
        auto *button = new QToolButton(m_toolBar);
        button->setObjectName(QLatin1String(b.name));
        button->setIcon(MainIcons::icon(QLatin1String(b.icon)));
        button->setToolTip(tr(b.hint));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        m_toolBar->addWidget(button);
    }

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_grid, 1);
    body->addWidget(m_toolBar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addLayout(body, 1);
}

QToolButton *TodoPanel::button(const QString &name) const { return m_toolBar->findChild<QToolButton *>(name); }

} // namespace dv
