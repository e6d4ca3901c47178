#pragma once

#include "core/filters/DateRangePresets.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QListWidget;

namespace dv {

class RangeCalendar;

// "Select a range of dates": a start and an end date picked with the two
// date boxes, the ready-made ranges ("This week", "3rd quarter", ...) or by
// marking days on the six-month calendar. Made for one use:
//
//   DateRangeDialog dialog({start, end}, parent);
//   if (dialog.exec() == QDialog::Accepted)
//       use(dialog.span());
//
// The weeks start on Sunday or Monday as the options say, and "today" is
// the program clock's.
class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateRangeDialog(const DateSpan &input, QWidget *parent = nullptr);

    // The two dates as the boxes show them.
    DateSpan span() const;
    QString dayCountText() const;

    // Chooses a ready-made range as a click on its entry does.
    void choosePreset(DateRangePreset preset);

private:
    void showHandPicked();
    void startChanged();
    void endChanged();
    void calendarSelectionMade();
    void adjust();
    void setDates(const DateSpan &span);

    QListWidget *m_presets;
    QDateEdit *m_start;
    QDateEdit *m_end;
    QLabel *m_days;
    RangeCalendar *m_calendar;
    bool m_weekStartsSunday;
    bool m_adjusting = false;
};

} // namespace dv
