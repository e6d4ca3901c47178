#include "gui/filters/RangeCalendar.h"

#include "core/common/Clock.h"
#include "gui/common/MonthCalendar.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

// Colours the marked run like a selection and nothing else.
class RangeCalendar::Painter : public CalendarCellPainter {
public:
    explicit Painter(const RangeCalendar &owner) : m_owner(owner) {}
    void drawCell(MonthCalendar &calendar, CalendarCell &cell) override
    {
        const DateSpan &span = m_owner.m_span;
        const bool marked = cell.inMonth && cell.date >= span.start && cell.date <= span.end;
        if (marked) {
            cell.fill = calendar.palette().color(QPalette::Highlight);
            cell.text = calendar.palette().color(QPalette::HighlightedText);
        } else if (cell.selected) {
            cell.selected = false;
            cell.fill = calendar.palette().color(QPalette::Button);
            cell.text = calendar.cellTextColor();
        }
    }

private:
    const RangeCalendar &m_owner;
};

RangeCalendar::RangeCalendar(QWidget *parent) : QWidget(parent), m_painter(new Painter(*this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto *paging = new QHBoxLayout;
    m_prev = new QToolButton(this);
    m_prev->setObjectName(QStringLiteral("btPriorMonths"));
    m_prev->setArrowType(Qt::LeftArrow);
    m_prev->setToolTip(QStringLiteral("Earlier months"));
    m_prev->setFocusPolicy(Qt::NoFocus);
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("btNextMonths"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setToolTip(QStringLiteral("Later months"));
    m_next->setFocusPolicy(Qt::NoFocus);
    paging->addWidget(m_prev);
    paging->addStretch();
    paging->addWidget(m_next);
    outer->addLayout(paging);
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    for (int i = 0; i < 6; ++i) {
        auto *m = new MonthCalendar(this);
        m->setObjectName(QStringLiteral("calMonth%1").arg(i + 1));
        m->setCellPainter(m_painter);
        m->setFocusPolicy(Qt::NoFocus);
        m->setMarkToday(true);
        m->setMinimumSize(170, 130);
        m->installEventFilter(this);
        m_months[size_t(i)] = m;
        grid->addWidget(m, i / 3, i % 3);
    }
    outer->addLayout(grid, 1);
    useWidgetFont();
    connect(m_prev, &QToolButton::clicked, this, [this] { showMonthsFrom(m_first.addMonths(-1)); });
    connect(m_next, &QToolButton::clicked, this, [this] { showMonthsFrom(m_first.addMonths(1)); });
    showMonthsFrom(Clock::today());
}

RangeCalendar::~RangeCalendar()
{
    for (MonthCalendar *m : m_months)
        m->setCellPainter(nullptr);
    delete m_painter;
}

void RangeCalendar::showMonthsFrom(const QDate &month)
{
    if (!month.isValid())
        return;
    m_first = QDate(month.year(), month.month(), 1);
    for (int i = 0; i < 6; ++i)
        m_months[size_t(i)]->setDate(m_first.addMonths(i));
    setToolTip(hintText());
    repaintMonths();
}

QString RangeCalendar::hintText() const
{
    const QLocale locale;
    const QDate last = m_first.addMonths(5);
    return QStringLiteral("%1 to %2. Drag over the days, or click the first day and Shift+click the last, to choose "
                          "the start and end dates. Arrow keys move the start date, Shift+arrow keys the end date; "
                          "Page Up and Page Down show earlier and later months.")
        .arg(locale.monthName(m_first.month()) + QLatin1Char(' ') + QString::number(m_first.year()),
             locale.monthName(last.month()) + QLatin1Char(' ') + QString::number(last.year()));
}

void RangeCalendar::useWidgetFont()
{
    // The months are written in the font of the window they are in, like
    // every other text of it; the month names in bold.
    QFont bold = font();
    bold.setBold(true);
    for (MonthCalendar *m : m_months) {
        m->setCellFont(font());
        m->setSelectedFont(font());
        m->setMonthFont(bold);
        m->setYearFont(bold);
    }
}

void RangeCalendar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        useWidgetFont();
}

void RangeCalendar::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    for (MonthCalendar *m : m_months)
        m->setFirstDayOfWeek(day);
}

void RangeCalendar::bringIntoView(const QDate &date)
{
    if (!date.isValid())
        return;
    const QDate last = m_first.addMonths(6);
    if (date < m_first || date >= last)
        showMonthsFrom(date);
}

void RangeCalendar::setSelectionStart(const QDate &start)
{
    m_span.start = start;
    if (!m_span.end.isValid())
        m_span.end = start;
    bringIntoView(start);
    repaintMonths();
}

void RangeCalendar::setSelectionEnd(const QDate &end)
{
    m_span.end = end;
    if (!m_span.start.isValid())
        m_span.start = end;
    repaintMonths();
}

void RangeCalendar::setSelection(const DateSpan &span)
{
    m_span = span;
    bringIntoView(span.start);
    repaintMonths();
}

void RangeCalendar::repaintMonths()
{
    for (MonthCalendar *m : m_months)
        m->update();
}

QDate RangeCalendar::dateAt(const QPoint &globalPos) const
{
    for (MonthCalendar *m : m_months) {
        const QPoint local = m->mapFromGlobal(globalPos);
        if (!m->rect().contains(local))
            continue;
        const int pos = m->cellAt(local);
        if (pos > 0 && m->isInMonth(pos))
            return m->dateOfCell(pos);
    }
    return QDate();
}

bool RangeCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (!qobject_cast<MonthCalendar *>(watched))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return true;
        setFocus(Qt::MouseFocusReason);
        const QDate d = dateAt(e->globalPosition().toPoint());
        if (d.isValid()) {
            if (e->modifiers() & Qt::ShiftModifier && m_span.start.isValid()) {
                m_anchor = m_span.start;
            } else {
                m_anchor = d;
            }
            m_span = adjustDateSpan({std::min(m_anchor, d), std::max(m_anchor, d)});
            m_dragging = true;
            repaintMonths();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragging) {
            const QDate d = dateAt(e->globalPosition().toPoint());
            if (d.isValid()) {
                m_span = {std::min(m_anchor, d), std::max(m_anchor, d)};
                repaintMonths();
            }
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            Q_EMIT selectionMade();
        }
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void RangeCalendar::keyPressEvent(QKeyEvent *event)
{
    int days = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        days = -1;
        break;
    case Qt::Key_Right:
        days = 1;
        break;
    case Qt::Key_Up:
        days = -7;
        break;
    case Qt::Key_Down:
        days = 7;
        break;
    case Qt::Key_PageUp:
        showMonthsFrom(m_first.addMonths(-1));
        return;
    case Qt::Key_PageDown:
        showMonthsFrom(m_first.addMonths(1));
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (!m_span.start.isValid())
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        m_span = adjustDateSpan({m_span.start, m_span.end.addDays(days)});
        bringIntoView(m_span.end);
    } else {
        const QDate d = m_span.start.addDays(days);
        m_span = {d, d};
        bringIntoView(d);
    }
    repaintMonths();
}

void RangeCalendar::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!event->isAutoRepeat())
            Q_EMIT selectionMade();
        return;
    default:
        QWidget::keyReleaseEvent(event);
    }
}

} // namespace dv
