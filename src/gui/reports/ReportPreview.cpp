#include "gui/reports/ReportPreview.h"

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/reports/ReportWriter.h"
#include "gui/common/Guarded.h"
#include "gui/editing/FilePick.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QKeySequence>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolBar>

namespace dv::ReportPreview {

namespace {

const QString kNothing = QStringLiteral("Nothing to print");

// A progress dialog for laying out or writing a long report; its Cancel
// stops the work at the next record.
class Progress {
public:
    Progress(QWidget *parent, const QString &what) : m_dialog(what, QStringLiteral("Cancel"), 0, 0, parent)
    {
        m_dialog.setWindowTitle(QStringLiteral("Printing"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
    }
    std::function<bool(int)> callback()
    {
        return [this](int records) {
            if (records % 50 == 0) {
                m_dialog.setLabelText(QStringLiteral("%1 records").arg(records));
                m_dialog.setValue(0);
                QApplication::processEvents();
            }
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

namespace {

ReportPainter painterOf(DataModule &dataModule, const ReportRequest &request)
{
    return [&dataModule, request](QPagedPaintDevice &device, const std::function<bool(int)> &progress) {
        Report report(dataModule, request);
        return report.paint(device, progress);
    };
}

// Whether the report has a record: lays out no more than the first one.
bool hasRecords(const ReportPainter &paint)
{
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter probe(&sink);
    // Stops after the first record: -1 then, 0 when there is none.
    return paint(probe, [](int records) { return records < 1; }) != 0;
}

} // namespace

bool hasRecords(DataModule &dataModule, const ReportRequest &request)
{
    return hasRecords(painterOf(dataModule, request));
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
    try {
        if (!hasRecords(paint)) {
            ShowInfo(kNothing);
            return false;
        }
    } catch (const EngineError &e) {
        ReportEngineError(e);
        return false;
    } catch (const ReportError &e) {
        ShowError(e.message);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("reportPreview"));
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        Progress progress(&preview, QStringLiteral("Laying out the report..."));
        try {
            if (paint(*target, progress.callback()) < 0)
                target->abort();
        } catch (const EngineError &e) {
            target->abort();
            ReportEngineError(e);
        } catch (const ReportError &e) {
            target->abort();
            ShowError(e.message);
        }
    });
    if (auto *bar = preview.findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *pdf = bar->addAction(QStringLiteral("Export to PDF..."));
        pdf->setObjectName(QStringLiteral("actExportPdf"));
        // The preview's toolbar takes no keyboard focus: a key reaches it.
        pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        pdf->setToolTip(QStringLiteral("Export to PDF (Ctrl+E)"));
        QObject::connect(pdf, &QAction::triggered, &preview, guardedSlot([&] { exportPdf(&preview, title, paint); }));
    }
    preview.exec();
    return true;
}

bool exportPdf(QWidget *parent, const QString &title, const ReportPainter &paint)
{
    FilePickRequest pick;
    pick.title = QStringLiteral("Export to PDF");
    pick.filters = QStringLiteral("PDF document|*.pdf");
    pick.selectedFilter = QStringLiteral("PDF document");
    pick.directory = QDir::homePath();
    pick.defaultSuffix = QStringLiteral("pdf");
    const QString path = PickSaveFile(parent, pick);
    if (path.isEmpty())
        return false;
    Progress progress(parent, QStringLiteral("Writing the PDF file..."));
    QString error;
    switch (writePdf(paint, title, path, progress.callback(), &error)) {
    case PdfResult::Written:
        return true;
    case PdfResult::NothingToPrint:
        ShowInfo(kNothing);
        return false;
    case PdfResult::Cancelled:
        return false;
    case PdfResult::Failed:
        ShowError(error.isEmpty() ? QStringLiteral("The PDF file could not be written.") : error);
        return false;
    }
    return false;
}

} // namespace dv::ReportPreview
