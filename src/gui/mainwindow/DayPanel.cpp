#include "gui/mainwindow/DayPanel.h"

#include "gui/common/TitleLabel.h"
#include "gui/mainwindow/MainIcons.h"
#include "gui/mainwindow/RecordGridModel.h"
#include "gui/mainwindow/RecordGridView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

QFont panelTitleFont()
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(21);
    f.setBold(false);
    return f;
}

DayPanel::DayPanel(QWidget *parent)
    : QWidget(parent)
{
    m_lblDate = new TitleLabel(QStringLiteral("Tasks for "), this);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    m_lblWho = new TitleLabel(QString(), this);
    m_lblWho->setObjectName(QStringLiteral("lblWho"));
    for (TitleLabel *l : {m_lblDate, m_lblWho}) {
        l->setFont(panelTitleFont());
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->installEventFilter(this);
    }
    m_sbHoliday = new QToolButton(this);
    m_sbHoliday->setObjectName(QStringLiteral("sbHoliday"));
    m_sbHoliday->setAutoRaise(true);
    m_sbHoliday->setIcon(MainIcons::icon(QStringLiteral("holiday")));
    m_sbHoliday->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sbHoliday->setToolTip(tr("Click to view. The digit signifies the number of holidays on this date"));
    m_sbHoliday->hide();

    m_model = new RecordGridModel(RecordGridModel::RowStyle::Day, this);
    m_grid = new RecordGridView(this);
    m_grid->setObjectName(QStringLiteral("dbGridDay"));
    m_grid->setGridModel(m_model);
    m_grid->verticalHeader()->hide(); // no indicator column
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setFrameShape(QFrame::NoFrame);

    m_memWhat = new QTextBrowser(this);
    m_memWhat->setObjectName(QStringLiteral("memWhat"));
    m_memWhat->setReadOnly(true);
    m_memWhat->setOpenExternalLinks(true);
    m_memWhat->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    m_memWhat->viewport()->installEventFilter(this);
    m_memWhat->setAutoFillBackground(true);

    m_splitDay = new QSplitter(Qt::Vertical, this);
    m_splitDay->setObjectName(QStringLiteral("splitDay"));
    m_splitDay->setHandleWidth(4);
    m_splitDay->setChildrenCollapsible(false);
    m_splitDay->addWidget(m_grid);
    m_splitDay->addWidget(m_memWhat);
    m_splitDay->setStretchFactor(0, 1);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar2"));
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setIconSize(QSize(20, 20));
    addButton(QStringLiteral("tbAdd1"), QStringLiteral("add"), tr("Insert key - Add new task"));
    addButton(QStringLiteral("tbEdit1"), QStringLiteral("edit"), tr("Enter key - Edit existing task"));
    addButton(QStringLiteral("tbDel1"), QStringLiteral("delete"), tr("Del Key - Delete task"));
    addButton(QStringLiteral("ToolButton9"), QStringLiteral("print"), tr("Print task report"));
    addButton(QStringLiteral("tbDone1"), QStringLiteral("done"), tr("Mark as completed"));
    addButton(QStringLiteral("tbAlarm1"), QStringLiteral("alarm"), tr("Toggle alarm (on/off)"));

    auto *whoRow = new QHBoxLayout;
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(2);
    whoRow->addWidget(m_sbHoliday);
    whoRow->addWidget(m_lblWho, 1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_splitDay, 1);
    body->addWidget(m_toolBar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_lblDate);
    layout->addLayout(whoRow);
    layout->addLayout(body, 1);
}

QToolButton *DayPanel::addButton(const QString &name, const QString &icon, const QString &hint)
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

QToolButton *DayPanel::button(const QString &name) const { return m_toolBar->findChild<QToolButton *>(name); }

void DayPanel::setTitles(const QString &dateLine, const QString &userLine, int holidays, bool shadows)
{
    ApplyTitleShadow(m_lblDate, shadows);
    ApplyTitleShadow(m_lblWho, shadows);
    m_lblDate->setText(dateLine);
    m_lblWho->setText(userLine);
    if (holidays > 0) {
        m_lblWho->setTextColor(Qt::red);
        m_sbHoliday->setText(QString::number(holidays));
    }
    m_sbHoliday->setVisible(holidays > 0);
}

void DayPanel::showNotes(const QString &html, bool done)
{
    QPalette pal = m_memWhat->palette();
    pal.setColor(QPalette::Base, palette().color(done ? QPalette::Button : QPalette::Base));
    m_memWhat->setPalette(pal);
    if (Qt::mightBeRichText(html))
        m_memWhat->setHtml(html);
    else
        m_memWhat->setPlainText(html);
}

bool DayPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_lblDate || watched == m_lblWho)
            Q_EMIT titleDoubleClicked();
        else if (watched == m_memWhat->viewport())
            Q_EMIT notesDoubleClicked();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dv
