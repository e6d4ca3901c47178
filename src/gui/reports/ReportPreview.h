#pragma once

#include "core/reports/Reports.h"

class QPrintPreviewDialog;
class QWidget;

namespace dv {

class DataModule;

// Showing, printing and exporting a report. A report with no records is not
// shown: the user is told "Nothing to print".
namespace ReportPreview {

// Whether the report has at least one record (lays out no more than the first).
bool hasRecords(DataModule &dataModule, const ReportRequest &request);

// Print preview (zoom, pages, page set-up, print) on the report's page, with
// "Export to PDF" (Ctrl+E) and Print (Ctrl+P) in its menu and toolbar. False
// when there was nothing to print.
bool show(QWidget *parent, DataModule &dataModule, const ReportRequest &request);

// Asks for a file (proposed: the report's title in the documents folder) and
// writes the report to it as PDF, with a progress dialog whose Cancel leaves
// no file. True when the file was written; the main window's status bar
// (the preview's, from the preview) then tells where.
bool exportPdf(QWidget *parent, DataModule &dataModule, const ReportRequest &request);

// The same for any report, given its painter and title.
bool show(QWidget *parent, const QString &title, const ReportPainter &paint);
bool exportPdf(QWidget *parent, const QString &title, const ReportPainter &paint);

// The folder a PDF is proposed in: the user's documents folder (the home
// folder when there is none).
QString proposedPdfFolder();

// The preview's menu (File: print, export, page set-up, report settings,
// close; View: zoom and pages), its keys, its status bar and a Tab order
// through its toolbar.
void setUpKeys(QPrintPreviewDialog &preview, const QString &title, const ReportPainter &paint);

} // namespace ReportPreview
} // namespace dv
