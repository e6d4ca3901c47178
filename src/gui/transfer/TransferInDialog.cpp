/*
 * Merges one transfer archive into the data module's store per dialog. accept checks the optional
 * date restriction, asks for a zip file, then runs Transfer::transferIn under guarded with a wait
 * cursor and a progress dialog. A refused file or a cancel leaves OK enabled for another try, and
 * any other outcome disables it for the dialog's life. A successful result is kept in m_result:
 * the Summary button turns it into text for TransferSummaryDialog, and TransferCommands reads it
 * to decide whether to refresh the views.
 */
#include "gui/transfer/TransferInDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/records/DataModule.h"
#include "gui/common/DialogButton.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/common/WaitCursor.h"
#include "gui/common/WorkProgress.h"
#include "gui/transfer/TransferDatePanel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace dv {

TransferInDialog::TransferInDialog(DataModule &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("TfrmTransferIn"));
    HelpWindow::installHelpKey(this, QStringLiteral("Transfer_Between_Computers"));
    setWindowTitle(QStringLiteral("Transfer in"));

    auto *rangeText =
        new QLabel(QStringLiteral("Restrict the transfer of tasks that have been modified within these dates."), this);
    rangeText->setObjectName(QStringLiteral("lblRestrict"));
    rangeText->setWordWrap(true);
    m_restrict = new QCheckBox(QStringLiteral("&Restrict dates?"), this);
    m_restrict->setObjectName(QStringLiteral("cbRestrict"));
    // The dates are passed to the transfer in every case, but only take effect when Restrict is
    // checked.
    m_dates = new TransferDatePanel(Clock::today(), this);

    m_status = transferStatusLine(this);

    m_ok = transferOkButton(this);
    m_summary = dialogButton(this, "btSummary", QStringLiteral("S&ummary"));
    // Summary stays hidden until a merge succeeds, the only case in which m_result is filled.
    m_summary->hide();
    QPushButton *close = dialogButton(this, "btClose", QStringLiteral("Close"));
    connect(m_ok, &QPushButton::clicked, this, &TransferInDialog::accept);
    connect(m_summary, &QPushButton::clicked, this, &TransferInDialog::showSummary);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    addTransferHeading(layout, this, QStringLiteral("Transfer events and to-do's in"),
                       QStringLiteral("Transfer tasks and to-do's from another machine running the same version of "
                                      "Dayvault Professional."));
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(rangeText);
    panelLayout->addWidget(m_restrict);
    panelLayout->addWidget(m_dates);
    layout->addWidget(panel);
    layout->addWidget(m_status);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_summary);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void TransferInDialog::accept()
{
    // Overriding accept without calling QDialog::accept keeps the dialog open after OK; a click
    // while a merge runs or after one has ended does nothing.
    if (m_running || m_transferred)
        return;
    const bool restrict = m_restrict->isChecked();
    // Only a restricted transfer checks the order; equal dates, a one-day range, pass.
    if (restrict && m_dates->start() > m_dates->end()) {
        showError(QStringLiteral("The ending date must be later than or equal to the starting date!"));
        return;
    }
    FilePickRequest pick;
    pick.title = QStringLiteral("Zip transfer files from Dayvault Professional");
    pick.filters = QStringLiteral("Zip transfer files|*.zip|All files|*.*");
    pick.defaultSuffix = QStringLiteral("zip");
    const QString archive = pickOpenFile(this, pick);
    // Cancelling the file picker changes nothing, and OK stays usable.
    if (archive.isEmpty())
        return;

    m_running = true;
    // The scope guard clears m_running on every return path below, the early ones included.
    const auto done = qScopeGuard([this] { m_running = false; });
    Transfer::InResult result;
    // finished is false when the body did not run to its end; result then stays as
    // default-constructed.
    const bool finished = guarded([&] {
        const WaitCursor wait;
        WorkProgress progress(this, QStringLiteral("Transfer in"), QStringLiteral("Merging the transfer file"));
        Transfer::InRequest request;
        request.archive = archive;
        request.restrictDates = restrict;
        request.from = m_dates->start();
        request.to = m_dates->end();
        result = Transfer::transferIn(m_data.store(), request, transferProgress(m_status, progress));
    });
    if (finished && result.refused) {
        // The file was not taken: the user may pick another.
        m_status->clear();
        showError(result.error);
        return;
    }
    // A cancel reported by the transfer also leaves OK enabled for a new attempt.
    if (finished && result.cancelled) {
        m_status->setText(QStringLiteral("Transfer cancelled: nothing was changed"));
        return;
    }
    // A dialog runs one transfer, also when it failed.
    m_transferred = true;
    m_ok->setEnabled(false);
    // A body that did not finish and a result with ok false both count as failure; only in the
    // second case is the transfer's own error text shown here.
    if (!finished || !result.ok) {
        m_status->setText(QStringLiteral("Transfer failed: nothing was changed"));
        if (finished && !result.error.isEmpty())
            showError(result.error);
        return;
    }
    // Only a result that went through is stored, so result().ok is true only after a successful
    // merge.
    m_result = result;
    m_summary->show();
    m_summary->setFocus();
}

void TransferInDialog::showSummary()
{
    // The summary text is built from the stored result of the merge.
    TransferSummaryDialog summary(Transfer::summaryText(m_result), this);
    summary.exec();
}

TransferSummaryDialog::TransferSummaryDialog(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmXferSummary"));
    HelpWindow::installHelpKey(this, QStringLiteral("Transfer_Between_Computers"));
    setWindowTitle(QStringLiteral("Transfer Summary"));
    auto *lines = new QPlainTextEdit(this);
    lines->setObjectName(QStringLiteral("meSummary"));
    lines->setReadOnly(true);
    // No wrapping and a fixed-width font keep each summary line on one row at even character
    // widths.
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lines->setPlainText(text);
    QPushButton *cancel = dialogButton(this, "btCancel", QStringLiteral("Cancel"));
    // Cancel is the dialog's only button and its default, so Enter closes the summary.
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    addTransferHeading(layout, this, QStringLiteral("Summary of events and to-do's transferred"), QString());
    layout->addWidget(lines, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(640, 480);
}

} // namespace dv
