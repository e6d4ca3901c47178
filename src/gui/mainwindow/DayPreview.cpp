#include "gui/mainwindow/DayPreview.h"

#include "core/common/DateHelpers.h"
#include "gui/common/MonthCalendar.h"
#include "gui/mainwindow/PanelFonts.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>

namespace dv {

namespace {
// Lines hold "time<tab>subject": draw them with tab stops, as a list box
// with tab stops would.
class TabbedLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
        to.setTabStopDistance(opt.fontMetrics.averageCharWidth() * 10);
        to.setWrapMode(QTextOption::NoWrap);
        painter->save();
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(opt.rect.adjusted(3, 0, -2, 0)), text, to);
        painter->restore();
    }
};
} // namespace

DayPreview::DayPreview(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlPop"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("lblPopDate"));
    m_when = new QLabel(this);
    m_when->setObjectName(QStringLiteral("lblPopWhen"));
    for (QLabel *l : {m_date, m_when}) {
        l->setTextFormat(Qt::PlainText);
        l->setFont(previewHeaderFont());
        l->setAlignment(Qt::AlignCenter);
    }
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbPopup"));
    m_list->setItemDelegate(new TabbedLineDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_date);
    layout->addWidget(m_when);
    layout->addWidget(m_list, 1);
    hide();
}

void DayPreview::calendarMouseMove(MonthCalendar *calendar, const QPoint &point, bool enabled)
{
    if (!enabled)
        return;
    m_calendar = calendar;
    const int cell = calendar->cellAt(point);
    if (std::abs(point.x() - m_last.x()) > 6 || std::abs(point.y() - m_last.y()) > 6)
        hide();
    m_last = point;
    if (cell == m_lastCell)
        return;
    m_lastCell = cell;
    if (isVisible()) {
        m_countdown = 2;
    } else {
        m_countdown = 10;
        hide();
    }
}

void DayPreview::cancel()
{
    hide();
    m_lastCell = -1;
    m_countdown = 0;
    m_last = QPoint(-1000, -1000);
}

bool DayPreview::tick(bool enabled)
{
    --m_countdown;
    if (!enabled || m_countdown != 0)
        return false;
    if (m_lastCell > 0 && m_calendar)
        fill(m_calendar->dateOfCell(m_lastCell));
    return true;
}

void DayPreview::fill(const QDate &date)
{
    if (QWidget *area = parentWidget())
        setGeometry(0, 0, std::max(0, area->width() - 6), std::max(0, area->height() - 4));
    m_list->clear();
    m_date->setText(QLocale().toString(date, QLocale::LongFormat));
    m_when->setText(relativeDateText(date));
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    const QStringList holidays = holidayLines ? holidayLines(date) : QStringList();
    if (!holidays.isEmpty()) {
        if (holidayBackground)
            pal.setColor(QPalette::Base, holidayBackground());
        if (holidayText)
            pal.setColor(QPalette::Text, holidayText());
        m_list->addItems(holidays);
    }
    m_list->setPalette(pal);
    if (taskLines)
        m_list->addItems(taskLines(date));
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setSizeHint(QSize(0, std::max(13, m_list->fontMetrics().height() + 1)));
    if (m_list->count() > 1) {
        show();
        raise();
    }
}

bool DayPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove)
        hide(); // lbPopupMouseMove
    return QFrame::eventFilter(watched, event);
}

} // namespace dv
