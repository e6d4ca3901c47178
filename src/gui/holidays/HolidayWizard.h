#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace dv {

class HolidayFields;
class Store;
class Table;
class TitleLabel;

// "Add a new Holiday Wizard": eight pages asking for the name, who, the
// kind, the dates or the day and the end of a new holiday, and a summary.
// Works on a handle of its own with a new record appended at the start;
// "Add new holiday" saves it (the save rules run), Cancel discards it.
class HolidayWizard : public QDialog {
    Q_OBJECT
public:
    HolidayWizard(Store &store, Table &users, QWidget *parent = nullptr);
    ~HolidayWizard() override;

    enum Page { Intro, Name, Who, Kind, Dates, Day, Until, Finish, PageCount };
    int page() const;
    HolidayFields *fields() const { return m_fields; }
    QString summaryText() const;

    void nextPage();
    void previousPage();
    // Add: saves the holiday and closes.
    void accept() override;
    // Cancel, Escape and the close box: on the last page only after a yes.
    void reject() override;

private:
    void goTo(int page);

    std::unique_ptr<Table> m_table;
    HolidayFields *m_fields;
    TitleLabel *m_title;
    QStackedWidget *m_pages;
    QLabel *m_summary;
    QPushButton *m_prev;
    QPushButton *m_next;
    QPushButton *m_add;
    QPushButton *m_cancel;
};

} // namespace dv
