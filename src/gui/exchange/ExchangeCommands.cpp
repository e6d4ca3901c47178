#include "gui/exchange/ExchangeCommands.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/exchange/IcsExchange.h"
#include "core/exchange/VCalendar.h"
#include "core/filters/DateRangePresets.h"
#include "core/records/DataModule.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/exchange/IcsImportDialog.h"
#include "gui/exchange/WebCalDialog.h"
#include "gui/filters/DateRangeDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QScopeGuard>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace dv {

namespace {

const QString kIcsFilters = QStringLiteral("iCalendar files|*.ics|All Files (*.*)|*.*");

// A window-modal progress dialog with Cancel, shown when the work takes more
// than half a second; its callback keeps the window painting.
class Progress {
public:
    Progress(QWidget *parent, const QString &title, const QString &what)
        : m_dialog(what, QStringLiteral("Cancel"), 0, 0, parent), m_what(what)
    {
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setMinimumWidth(m_dialog.fontMetrics().horizontalAdvance(title) * 3);
    }
    ExchangeProgress callback()
    {
        return [this](qint64 done, qint64 total) {
            // A few times a second: each showing costs a round trip to the
            // display, far more than a record.
            if (m_shown.isValid() && m_shown.elapsed() < 100)
                return !m_dialog.wasCanceled();
            m_shown.start();
            if (total > 0 && total <= std::numeric_limits<int>::max()) {
                m_dialog.setMaximum(int(total));
                m_dialog.setValue(int(std::min(done, total)));
            } else {
                m_dialog.setValue(0);
            }
            m_dialog.setLabelText(QStringLiteral("%1 (%2)").arg(m_what).arg(done));
            QApplication::processEvents();
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
    QString m_what;
    QElapsedTimer m_shown;
};

QString documentsFolder()
{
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
        request.throughFilter = false;
        proposed = QStringLiteral("task.ics");
        break;
    }
    case Scope::DateRange: {
        const QDate date = m_window.currentDate ? m_window.currentDate() : Clock::today();
        const QDate first(date.year(), date.month(), 1);
        DateRangeDialog range({first, first.addMonths(1).addDays(-1)}, m_window.widget);
        if (range.exec() != QDialog::Accepted)
            return;
        request.from = range.span().start;
        request.to = range.span().end;
        break;
    }
    case Scope::WholeCalendar:
        break;
    }
    const QString file =
        pickSaveFile(m_window.widget, fileRequest(QStringLiteral("Save iCalendar File"), kIcsFilters, proposed, true));
    if (file.isEmpty())
        return;
    IcsExportResult result;
    {
        Progress progress(m_window.widget, QStringLiteral("Export iCalendar"), QStringLiteral("Writing tasks"));
        result = exportIcsFile(*data, request, file, progress.callback());
    }
    if (result.cancelled)
        return;
    if (!result.ok) {
        showError(result.error);
        return;
    }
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
    DateRangeDialog range({QDate(today.year(), today.month(), 1), today.addYears(1)}, m_window.widget);
    range.setWindowTitle(QStringLiteral("Add repeating events on the dates of this range"));
    if (range.exec() != QDialog::Accepted)
        return;
    IcsImportPlan plan;
    {
        Progress progress(m_window.widget, QStringLiteral("Import iCalendar"), QStringLiteral("Reading events"));
        plan = planIcsImport(*data, file, range.span().start, range.span().end, progress.callback());
    }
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
        Progress progress(m_window.widget, QStringLiteral("Import iCalendar"), QStringLiteral("Adding tasks"));
        result = applyIcsImport(*data, plan, progress.callback());
    }
    if (result.cancelled)
        return;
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
    const QDate date = m_window.currentDate ? m_window.currentDate() : QDate();
    WebCalDialog dialog(*data, date.isValid() ? date : Clock::today(), m_window.widget);
    dialog.exec();
}

} // namespace dv
