#pragma once

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QPushButton;
class QWidget;

namespace dv {

class DayMarkPainter;
class MonthCalendar;
class Table;

// The year at a glance: the twelve months of one year as small calendars in
// four columns and three rows, coloured like the main window's calendars.
// Every date picked here (a click, a key, a double click, which also closes
// the view) becomes the main window's selected date at once.
class YearView : public QDialog {
    Q_OBJECT
public:
    struct Context {
        Table *colorHandle = nullptr; // events on the date-and-time index, filtered as the main calendars
        Table *holidays = nullptr;    // the holiday table
        QDate date;                   // the main window's selected date
        std::function<void(const QDate &)> pickDate;
        // The filter dialog; afterwards the main window's views are read again.
        std::function<bool()> editFilter;
    };

    explicit YearView(Context context, QWidget *parent = nullptr);
    ~YearView() override;

    int shownYear() const { return m_year; }
    MonthCalendar *calendar(int month) const { return m_cals[size_t(month - 1)]; } // 1..12
    MonthCalendar *currentCalendar() const { return m_cals[size_t(m_current)]; }
    QDate selectedDate() const;

    void priorYear();
    void nextYear();
    void editFilter();
    // Recolours all twelve calendars.
    void repaintCalendars();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    bool handleKey(int key);
    void moveDays(int days);
    void pageUp();
    void pageDown();
    void shiftYear(int years);
    void makeCurrent(int index);
    void pick();
    void updateTitle();
    void updateFilterPicture();
    void layoutCalendars();

    Context m_context;
    std::unique_ptr<DayMarkPainter> m_painter;
    std::array<MonthCalendar *, 12> m_cals{};
    QWidget *m_bar = nullptr;
    QPushButton *m_prior = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_filter = nullptr;
    QPushButton *m_close = nullptr;
    int m_current = 0; // 0..11
    int m_year = 2000;
    bool m_painting = false;
};

} // namespace dv
