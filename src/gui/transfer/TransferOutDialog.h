#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace dv {

class DataModule;
class TransferDatePanel;

// "Transfer out": the tasks of a date range and the to-dos, as the filter
// lets them through, written to <user>xfer.zip in a folder the user picks.
// OK runs a transfer and leaves the dialog open for another.
class TransferOutDialog : public QDialog {
    Q_OBJECT
public:
    // editFilter shows the filter dialog (and refreshes the main window).
    TransferOutDialog(DataModule &data, std::function<bool()> editFilter, QWidget *parent = nullptr);

    TransferDatePanel *dates() const { return m_dates; }
    bool isRunning() const { return m_running; }

public Q_SLOTS:
    // OK: the transfer (ignored while one runs).
    void accept() override;

private:
    void showFilterState();

    DataModule &m_data;
    std::function<bool()> m_editFilter;
    TransferDatePanel *m_dates;
    QLabel *m_filterState;
    QLabel *m_status;
    bool m_running = false;
};

} // namespace dv
