/*
 * Draws the date picker's month grid with holidays shown in bold blue, and looks holiday names up
 * through a replaceable function. A process-wide default lookup, held in a function-local static,
 * is copied into each calendar when it is constructed. setHolidayLookup replaces one calendar's
 * lookup, clears its cache and repaints. The cache is emptied whenever the shown page changes, so
 * paintCell's calls to holidayName reach the lookup at most once per date on each page.
 */
#include "gui/editing/PickCalendar.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace dv {

namespace {
PickCalendar::HolidayLookup &defaultLookup()
{
    // Built on first use. Changing it affects only calendars constructed afterwards, because the
    // constructor takes a copy.
    static PickCalendar::HolidayLookup lookup;
    return lookup;
}
} // namespace

void PickCalendar::setDefaultHolidayLookup(HolidayLookup lookup) { defaultLookup() = std::move(lookup); }

PickCalendar::HolidayLookup PickCalendar::defaultHolidayLookup() { return defaultLookup(); }

PickCalendar::PickCalendar(QWidget *parent) : QCalendarWidget(parent), m_lookup(defaultLookup())
{
    setNavigationBarVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setGridVisible(false);
    // Emptying the cache on every page change keeps it to one page's dates, so it does not grow as
    // the user browses months.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { m_cache.clear(); });
}

void PickCalendar::setHolidayLookup(HolidayLookup lookup)
{
    m_lookup = std::move(lookup);
    // The cached names came from the old lookup, so they are dropped before updateCells repaints
    // with the new one.
    m_cache.clear();
    updateCells();
}

QString PickCalendar::holidayName(const QDate &date) const
{
    // With no lookup set, every date counts as no holiday and nothing is cached.
    if (!m_lookup)
        return {};
    auto it = m_cache.constFind(date);
    if (it != m_cache.constEnd())
        return *it;
    const QString name = m_lookup(date);
    // Empty names are cached too, so an ordinary day is not looked up again on the next repaint.
    m_cache.insert(date, name);
    return name;
}

void PickCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const QPalette &pal = palette();
    painter->save();
    painter->setPen(pal.color(QPalette::Button));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));

    const bool holiday = !holidayName(date).isEmpty();
    QFont font = painter->font();
    font.setBold(holiday);
    painter->setFont(font);

    // Days of the neighbouring months fail this test and take the flat greyed branch below. Their
    // text colour is replaced by the disabled colour even when they are holidays, but the bold
    // font set above stays.
    const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
    QColor textColor = holiday ? QColor(Qt::blue) : pal.color(QPalette::WindowText);
    if (!inMonth) {
        painter->fillRect(rect, pal.color(QPalette::Button));
        painter->setPen(pal.color(QPalette::Disabled, QPalette::WindowText));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        textColor = pal.color(QPalette::Disabled, QPalette::WindowText);
    } else {
        QStyleOptionButton button;
        button.rect = rect.adjusted(1, 1, -1, -1);
        button.palette = pal;
        // Only the selected date is drawn sunken; every other day of the month is drawn raised.
        button.state = QStyle::State_Enabled | (date == selectedDate() ? QStyle::State_Sunken : QStyle::State_Raised);
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, painter, this);
    }
    painter->setPen(textColor);
    // The day number is drawn last, over the bevel or the grey fill.
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QString::number(date.day()));
    painter->restore();
}

} // namespace dv
