#pragma once

#include "core/filters/DateRangePresets.h"

#include <QWidget>
#include <array>

class QToolButton;

namespace dv {

class MonthCalendar;

// Six consecutive months (two rows of three) on which the user marks a run
// of days: press on the first day and release on the last, Shift+click to
// move the end, or the arrow keys (Shift+arrows move the end only). The two
// arrow buttons (or Page Up and Page Down) page through the months; the
// months are written in the widget's font. selectionMade() follows every
// mouse or key release inside, so the owner can copy the run out.
class RangeCalendar : public QWidget {
    Q_OBJECT
public:
    explicit RangeCalendar(QWidget *parent = nullptr);
    ~RangeCalendar() override;

    DateSpan selection() const { return m_span; }
    // Moving one end keeps the other; the months shown follow the start
    // when it is out of view.
    void setSelectionStart(const QDate &start);
    void setSelectionEnd(const QDate &end);
    void setSelection(const DateSpan &span);

    QDate firstMonth() const { return m_first; }
    void showMonthsFrom(const QDate &month);

    void setFirstDayOfWeek(Qt::DayOfWeek day);
    // The hint: the months shown and how to choose the dates.
    QString hintText() const;
    MonthCalendar *month(int i) const { return m_months.at(size_t(i)); }

Q_SIGNALS:
    void selectionMade();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Painter;
    QDate dateAt(const QPoint &globalPos) const;
    void bringIntoView(const QDate &date);
    void repaintMonths();
    void useWidgetFont();

    std::array<MonthCalendar *, 6> m_months{};
    Painter *m_painter;
    QToolButton *m_prev;
    QToolButton *m_next;
    QDate m_first; // the first of the first month shown
    DateSpan m_span;
    QDate m_anchor; // where the mouse went down
    bool m_dragging = false;
};

} // namespace dv
