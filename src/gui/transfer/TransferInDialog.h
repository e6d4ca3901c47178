#pragma once

#include "core/transfer/Transfer.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace dv {

class DataModule;
class TransferDatePanel;

// "Transfer in": merges a transfer file from another computer into this
// store. A dialog runs one transfer; "Summary" then lists what came in.
class TransferInDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransferInDialog(DataModule &data, QWidget *parent = nullptr);

    TransferDatePanel *dates() const { return m_dates; }
    bool isRunning() const { return m_running; }
    // Whether a transfer has run (OK is then disabled).
    bool hasTransferred() const { return m_transferred; }
    const Transfer::InResult &result() const { return m_result; }

public Q_SLOTS:
    // OK: asks for the transfer file and merges it (ignored while a
    // transfer runs and after one has run).
    void accept() override;
    // "Summary": the lists of the transfer.
    void showSummary();

private:
    DataModule &m_data;
    TransferDatePanel *m_dates;
    QCheckBox *m_restrict;
    QLabel *m_status;
    QPushButton *m_ok;
    QPushButton *m_summary;
    Transfer::InResult m_result;
    bool m_running = false;
    bool m_transferred = false;
};

// "Transfer Summary": the summary text, read-only.
class TransferSummaryDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransferSummaryDialog(const QString &text, QWidget *parent = nullptr);
};

} // namespace dv
