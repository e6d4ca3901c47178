#include "gui/reports/ReportPreview.h"

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/reports/ReportWriter.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/common/WorkProgress.h"
#include "gui/reports/ReportSettingsDialog.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace dv::ReportPreview {

namespace {

const QString kNothing = QStringLiteral("Nothing to print");

// A progress dialog for laying out or writing a long report; its Cancel
// stops the work at the next record.
std::function<bool(int)> progressOf(WorkProgress &progress)
{
    return [&progress](int records) { return progress.step(records, 0, QStringLiteral("%1 records").arg(records)); };
}

} // namespace

namespace {

ReportPainter painterOf(DataModule &dataModule, const ReportRequest &request)
{
    return [&dataModule, request](QPagedPaintDevice &device, const std::function<bool(int)> &progress) {
        Report report(dataModule, request);
        return report.paint(device, progress);
    };
}

// Lays out no more than the first record: whether the report has one, and
// the page it takes.
struct Probe {
    bool records = false;
    QPageLayout page;
};
Probe probe(const ReportPainter &paint)
{
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter device(&sink);
    // Stops after the first record: -1 then, 0 when there is none.
    const bool records = paint(device, [](int records) { return records < 1; }) != 0;
    return {records, device.pageLayout()};
}

// The preview's page field and zoom box edit text: the preview's own keys
// (Ctrl+P, Ctrl+E) still reach the preview while they have the focus.
class PreviewKeys : public QObject {
public:
    PreviewKeys(QObject *parent, QList<QKeySequence> keys) : QObject(parent), m_keys(std::move(keys)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QKeySequence pressed(key->keyCombination());
            for (const QKeySequence &k : m_keys)
                if (k == pressed) {
                    event->ignore();
                    return true;
                }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QKeySequence> m_keys;
};

// Where a written file is told: the main window's status bar, and the
// preview's own when the file was written from it (or no main window is open).
void tellWritten(QWidget *parent, const QString &text)
{
    QMainWindow *main = nullptr;
    for (QWidget *w = parent; w && !main; w = w->parentWidget())
        main = qobject_cast<QMainWindow *>(w);
    if (!main)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMainWindow *>(w); m && m->isVisible())
                main = m;
    if (main)
        main->statusBar()->showMessage(text);
    QStatusBar *own = parent ? parent->window()->findChild<QStatusBar *>(QStringLiteral("stbPreview")) : nullptr;
    if (own)
        own->showMessage(text);
    if (!main && !own)
        showInfo(text);
}

QAction *toolbarAction(QToolBar *bar, const QString &text)
{
    for (QAction *a : bar->actions())
        if (a->text().remove(QLatin1Char('&')).startsWith(text, Qt::CaseInsensitive))
            return a;
    return nullptr;
}

bool exportPdfOn(QWidget *parent, const QString &title, const ReportPainter &paint, const QPageLayout *page)
{
    FilePickRequest pick;
    pick.title = QStringLiteral("Export to PDF");
    pick.filters = QStringLiteral("PDF document|*.pdf");
    pick.selectedFilter = QStringLiteral("PDF document");
    // Proposed: the report's title as the file name, in the documents folder.
    pick.directory = QDir(proposedPdfFolder()).filePath(pdfFileName(title));
    pick.defaultSuffix = QStringLiteral("pdf");
    pick.save = true;
    const QString path = pickSaveFile(parent, pick);
    if (path.isEmpty())
        return false;
    WorkProgress progress(parent, QStringLiteral("Printing"), QStringLiteral("Writing the PDF file..."));
    QString error;
    switch (writePdf(paint, title, path, progressOf(progress), &error, page)) {
    case PdfResult::Written:
        tellWritten(parent, QStringLiteral("%1 written to %2").arg(title, QDir::toNativeSeparators(path)));
        return true;
    case PdfResult::NothingToPrint:
        showInfo(kNothing);
        return false;
    case PdfResult::Cancelled:
        return false;
    case PdfResult::Failed:
        showError(error.isEmpty() ? QStringLiteral("The PDF file could not be written.") : error);
        return false;
    }
    return false;
}

} // namespace

QString proposedPdfFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

bool hasRecords(DataModule &dataModule, const ReportRequest &request)
{
    return probe(painterOf(dataModule, request)).records;
}

bool show(QWidget *parent, DataModule &dataModule, const ReportRequest &request)
{
    return show(parent, reportTitle(request.kind), painterOf(dataModule, request));
}

bool exportPdf(QWidget *parent, DataModule &dataModule, const ReportRequest &request)
{
    return exportPdf(parent, reportTitle(request.kind), painterOf(dataModule, request));
}

bool show(QWidget *parent, const QString &title, const ReportPainter &paint)
{
    Probe first;
    try {
        first = probe(paint);
        if (!first.records) {
            showInfo(kNothing);
            return false;
        }
    } catch (const EngineError &e) {
        reportEngineError(e);
        return false;
    } catch (const ReportError &e) {
        showError(e.message);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The report's page to start with; a change in the preview's page set-up
    // holds for its printing and its PDF.
    printer.setPageLayout(first.page);
    const KeepDevicePage keep(&printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("reportPreview"));
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        WorkProgress progress(&preview, QStringLiteral("Printing"), QStringLiteral("Laying out the report..."));
        try {
            if (paint(*target, progressOf(progress)) < 0)
                target->abort();
        } catch (const EngineError &e) {
            target->abort();
            reportEngineError(e);
        } catch (const ReportError &e) {
            target->abort();
            showError(e.message);
        }
    });
    setUpKeys(preview, title, paint);
    preview.exec();
    return true;
}

void setUpKeys(QPrintPreviewDialog &preview, const QString &title, const ReportPainter &paint)
{
    auto *bar = preview.findChild<QToolBar *>();
    auto *view = preview.findChild<QPrintPreviewWidget *>();
    if (!bar || !view)
        return;
    QPrinter *printer = preview.printer();
    const QKeySequence printKey(QKeySequence::Print);
    const QKeySequence pdfKey(Qt::CTRL | Qt::Key_E);

    QAction *print = toolbarAction(bar, QStringLiteral("Print"));
    if (print) {
        print->setObjectName(QStringLiteral("actPrint"));
        print->setText(QStringLiteral("&Print..."));
        print->setShortcut(printKey);
        print->setToolTip(QStringLiteral("Print (Ctrl+P)"));
    }
    QAction *pageSetup = toolbarAction(bar, QStringLiteral("Page setup"));
    if (pageSetup) {
        pageSetup->setObjectName(QStringLiteral("actPageSetup"));
        pageSetup->setText(QStringLiteral("Page set&up..."));
    }
    bar->addSeparator();
    QAction *pdf = bar->addAction(QStringLiteral("&Export to PDF..."));
    // The toolbar shows its key as well: the toolbar has no menu beside it.
    pdf->setIconText(QStringLiteral("Export to PDF (Ctrl+E)"));
    pdf->setObjectName(QStringLiteral("actExportPdf"));
    pdf->setShortcut(pdfKey);
    pdf->setToolTip(QStringLiteral("Export to PDF (Ctrl+E)"));
    QObject::connect(pdf, &QAction::triggered, &preview, guardedSlot([&preview, printer, title, paint] {
                         const QPageLayout page = printer->pageLayout();
                         exportPdfOn(&preview, title, paint, &page);
                     }));

    // The paper, margins and font of the reports, applied to this one at once.
    auto *settings = new QAction(QStringLiteral("Report &settings..."), &preview);
    settings->setObjectName(QStringLiteral("actReportSettings"));
    QObject::connect(settings, &QAction::triggered, &preview, guardedSlot([&preview, printer, view, title, paint] {
                         ReportSettingsDialog dialog(title, printer->pageLayout().orientation(), &preview);
                         if (dialog.exec() != QDialog::Accepted)
                             return;
                         // The report's page as now chosen, shown at once.
                         printer->setPageLayout(probe(paint).page);
                         view->updatePreview();
                     }));

    auto *close = new QAction(QStringLiteral("&Close"), &preview);
    close->setObjectName(QStringLiteral("actClose"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(close, &QAction::triggered, &preview, &QDialog::reject);

    // The keys shown where the commands are: a menu over the toolbar.
    auto *menus = new QMenuBar(&preview);
    menus->setObjectName(QStringLiteral("mnuPreview"));
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    if (print)
        file->addAction(print);
    file->addAction(pdf);
    file->addSeparator();
    if (pageSetup)
        file->addAction(pageSetup);
    file->addAction(settings);
    file->addSeparator();
    file->addAction(close);
    QMenu *viewMenu = menus->addMenu(QStringLiteral("&View"));
    viewMenu->setObjectName(QStringLiteral("mnuView"));
    const struct {
        const char *text, *toolbarText;
        QKeySequence key;
    } viewItems[] = {
        {"Zoom &in", "Zoom in", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"Zoom &out", "Zoom out", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"Fit &width", "Fit width", QKeySequence()},
        {"Fit &page", "Fit page", QKeySequence()},
        {"&First page", "First page", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {"P&revious page", "Previous page", QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {"&Next page", "Next page", QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {"&Last page", "Last page", QKeySequence(Qt::CTRL | Qt::Key_End)},
    };
    for (const auto &item : viewItems) {
        QAction *target = toolbarAction(bar, QString::fromLatin1(item.toolbarText));
        if (!target)
            continue;
        QAction *a = viewMenu->addAction(QString::fromLatin1(item.text));
        a->setShortcut(item.key);
        QObject::connect(a, &QAction::triggered, target, &QAction::trigger);
    }
    preview.layout()->setMenuBar(menus);

    // A status bar at the foot, for what the commands tell.
    auto *status = new QStatusBar(&preview);
    status->setObjectName(QStringLiteral("stbPreview"));
    status->setSizeGripEnabled(false);
    preview.layout()->addWidget(status);

    // Tab reaches every control of the toolbar.
    for (QToolButton *button : bar->findChildren<QToolButton *>())
        if (button->defaultAction())
            button->setFocusPolicy(Qt::TabFocus);
    auto *keys = new PreviewKeys(&preview, {printKey, pdfKey});
    for (QLineEdit *edit : preview.findChildren<QLineEdit *>())
        edit->installEventFilter(keys);
    view->setFocus();
}

bool exportPdf(QWidget *parent, const QString &title, const ReportPainter &paint)
{
    return exportPdfOn(parent, title, paint, nullptr);
}

} // namespace dv::ReportPreview
