#pragma once

#include <QCalendarWidget>
#include <QHash>
#include <functional>

namespace dv {

// The date picker's month calendar: each day drawn as a small raised button
// (pressed when selected), holidays in bold blue, days of the neighbouring
// months greyed.
class PickCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    // The name of the holiday on a date for the current user, or empty.
    using HolidayLookup = std::function<QString(const QDate &)>;

    explicit PickCalendar(QWidget *parent = nullptr);

    void setHolidayLookup(HolidayLookup lookup);
    // The lookup every calendar made from now on starts with; the program
    // sets it to the current user's holidays in the shared holiday table.
    static void setDefaultHolidayLookup(HolidayLookup lookup);
    static HolidayLookup defaultHolidayLookup();
    QString holidayName(const QDate &date) const;

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    HolidayLookup m_lookup;
    // The shown page's holidays, looked up once per page rather than per
    // repaint of every cell.
    mutable QHash<QDate, QString> m_cache;
};

} // namespace dv
