#include "gui/mainwindow/GridToolPanel.h"

#include "gui/common/ButtonIcons.h"
#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"
#include "gui/mainwindow/PanelFonts.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace {

// A vertical toolbar that always lays out every button: it never hides
// buttons behind an extension chevron (which does nothing outside a main
// window's toolbar area).
class PanelToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// Holds the toolbar; when the panel is shorter than the buttons, they scroll
// rather than disappear. As wide as the toolbar, plus the scroll bar while
// one is needed.
class ToolBarScroll : public QScrollArea {
public:
    ToolBarScroll(QToolBar *bar, QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(bar->objectName() + QLatin1String("Scroll"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setWidget(bar);
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override
    {
        const QSize bar = widget()->sizeHint();
        const int scroll = verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->sizeHint().width() : 0;
        return {bar.width() + scroll, bar.height()};
    }
    QSize minimumSizeHint() const override { return {sizeHint().width(), 0}; }
};

} // namespace

GridToolPanel::GridToolPanel(QWidget *parent) : QWidget(parent) {}

TitleLabel *GridToolPanel::addTitle(const QString &name, const QString &text)
{
    auto *title = new TitleLabel(text, this);
    title->setObjectName(name);
    title->setTextFormat(Qt::PlainText); // holiday names and the like, never markup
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
    m_toolBar = new PanelToolBar(this);
    m_toolBar->setMovable(false);
    m_toolBar->setObjectName(name);
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setIconSize(QSize(20, 20));
}

QToolButton *GridToolPanel::addButton(Tool tool, const QString &name, const QString &icon, const QString &hint)
{
    auto *b = new QToolButton(m_toolBar);
    b->setObjectName(name);
    b->setIcon(ButtonIcons::icon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // Reached by Tab after the grid (Space presses it); a click leaves the
    // focus on the grid, whose row the button acts on.
    b->setFocusPolicy(Qt::TabFocus);
    m_toolBar->addWidget(b);
    m_buttons[size_t(tool)] = b;
    return b;
}

int GridToolPanel::heightShowingAllButtons() const
{
    const QMargins m = layout()->contentsMargins();
    return m.top() + m.bottom() + m_title->sizeHint().height() + (m_titleRow ? m_titleRow->sizeHint().height() : 0) +
           m_toolBar->sizeHint().height();
}

void GridToolPanel::layOut(QWidget *title, QLayout *titleRow, QWidget *body)
{
    m_title = title;
    m_titleRow = titleRow;
    auto *bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    bodyRow->addWidget(body, 1);
    bodyRow->addWidget(new ToolBarScroll(m_toolBar, this));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    if (titleRow)
        layout->addLayout(titleRow);
    layout->addLayout(bodyRow, 1);
}

} // namespace dv
