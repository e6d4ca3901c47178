#pragma once

#include "gui/editing/PickCalendar.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace dv {

class SpinButtons;

// The date picker: a borderless month calendar with month and year
// spinners, the selected date relative to today (or a Holidays button on a
// holiday), Today, OK and Cancel.
class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit DatePickerDialog(QWidget *parent = nullptr);

    void setDate(const QDate &date);
    QDate date() const;
    PickCalendar *calendar() const { return m_calendar; }

    // Month spinner: up goes a month back, down a month forward. Year
    // spinner: up a year forward, down a year back.
    void monthUp();
    void monthDown();
    void yearUp();
    void yearDown();
    void goToday();

    // The holiday display for a date ("Show Holidays"); the holiday screens
    // install it. Without one, the button names the holiday in a message.
    static void setShowHolidaysHandler(std::function<void(const QDate &)> handler);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePanels();
    void showHolidays();

    PickCalendar *m_calendar;
    QLabel *m_month;
    QLabel *m_year;
    QLabel *m_when;
    QPushButton *m_holiday;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace dv
