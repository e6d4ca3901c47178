#pragma once

#include <QDate>
#include <QWidget>

class QLabel;
class QToolButton;

namespace dv {

// The month navigator under the calendars: a year back, a month back, the
// month shown, a month forward, a year forward. changed() is emitted only
// when the user moves it, never by setDate().
class MonthNavigator : public QWidget {
    Q_OBJECT
public:
    explicit MonthNavigator(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);

    // The user's moves (also what the buttons do).
    void stepMonths(int months);

Q_SIGNALS:
    void changed();

private:
    void showDate();

    QDate m_date;
    QLabel *m_label = nullptr;
};

} // namespace dv
