#pragma once

#include "core/datastore/Table.h"

#include <QPageLayout>

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;

namespace dv {

class DataModule;
class Store;
struct FilterSettings;
class ReportRecords;
struct ReportLayout;
struct ReportSettings;

// The six printed reports.
enum class ReportKind { DailySummary, DailyDetails, TodoSummary, TodoDetails, Holidays, Mail };

QString reportTitle(ReportKind kind);
// The command-line names: daily-summary, daily-details, todo-summary,
// todo-details, holidays, mail.
QString reportName(ReportKind kind);
std::optional<ReportKind> parseReportName(const QString &name);
// The orientation the report is laid out in: landscape for the summaries of
// tasks and to-dos and for the holidays, portrait for the others.
QPageLayout::Orientation reportOrientation(ReportKind kind);

// Flags as printed: summaries "Yes" or "-", details "Yes" or "No". A value is
// true when its text, upper-cased, is "TRUE".
bool reportFlagTrue(const QString &value);
QString summaryFlag(const QString &value);
QString detailFlag(const QString &value);

struct ReportRequest {
    ReportKind kind = ReportKind::DailySummary;
    // Daily tasks and messages: only those dated within [from, to] (a null
    // date leaves that end open).
    QDate from, to;
    // Tasks and to-dos: only the record with this key (an editor's Print).
    QString onlyRecno;
    // "Printed by" in the footer; messages: the recipient whose messages are
    // listed (empty: every message).
    QString userId;
    // Tasks and to-dos: the filter applied (nullptr: the program's filter,
    // or only the private rule when there is none). The private rule reads
    // the session's user.
    const FilterSettings *filter = nullptr;
    // Order of tasks and to-dos; empty: by date and time, to-dos by category.
    QStringList orderFields;
    // Messages: further selection by the mail browser (empty: none).
    Table::Filter messageFilter;
    // The moment printed in the footers (null: now).
    QDateTime printedAt;
    // Paper, margins, orientation and font (nullptr: this workstation's
    // choices, ReportSettings::current()).
    const ReportSettings *settings = nullptr;
};

// Lays out and paints one report on its own table handles of the data
// module's store.
class Report {
public:
    Report(DataModule &dataModule, ReportRequest request);
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    const ReportLayout &layout() const { return *m_layout; }

    // Pages painted; 0: no record, nothing painted; -1: cancelled by the
    // progress callback (called after each record). Throws EngineError when a
    // table cannot be read and ReportError when the device cannot be painted.
    int paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress = {});
    int recordsPrinted() const { return m_records; }

private:
    DataModule &m_dataModule;
    ReportRequest m_request;
    std::unique_ptr<ReportLayout> m_layout;
    // The records: this table, selected and put in order for the request.
    QString m_table;
    void (*m_select)(Table &, const ReportRequest &) = nullptr;
    std::unique_ptr<ReportRecords> m_source;
    int m_records = 0;
};

// A one-column list of one field of a table in key order, titled (the
// category and subject lists' Print), on this workstation's paper and font.
// Paints as Report does.
class ListReport {
public:
    ListReport(Store &store, const QString &table, const QString &field, const QString &title, const QString &userId,
               const QDateTime &printedAt = QDateTime());
    ~ListReport();
    ListReport(const ListReport &) = delete;
    ListReport &operator=(const ListReport &) = delete;
    int paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress = {});

private:
    std::unique_ptr<ReportLayout> m_layout;
    std::unique_ptr<ReportRecords> m_source;
};

enum class PdfResult { Written, NothingToPrint, Cancelled, Failed };

// Writes the report to a PDF file, atomically: the file appears only when the
// whole report was written; with no record, on cancel or failure no file is
// written and an existing file is left as it was. error receives the reason of
// a failure.
PdfResult writePdf(DataModule &dataModule, const ReportRequest &request, const QString &path,
                   const std::function<bool(int records)> &progress = {}, QString *error = nullptr);

// The same for any report: paint paints it on the device it is given (as
// Report::paint does) and returns its page count.
using ReportPainter = std::function<int(QPagedPaintDevice &, const std::function<bool(int records)> &)>;
// With a page, the report is written on that page (what a preview shows)
// instead of its own.
PdfResult writePdf(const ReportPainter &paint, const QString &title, const QString &path,
                   const std::function<bool(int records)> &progress = {}, QString *error = nullptr,
                   const QPageLayout *page = nullptr);

// A file name for the report: its title with the characters that file
// systems refuse replaced, and ".pdf".
QString pdfFileName(const QString &title);

} // namespace dv
