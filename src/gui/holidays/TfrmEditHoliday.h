#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QStackedWidget;

namespace dv {

class HolidayFields;
class Table;
class TitleLabel;

// "Edit Holiday": the controls of the holiday list's current record, which
// the list has put in edit state. OK checks the choices and writes them into
// the record; the list saves it (its save rules run) or cancels it.
class TfrmEditHoliday : public QDialog {
    Q_OBJECT
public:
    TfrmEditHoliday(Table &holiday, Table &users, QWidget *parent = nullptr);

    HolidayFields *fields() const { return m_fields; }
    // The one-time panel or the annual panel, in the same place.
    QStackedWidget *panels() const { return m_panels; }
    void btOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPanel();

    Table &m_holiday;
    HolidayFields *m_fields;
    TitleLabel *m_title;
    QStackedWidget *m_panels;
    QPushButton *m_ok;
};

} // namespace dv
