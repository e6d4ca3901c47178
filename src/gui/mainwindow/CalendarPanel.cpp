#include "gui/mainwindow/CalendarPanel.h"

#include "core/calendar/CalendarLayout.h"
#include "gui/common/Contrast.h"
#include "gui/common/MonthCalendar.h"
#include "gui/common/MonthNavigator.h"

#include <QMenu>
#include <QSignalBlocker>

namespace dv {

namespace {
// Restores a flag when the handler that set it leaves, also on exceptions
// thrown by the store while the day panel follows a date.
class FlagSetter {
public:
    explicit FlagSetter(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagSetter() { m_flag = false; }
    FlagSetter(const FlagSetter &) = delete;
    FlagSetter &operator=(const FlagSetter &) = delete;

private:
    bool &m_flag;
};
} // namespace

CalendarPanel::CalendarPanel(QWidget *parent) : QWidget(parent)
{
    for (int i = 0; i < 4; ++i) {
        auto *cal = new MonthCalendar(this);
        cal->setObjectName(QStringLiteral("cal%1").arg(i + 1));
        cal->setContextMenuPolicy(Qt::CustomContextMenu);
        m_cals[size_t(i)] = cal;
        connect(cal, &MonthCalendar::clicked, this, [this, cal] { makeCurrent(cal); });
        connect(cal, &MonthCalendar::dateChanged, this, &CalendarPanel::followCurrentDate);
        connect(cal, &MonthCalendar::monthChanged, this, &CalendarPanel::alignOnMonthChange);
        connect(cal, &MonthCalendar::yearChanged, this, &CalendarPanel::alignOnYearChange);
        connect(cal, &MonthCalendar::cellDoubleClicked, this,
                [this, cal](int day, int pos, bool inMonth) { Q_EMIT cellDoubleClicked(cal, day, pos, inMonth); });
        connect(cal, &MonthCalendar::mouseMoved, this, [this, cal](const QPoint &p) { Q_EMIT mouseMovedOver(cal, p); });
        connect(cal, &MonthCalendar::dragOver, this, [this, cal](QObject *source, const QPoint &p, bool *accept) {
            Q_EMIT dragOverCalendar(cal, source, p, accept);
        });
        connect(cal, &MonthCalendar::dropped, this,
                [this, cal](QObject *source, const QPoint &p) { Q_EMIT droppedOnCalendar(cal, source, p); });
        connect(cal, &QWidget::customContextMenuRequested, this, [this, cal](const QPoint &p) {
            if (m_popup)
                m_popup->popup(cal->mapToGlobal(p));
        });
    }
    m_nav = new MonthNavigator(this);
    m_nav->setObjectName(QStringLiteral("nav"));
    connect(m_nav, &MonthNavigator::changed, this, &CalendarPanel::followNavigator);
}

CalendarPanel::~CalendarPanel() = default;

int CalendarPanel::indexOf(const QObject *calendar) const
{
    for (int i = 0; i < 4; ++i) {
        if (m_cals[size_t(i)] == calendar)
            return i;
    }
    return -1;
}

QDate CalendarPanel::currentDate() const { return m_current ? m_current->date() : QDate(); }

QColor CalendarPanel::selectedDayFill() const
{
    // The selection colour, dark enough to stand out from the plain days.
    return withContrast(palette().color(QPalette::Highlight), palette().color(QPalette::Button), 3.0);
}

void CalendarPanel::markSelected(MonthCalendar *calendar, bool current)
{
    calendar->setSelectedBackground(current ? selectedDayFill() : palette().color(QPalette::Button));
    calendar->setSelectedFrame(current);
}

void CalendarPanel::highlight(MonthCalendar *calendar, bool current)
{
    markSelected(calendar, current);
    calendar->setOuterBevel(current ? MonthCalendar::Bevel::Raised : MonthCalendar::Bevel::Lowered);
    calendar->setBevelWidth(2);
}

void CalendarPanel::start(const QDate &day)
{
    m_monthGuard = false;
    m_dateGuard = false;
    m_nav->setDate(day);
    MonthCalendar *second = m_cals[1]; // "cal2", where today goes
    second->setDate(day);              // no current calendar yet: the events do nothing
    for (MonthCalendar *cal : m_cals)
        highlight(cal, cal == second);
    m_current = second;
    m_previous = m_current;
    updateAppropriateMonth();
    Q_EMIT currentDateChanged(currentDate());
}

// --- event handlers -------------------------------------------------------

void CalendarPanel::makeCurrent(MonthCalendar *calendar)
{
    m_previous = m_current;
    m_current = calendar;
    for (MonthCalendar *cal : m_cals) {
        if (cal != calendar) {
            markSelected(cal, false);
            cal->setOuterBevel(MonthCalendar::Bevel::Lowered);
            cal->setBevelWidth(2);
        }
    }
    markSelected(calendar, true);
    if (calendar != m_previous) {
        calendar->setOuterBevel(MonthCalendar::Bevel::Raised);
        calendar->setBevelWidth(2);
        followCurrentDate();
    }
    Q_EMIT calendarClicked(calendar);
}

void CalendarPanel::followCurrentDate()
{
    if (m_dateGuard)
        return;
    FlagSetter guard(m_dateGuard);
    if (m_current) {
        m_previous = m_current;
        Q_EMIT currentDateChanged(m_current->date());
        setNavigatorDate();
    }
}

void CalendarPanel::alignOnMonthChange()
{
    if (!m_current || m_monthGuard)
        return;
    FlagSetter guard(m_monthGuard);
    updateAppropriateMonth();
    setNavigatorDate();
}

void CalendarPanel::alignOnYearChange()
{
    if (!m_current || m_monthGuard)
        return;
    updateAppropriateMonth();
    setNavigatorDate();
}

void CalendarPanel::followNavigator()
{
    if (m_inNavChange)
        return;
    FlagSetter inNav(m_inNavChange);
    FlagSetter month(m_monthGuard);
    if (m_current) {
        m_current->setDate(m_nav->date());
        updateAppropriateMonth();
    }
}

void CalendarPanel::setNavigatorDate()
{
    if (!m_current)
        return;
    const QSignalBlocker detached(m_nav);
    m_nav->setDate(m_current->date());
}

void CalendarPanel::updateAppropriateMonth()
{
    if (m_aligning || !m_current)
        return;
    FlagSetter aligning(m_aligning);
    m_drawing = false;
    m_dateGuard = true;
    // Each step starts from the neighbour's date as already reduced, so a
    // reduction carries on: 31 March gives 28/29 February, 30 April, 30 May.
    MonthCalendar *c1 = m_cals[0], *c2 = m_cals[1], *c3 = m_cals[2], *c4 = m_cals[3];
    switch (indexOf(m_current)) {
    case 0:
        c2->setDate(c1->date().addMonths(1));
        c3->setDate(c2->date().addMonths(1));
        c4->setDate(c3->date().addMonths(1));
        break;
    case 1:
        c1->setDate(c2->date().addMonths(-1));
        c3->setDate(c2->date().addMonths(1));
        c4->setDate(c3->date().addMonths(1));
        break;
    case 2:
        c2->setDate(c3->date().addMonths(-1));
        c1->setDate(c2->date().addMonths(-1));
        c4->setDate(c3->date().addMonths(1));
        break;
    case 3:
        c3->setDate(c4->date().addMonths(-1));
        c2->setDate(c3->date().addMonths(-1));
        c1->setDate(c2->date().addMonths(-1));
        break;
    default:
        break;
    }
    m_dateGuard = false;
    m_drawing = true;
    colorAllCalendars(true);
}

// --- commands -------------------------------------------------------------

void CalendarPanel::today(const QDate &day)
{
    MonthCalendar *second = m_cals[1]; // "cal2", where today goes
    m_previous = m_current;
    for (MonthCalendar *cal : m_cals)
        highlight(cal, cal == second);
    m_current = second;
    const bool sameDay = second->date() == day;
    second->setDate(day);
    if (sameDay)
        followCurrentDate(); // the day panel follows the second calendar even though its date stayed
    FlagSetter month(m_monthGuard);
    m_dateGuard = true;
    updateAppropriateMonth();
    m_dateGuard = false;
}

void CalendarPanel::nextMonth()
{
    if (m_current)
        m_current->nextMonth();
}

void CalendarPanel::priorMonth()
{
    if (m_current)
        m_current->prevMonth();
}

void CalendarPanel::nextYear()
{
    if (!m_current)
        return;
    m_current->nextYear();
    m_dateGuard = true;
    updateAppropriateMonth();
    m_dateGuard = false;
}

void CalendarPanel::priorYear()
{
    if (!m_current)
        return;
    m_current->prevYear();
    m_dateGuard = true;
    updateAppropriateMonth();
    m_dateGuard = false;
}

void CalendarPanel::moveDays(int days)
{
    if (m_current)
        m_current->moveDays(days);
}

void CalendarPanel::setCurrentDate(const QDate &date)
{
    if (m_current)
        m_current->setDate(date);
}

// --- painting and layout --------------------------------------------------

void CalendarPanel::colorAllCalendars(bool all)
{
    for (MonthCalendar *cal : m_cals) {
        if (all || cal == m_current)
            cal->update();
    }
}

void CalendarPanel::repaintCalendar(MonthCalendar *calendar)
{
    if (calendar)
        calendar->update();
}

void CalendarPanel::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    for (MonthCalendar *cal : m_cals)
        cal->setFirstDayOfWeek(day);
}

void CalendarPanel::setCellPainter(CalendarCellPainter *painter)
{
    for (MonthCalendar *cal : m_cals)
        cal->setCellPainter(painter);
}

void CalendarPanel::applyCalendarFont(const QFont &font)
{
    for (MonthCalendar *cal : m_cals) {
        QFont f = font;
        f.setPointSize(cal->cellFont().pointSize());
        cal->setCellFont(f);
        cal->setSelectedFont(f);
        cal->setMonthFont(f);
        cal->setYearFont(f);
    }
    resizeCalendars();
}

void CalendarPanel::resizeCalendars()
{
    const std::optional<int> size = m_fontSize ? m_fontSize() : std::nullopt;
    const CalendarLayout l = computeCalendarLayout(width(), height(), m_nav->sizeHint().height(), size);
    for (int i = 0; i < 4; ++i)
        m_cals[size_t(i)]->setGeometry(l.calendars[size_t(i)]);
    m_nav->setGeometry(l.navigator);
    m_nav->setVisible(l.navigatorVisible);
    for (MonthCalendar *cal : m_cals) {
        cal->setShowWeekdayHeader(l.showWeekdayHeader);
        cal->setShowLabels(l.showLabels);
        cal->setCellBevel(l.loweredCellBevel ? MonthCalendar::Bevel::Lowered : MonthCalendar::Bevel::None);
        cal->setLabelStyle(l.raisedLabels ? MonthCalendar::TextStyle::Raised : MonthCalendar::TextStyle::Flat);
        if (l.fontSize > 0)
            cal->setAllFontSizes(l.fontSize);
    }
}

void CalendarPanel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Q_EMIT mouseLeft();
}

void CalendarPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resizeCalendars();
}

} // namespace dv
