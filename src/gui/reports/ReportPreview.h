#pragma once

#include "core/reports/Reports.h"

class QWidget;

namespace dv {

class DataModule;

// Showing, printing and exporting a report. A report with no records is not
// shown: the user is told "Nothing to print".
namespace ReportPreview {

// Whether the report has at least one record (lays out no more than the first).
bool hasRecords(DataModule &dataModule, const ReportRequest &request);

// Print preview (zoom, pages, page set-up, print) with "Export to PDF..." in
// its toolbar. False when there was nothing to print.
bool show(QWidget *parent, DataModule &dataModule, const ReportRequest &request);

// Asks for a file and writes the report to it as PDF, with a progress dialog
// whose Cancel leaves no file. True when the file was written.
bool exportPdf(QWidget *parent, DataModule &dataModule, const ReportRequest &request);

// The same for any report, given its painter and title.
bool show(QWidget *parent, const QString &title, const ReportPainter &paint);
bool exportPdf(QWidget *parent, const QString &title, const ReportPainter &paint);

} // namespace ReportPreview
} // namespace dv
