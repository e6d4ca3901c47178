#pragma once

#include "core/alarmmonitor/AlarmSchedule.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace dv {

// The alarm monitor's window: the reminders due (and those missed while the
// monitor was not running, marked so), each with its subject, date and time.
// Open shows the task's day in Dayvault Pro; Snooze rings again after the
// time chosen; Dismiss silences it for good. Stays on top; closing it only
// hides it, the reminders stay until dealt with.
class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReminderWindow(QWidget *parent = nullptr);

    // Adds reminders (an alarm already listed is not listed twice).
    void addReminders(const QList<AlarmSchedule::Reminder> &reminders);
    int count() const;
    // The keys of the selected reminders.
    QStringList selectedKeys() const;
    // The snooze times offered, in minutes.
    static QList<int> snoozeChoices() { return {5, 10, 15, 30, 60}; }

Q_SIGNALS:
    void openRequested(const QDate &date);
    void snoozeRequested(const QStringList &keys, int minutes);
    void dismissRequested(const QStringList &keys);

public Q_SLOTS:
    void openSelected();
    void snoozeSelected();
    void dismissSelected();

private:
    void removeKeys(const QStringList &keys);
    void updateButtons();

    QLabel *m_heading;
    QTreeWidget *m_list;
    QComboBox *m_snoozeTime;
    QPushButton *m_open;
    QPushButton *m_snooze;
    QPushButton *m_dismiss;
};

} // namespace dv
