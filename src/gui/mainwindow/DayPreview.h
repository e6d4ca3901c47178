#pragma once

#include <QDate>
#include <QFrame>
#include <QPointer>
#include <functional>

class QLabel;
class QListWidget;

namespace dv {

class MonthCalendar;

// The day preview pnlPop: when the mouse comes to rest on a calendar day,
// a panel over the day panel lists that day's holidays, pending tasks and
// completed tasks. Driven by the calendars' mouse moves and a 120 ms tick:
// shown after about ten ticks of rest on a new day, after two while it is
// already shown; a jump of more than 6 pixels hides it.
class DayPreview : public QFrame {
    Q_OBJECT
public:
    explicit DayPreview(QWidget *parent);

    // What to list for a date: holiday lines (with their colours) and task lines.
    std::function<QStringList(const QDate &)> holidayLines;
    std::function<QStringList(const QDate &)> taskLines;
    std::function<QColor()> holidayBackground;
    std::function<QColor()> holidayText;

    // cal2MouseMove; enabled is the preview option.
    void calendarMouseMove(MonthCalendar *calendar, const QPoint &point, bool enabled);
    // tmPopupTimer: one tick of the countdown. Returns true when the panel
    // was built on this tick.
    bool tick(bool enabled);
    void hidePanel() { hide(); }
    // Hides the panel and forgets the day the mouse rested on, so no pending
    // tick shows it again: the mouse left the calendars, or tasks changed
    // (the panel could list a deleted task).
    void cancel();

    int countdown() const { return m_countdown; }
    int lastCell() const { return m_lastCell; }
    QListWidget *list() const { return m_list; }
    QLabel *dateLabel() const { return m_date; }
    QLabel *whenLabel() const { return m_when; }

    // Builds the panel for a date now (the tick's work).
    void fill(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<MonthCalendar> m_calendar;
    int m_lastCell = -1;
    QPoint m_last{-1000, -1000};
    int m_countdown = 0;
    QLabel *m_date = nullptr;
    QLabel *m_when = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace dv
