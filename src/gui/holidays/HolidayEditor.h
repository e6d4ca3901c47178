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
// the list has put in edit state. OK checks the choices, writes them into
// the record and saves it (the handle's save rules run). When the save
// fails the dialog stays open with everything typed, the record still in
// edit, and OK tries again; a record deleted at another workstation
// meanwhile is told and the dialog closes (recordGone()). Cancel leaves the
// record in edit for the list to cancel.
class HolidayEditor : public QDialog {
    Q_OBJECT
public:
    HolidayEditor(Table &holiday, Table &users, QWidget *parent = nullptr);

    HolidayFields *fields() const { return m_fields; }
    // The one-time panel or the annual panel, in the same place.
    QStackedWidget *panels() const { return m_panels; }
    void accept() override;
    // The save found the record deleted at another workstation.
    bool recordGone() const { return m_gone; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPanel();

    Table &m_holiday;
    HolidayFields *m_fields;
    TitleLabel *m_title;
    QStackedWidget *m_panels;
    QPushButton *m_ok;
    bool m_gone = false;
    // A save failed for a lost server: the record's lock went with the
    // connection and is taken again before the next try.
    bool m_relock = false;
};

} // namespace dv
