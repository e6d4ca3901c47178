#pragma once

#include <QDate>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QMenu;

namespace dv {

class CalendarCellPainter;
class MonthCalendar;
class MonthNavigator;

// The four month calendars cal1..cal4 (reading order) and the month navigator
// nav. Keeps them on four consecutive months around the current calendar,
// whose selected date is the day the rest of the window shows. All navigation
// runs here; painting is the calendars' (and their cell painter's) business.
//
// The calendars announce every date, month and year change; the handlers
// below use two guards so that the panel's own re-dating of calendars does
// not re-enter them: the month guard (month and year events do nothing) and
// the date guard (date events do nothing).
class CalendarPanel : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPanel(QWidget *parent = nullptr);
    ~CalendarPanel() override;

    MonthCalendar *calendar(int index) const { return m_cals[size_t(index)]; } // 0..3
    int indexOf(const QObject *calendar) const;                                // -1 if none
    MonthCalendar *currentCalendar() const { return m_current; }
    MonthCalendar *previousCalendar() const { return m_previous; }
    MonthNavigator *navigator() const { return m_nav; }
    // The current calendar's date; invalid while there is no current calendar.
    QDate currentDate() const;

    // The first showing: the second calendar current on the given day, the others around it.
    void start(const QDate &day);

    // Navigation commands.
    void today(const QDate &day);
    void nextMonth();
    void priorMonth();
    void nextYear();
    void priorYear();
    void moveDays(int days);
    void setCurrentDate(const QDate &date);
    // A click on a calendar makes it current.
    void makeCurrent(MonthCalendar *calendar);

    // Re-dates the other calendars around the current one.
    void updateAppropriateMonth();

    // Repaint all four calendars, or only the current one.
    void colorAllCalendars(bool all);
    void repaintCalendar(MonthCalendar *calendar);

    // Cells are marked only while this is on (off while months are re-dated
    // and after the window began to close).
    bool drawingEnabled() const { return m_drawing; }
    void setDrawingEnabled(bool on) { m_drawing = on; }

    // The fill of the current calendar's selected day (the system's selection
    // colour, at least 3:1 against a plain day); the day is framed as well.
    QColor selectedDayFill() const;

    void setFirstDayOfWeek(Qt::DayOfWeek day);
    void setCellPainter(CalendarCellPainter *painter);
    void setPopupMenu(QMenu *menu) { m_popup = menu; } // not owned
    // The options' calendar font size (nullopt while there are no options).
    void setFontSizeSource(std::function<std::optional<int>()> source) { m_fontSize = std::move(source); }
    void applyCalendarFont(const QFont &font);

    // Lays the calendars out for the current size.
    void resizeCalendars();

Q_SIGNALS:
    // The current calendar's selected day changed (or another calendar became
    // current): the day panel follows it.
    void currentDateChanged(const QDate &date);
    void calendarClicked(MonthCalendar *calendar);
    void cellDoubleClicked(MonthCalendar *calendar, int day, int position, bool inMonth);
    void mouseMovedOver(MonthCalendar *calendar, const QPoint &point);
    void mouseLeft(); // the mouse left the calendars
    void dragOverCalendar(MonthCalendar *calendar, QObject *source, const QPoint &point, bool *accept);
    void droppedOnCalendar(MonthCalendar *calendar, QObject *source, const QPoint &point);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void followCurrentDate();
    void alignOnMonthChange();
    void alignOnYearChange();
    void followNavigator();
    void setNavigatorDate();
    void highlight(MonthCalendar *calendar, bool current);
    void markSelected(MonthCalendar *calendar, bool current);

    std::array<MonthCalendar *, 4> m_cals{};
    MonthNavigator *m_nav = nullptr;
    MonthCalendar *m_current = nullptr;
    MonthCalendar *m_previous = nullptr;
    QMenu *m_popup = nullptr;
    std::function<std::optional<int>()> m_fontSize;
    bool m_monthGuard = false;
    bool m_dateGuard = false;
    bool m_aligning = false;
    bool m_inNavChange = false;
    bool m_drawing = false;
};

} // namespace dv
