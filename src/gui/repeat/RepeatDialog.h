#pragma once

#include "core/repeat/RepeatMaster.h"
#include "core/repeat/RepeatPreviewList.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QDateEdit;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace dv {

class RecurPatternPanel;
class TabColumnsDelegate;
class Table;

// "Repeating event for ...": generates a series of copies of one task from a
// repeat pattern, shows the dates for pruning, editing and a holiday check,
// and on OK appends one task per listed date through the events handle.
// Nothing is written before OK is confirmed; the copies go in together or
// not at all.
class RepeatDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog asks of the rest of the program.
    struct Services {
        // The holiday on a date for the master's assignees; empty when none.
        RepeatPreviewList::HolidayLookup holidayAt;
        // Shows the holidays of a date (the Show Holidays dialog).
        std::function<void(const QDate &)> showHolidays;
        // The "Edit date" input box; nullopt when cancelled.
        std::function<std::optional<QString>(const QString &preset)> askNewDate;
    };

    // events must be positioned on the master task; its values are taken
    // here and each copy gets them.
    explicit RepeatDialog(Table &events, Services services = {}, QWidget *parent = nullptr,
                          int listCapacity = RepeatPreviewList::kDefaultCapacity);
    ~RepeatDialog() override;

    const RepeatMaster &master() const { return m_master; }
    // Tasks appended by the confirmed OK; 0 otherwise.
    int insertedCount() const { return m_inserted; }

public Q_SLOTS:
    void preview();
    void resetList();
    void deleteSelected();
    void editDate();
    void checkHolidays();
    void lbDatesViewHolidays();
    void accept() override;
    void showHelp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void updateDayCount();
    void updateSelectionButtons();
    void updateListButtons();
    void showLines();
    void alignColumns();
    QList<int> selectedRows() const;
    // The row a one-date command works on: -1 when the list is empty or,
    // after telling the user `tooMany`, when more than one row is selected.
    int oneSelectedRow(const QString &tooMany) const;

    Table &m_events;
    Services m_services;
    RepeatMaster m_master;
    RepeatPreviewList m_list;
    int m_inserted = 0;

    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    QLabel *m_days = nullptr;
    QLabel *m_count = nullptr;
    RecurPatternPanel *m_pattern = nullptr;
    QListWidget *m_dates = nullptr;
    TabColumnsDelegate *m_columns = nullptr;
    QMenu *m_datesMenu = nullptr;
    QPushButton *m_btPreview = nullptr;
    QPushButton *m_btReset = nullptr;
    QPushButton *m_btDelete = nullptr;
    QPushButton *m_btEdit = nullptr;
    QPushButton *m_btHolidayCheck = nullptr;
    QPushButton *m_btOK = nullptr;
    QPushButton *m_btCancel = nullptr;
    QPushButton *m_btHelp = nullptr;
};

} // namespace dv
