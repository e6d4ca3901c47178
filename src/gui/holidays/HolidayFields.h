#pragma once

#include <QDate>
#include <QObject>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace dv {

class Table;

// The controls of one holiday record that the Edit Holiday dialog and the
// Add a new Holiday Wizard share, with their rules: the day list follows the
// month, the end date follows the start date (keeping the length), the
// length label follows the dates, the Who box is enabled only for
// "only these users", the until date only for "until". The dialogs place the
// widgets; load() shows a record and write() puts the choices into it.
class HolidayFields : public QObject {
    Q_OBJECT
public:
    // users: the users table for the assignee dialog.
    HolidayFields(QWidget *parent, Table &users);

    QLineEdit *name;
    QRadioButton *everyone;
    QRadioButton *onlyUsers;
    QLineEdit *who;
    QToolButton *whoButton;
    QRadioButton *oneTime;
    QRadioButton *annual;
    QDateEdit *start;
    QDateEdit *end;
    QLabel *length;
    QComboBox *month;
    QRadioButton *specificDay;
    QComboBox *day;
    QRadioButton *floatingDay;
    QComboBox *ordinal;
    QComboBox *weekday;
    QRadioButton *perpetual;
    QRadioButton *until;
    QDateEdit *untilDate;

    // Shows the record. editorStyle: the Edit Holiday dialog's rules for the
    // lists (a non-floating record shows "Second" and "Monday"); otherwise
    // the lists start at January, day 1, "First" and Sunday.
    void load(const Table &record, bool editorStyle);
    // Writes every choice into the record (in edit or insert state).
    void write(Table &record) const;

    // The first failed check of the dialogs' OK and the control to focus:
    // message empty when all pass. usersMessage and nameMessage differ
    // between the editor and the wizard.
    struct Problem {
        QString message;
        QWidget *focus = nullptr;
    };
    Problem checkWho(const QString &usersMessage) const;
    Problem checkName(const QString &nameMessage) const;
    Problem checkDates() const;

    // "First" .. "Last", the month and weekday names as the lists show them.
    QString ordinalText() const;
    QString monthText() const;
    QString weekdayText() const;

    // Fills the day list for the chosen month (a leap year's length) and
    // keeps the chosen day, lowered to the month's last day.
    void refillDays();
    void updateLength();
    void updateStates();

Q_SIGNALS:
    void kindChanged();

private:
    void chooseWho();
    void startChanged(const QDate &date);
    Table &m_users;
    QDate m_lastStart;
};

} // namespace dv
