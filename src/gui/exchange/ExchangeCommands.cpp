/*
 * Connects the main window's export, import and publish actions to commands that read and write
 * calendar files. Each command reaches the window only through the optional callbacks in m_window
 * and does nothing when the data callback is missing or returns null. The exports ask for a file
 * and then write it behind a progress dialog. The import asks for a file and a date range, builds
 * a plan behind a progress dialog, shows the plan for confirmation, and then applies it behind a
 * second progress dialog. Every progress dialog lives in its own block, so it is closed before any
 * message or status text appears.
 */
#include "gui/exchange/ExchangeCommands.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/exchange/IcsExchange.h"
#include "core/exchange/VCalendar.h"
#include "core/filters/DateRangePresets.h"
#include "core/records/DataModule.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/common/WorkProgress.h"
#include "gui/exchange/IcsImportDialog.h"
#include "gui/exchange/WebCalDialog.h"
#include "gui/filters/DateRangeDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace dv {

namespace {

// This filter list is shared by the iCalendar export and import dialogs; entries are separated by
// '|'.
const QString kIcsFilters = QStringLiteral("iCalendar files|*.ics|All Files (*.*)|*.*");

// The exchange's progress callback on a progress dialog.
ExchangeProgress progressOf(WorkProgress &progress)
{
    // The lambda keeps a reference to the progress dialog, so the exchange call has to finish
    // while that dialog still exists, as the scoped blocks below ensure. It passes on whatever
    // step returns.
    return [&progress](qint64 done, qint64 total) { return progress.step(done, total); };
}

QString documentsFolder()
{
    // Uses the Documents folder under the home folder when it exists, and the home folder itself
    // otherwise.
    const QString docs = QDir::home().filePath(QStringLiteral("Documents"));
    return QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

// A file dialog in the documents folder; for saving, proposing the name.
FilePickRequest fileRequest(const QString &title, const QString &filters, const QString &proposed, bool save)
{
    FilePickRequest request;
    request.title = title;
    request.filters = filters;
    request.save = save;
    if (save) {
        // For saving, the directory is the full proposed path, and the suffix comes from the
        // proposed name: "task.ics" gives "ics".
        request.directory = QDir(documentsFolder()).filePath(proposed);
        request.defaultSuffix = QFileInfo(proposed).suffix();
    } else {
        request.directory = documentsFolder();
    }
    return request;
}

} // namespace

ExchangeCommands::ExchangeCommands(Window window, const EntryPoints &entries, QObject *parent)
    : QObject(parent), m_window(std::move(window))
{
    // A null action is skipped. Any other action is enabled and runs its command through
    // guardedSlot.
    const auto wire = [this](QAction *action, std::function<void()> fn) {
        if (!action)
            return;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, guardedSlot(std::move(fn)));
    };
    wire(entries.exportVCalendar, [this] { exportVCalendar(); });
    wire(entries.exportICalendarTask, [this] { exportICalendar(Scope::SelectedTask); });
    wire(entries.exportICalendarRange, [this] { exportICalendar(Scope::DateRange); });
    wire(entries.exportICalendarAll, [this] { exportICalendar(Scope::WholeCalendar); });
    wire(entries.importICalendar, [this] { importICalendar(); });
    wire(entries.publishWebPage, [this] { publishWebPage(); });
}

void ExchangeCommands::exportVCalendar()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    // A missing currentTask callback counts as no task selected.
    const QVariantList key = m_window.currentTask ? m_window.currentTask() : QVariantList();
    // An empty day: nothing to export, and no dialog.
    if (!data || key.isEmpty())
        return;
    const QString file =
        pickSaveFile(m_window.widget, fileRequest(QStringLiteral("Save vCalendar File"),
                                                  QStringLiteral("vCalendar files|*.vcs|All Files (*.*)|*.*"),
                                                  QStringLiteral("task.vcs"), true));
    if (file.isEmpty())
        return;
    QString error;
    // On failure, exportVCalendarFile fills in the error text that is shown.
    if (!exportVCalendarFile(*data, key, file, &error)) {
        showError(error);
        return;
    }
    if (m_window.showStatus)
        m_window.showStatus(QStringLiteral("vCalendar written to ") + QDir::toNativeSeparators(file));
}

void ExchangeCommands::exportICalendar(Scope scope)
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    IcsExportRequest request;
    QString proposed = QStringLiteral("calendar.ics");
    switch (scope) {
    case Scope::SelectedTask: {
        const QVariantList key = m_window.currentTask ? m_window.currentTask() : QVariantList();
        if (key.isEmpty()) {
            showInfo(QStringLiteral("There is no task selected in the day's list."));
            return;
        }
        request.taskKey = key;
        // Only a single-task export sets throughFilter to false; the other scopes keep the
        // request's default.
        request.throughFilter = false;
        proposed = QStringLiteral("task.ics");
        break;
    }
    case Scope::DateRange: {
        // The proposed range is the whole month of the current date, from the 1st to the day
        // before the next month's 1st. Without a currentDate callback, today is used.
        const QDate date = m_window.currentDate ? m_window.currentDate() : Clock::today();
        const QDate first(date.year(), date.month(), 1);
        DateRangeDialog range({first, first.addMonths(1).addDays(-1)}, m_window.widget);
        if (range.exec() != QDialog::Accepted)
            return;
        request.from = range.span().start;
        request.to = range.span().end;
        break;
    }
    // The whole calendar keeps the request as default-constructed: no task key and no range.
    case Scope::WholeCalendar:
        break;
    }
    const QString file =
        pickSaveFile(m_window.widget, fileRequest(QStringLiteral("Save iCalendar File"), kIcsFilters, proposed, true));
    if (file.isEmpty())
        return;
    IcsExportResult result;
    {
        WorkProgress progress(m_window.widget, QStringLiteral("Export iCalendar"), QStringLiteral("Writing tasks"));
        result = exportIcsFile(*data, request, file, progressOf(progress));
    }
    // A cancelled export ends with no message.
    if (result.cancelled)
        return;
    if (!result.ok) {
        showError(result.error);
        return;
    }
    // "task" is used for a count of exactly one, "tasks" otherwise. When nothing was written, the
    // same text is also shown in a message box.
    const QString text = QStringLiteral("%1 %2 written to %3")
                             .arg(result.written)
                             .arg(result.written == 1 ? QStringLiteral("task") : QStringLiteral("tasks"),
                                  QDir::toNativeSeparators(file));
    if (m_window.showStatus)
        m_window.showStatus(text);
    if (result.written == 0)
        showInfo(text);
}

void ExchangeCommands::importICalendar()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    // A large file's events take a few hundred megabytes while they are
    // read and shown; give them back to the system afterwards, not just to
    // the heap.
    const auto trim = qScopeGuard([] {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
    const QString file = pickOpenFile(
        m_window.widget, fileRequest(QStringLiteral("Import iCalendar File"), kIcsFilters, QString(), false));
    if (file.isEmpty())
        return;
    // Repeating events are added for the dates of this range.
    const QDate today = Clock::today();
    // The proposed range runs from the 1st of this month to one year after today.
    DateRangeDialog range({QDate(today.year(), today.month(), 1), today.addYears(1)}, m_window.widget);
    range.setWindowTitle(QStringLiteral("Add repeating events on the dates of this range"));
    if (range.exec() != QDialog::Accepted)
        return;
    IcsImportPlan plan;
    {
        WorkProgress progress(m_window.widget, QStringLiteral("Import iCalendar"), QStringLiteral("Reading events"));
        plan = planIcsImport(*data, file, range.span().start, range.span().end, progressOf(progress));
    }
    // A cancelled read ends silently, before the preview appears.
    if (plan.cancelled)
        return;
    if (!plan.ok()) {
        showError(plan.error);
        return;
    }
    IcsImportDialog preview(plan, m_window.widget);
    if (preview.exec() != QDialog::Accepted)
        return;
    IcsImportResult result;
    {
        WorkProgress progress(m_window.widget, QStringLiteral("Import iCalendar"), QStringLiteral("Adding tasks"));
        result = applyIcsImport(*data, plan, progressOf(progress));
    }
    if (result.cancelled)
        return;
    // The views are refreshed whenever applying was not cancelled, even when it reports an error.
    if (m_window.refreshViews)
        m_window.refreshViews();
    if (!result.ok) {
        showError(result.error);
        return;
    }
    showInfo(QStringLiteral("%1 added, %2 updated, %3 left as they were.")
                 .arg(result.added)
                 .arg(result.updated)
                 .arg(result.skipped));
}

void ExchangeCommands::publishWebPage()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    // A missing callback or an invalid date makes the web page start at today.
    const QDate date = m_window.currentDate ? m_window.currentDate() : QDate();
    WebCalDialog dialog(*data, date.isValid() ? date : Clock::today(), m_window.widget);
    dialog.exec();
}

} // namespace dv
