/*
 * Writes a transfer archive of the chosen date range's tasks and the to-dos into a folder the user
 * picks, leaving the dialog open for more runs. The Filter button calls the main window's
 * callback, then shows whether the global filter settings are active; the label is also set at
 * construction. accept checks the dates, asks for a folder starting at Documents or the home
 * folder, and calls Transfer::transferOut with the current user, the range and the to-do query's
 * order, reporting progress through the shared status line.
 */
#include "gui/transfer/TransferOutDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"
#include "core/transfer/Transfer.h"
#include "gui/common/DialogButton.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/common/WaitCursor.h"
#include "gui/common/WorkProgress.h"
#include "gui/transfer/TransferDatePanel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace dv {

namespace {

QString proposedFolder()
{
    // The Documents folder under home is proposed only when it exists as a folder; otherwise the
    // home folder itself.
    const QString docs = QDir::home().filePath(QStringLiteral("Documents"));
    return QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

} // namespace

TransferOutDialog::TransferOutDialog(DataModule &data, std::function<bool()> editFilter, QWidget *parent)
    : QDialog(parent), m_data(data), m_editFilter(std::move(editFilter))
{
    setObjectName(QStringLiteral("TfrmTransferOut"));
    HelpWindow::installHelpKey(this, QStringLiteral("Transfer_Between_Computers"));
    setWindowTitle(QStringLiteral("Transfer out"));

    QPushButton *filterButton = dialogButton(this, "btFilter", QStringLiteral("&Filter"));
    m_filterState = new QLabel(this);
    m_filterState->setObjectName(QStringLiteral("lblFilter"));
    // The callback's bool is ignored: the label is read again whether or not the filter dialog was
    // confirmed, and without a callback it is simply refreshed.
    connect(filterButton, &QPushButton::clicked, this, guardedSlot([this] {
                if (m_editFilter)
                    m_editFilter();
                showFilterState();
            }));

    m_dates = new TransferDatePanel(Clock::today(), this);

    m_status = transferStatusLine(this);

    QPushButton *ok = transferOkButton(this);
    QPushButton *cancel = dialogButton(this, "btCancel", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TransferOutDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    addTransferHeading(layout, this, QStringLiteral("Transfer events and to-do's out"),
                       QStringLiteral("Transfer selected tasks and to-do's to another machine running the same "
                                      "version of Dayvault Professional."));
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(filterButton);
    filterRow->addWidget(m_filterState, 1);
    layout->addLayout(filterRow);
    layout->addWidget(m_dates);
    layout->addWidget(m_status);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    showFilterState();
}

void TransferOutDialog::showFilterState()
{
    // A null filter instance reads as filters not activated.
    const FilterSettings *filter = FilterSettings::instance();
    m_filterState->setText(filter && filterIsActive(*filter) ? QStringLiteral("Filters are on")
                                                             : QStringLiteral("Filters not activated"));
}

void TransferOutDialog::accept()
{
    // Because QDialog::accept is never called, OK does not close the dialog; a click during a
    // running transfer is dropped.
    if (m_running)
        return;
    // Equal dates, a one-day range, pass the check.
    if (m_dates->start() > m_dates->end()) {
        showError(QStringLiteral("The ending date must be later than the starting date!"));
        return;
    }
    FilePickRequest pick;
    pick.title = QStringLiteral("Folder for the transfer file");
    pick.directory = proposedFolder();
    pick.folder = true;
    const QString folder = pickFolder(this, pick);
    // Cancelling the folder picker writes nothing.
    if (folder.isEmpty())
        return;

    m_running = true;
    // The scope guard clears m_running on every return path after the transfer.
    const auto done = qScopeGuard([this] { m_running = false; });
    Transfer::OutResult result;
    // Unlike the transfer in, the return of guarded is not kept: everything below is decided from
    // result alone.
    guarded([&] {
        const WaitCursor wait;
        WorkProgress progress(this, QStringLiteral("Transfer out"), QStringLiteral("Writing the transfer file"));
        Transfer::OutRequest request;
        request.folder = folder;
        request.userId = currentUserId();
        request.from = m_dates->start();
        request.to = m_dates->end();
        // The to-dos are written in the current sort order of the to-do query.
        request.todoOrder = m_data.qryTodo.orderBy();
        result = Transfer::transferOut(m_data.store(), request, transferProgress(m_status, progress));
    });
    if (result.cancelled) {
        m_status->setText(QStringLiteral("Transfer cancelled: no transfer file was written"));
        return;
    }
    if (!result.ok) {
        m_status->clear();
        if (!result.error.isEmpty())
            showError(result.error);
        return;
    }
    // The archive path is shown with the platform's native separators.
    const QString path = QDir::toNativeSeparators(result.archivePath);
    m_status->setText(QStringLiteral("Done ... ") + path);
    showInfo(QStringLiteral("Transfer file stored in \"") + path +
             QStringLiteral("\"\n Send this file to the external machine and run the Transfer In operation"));
}

} // namespace dv
