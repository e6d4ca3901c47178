#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QIODevice;

namespace dv {

class DataModule;

// Called now and then during long work with how far it got; returning false
// cancels it.
using ExchangeProgress = std::function<bool(qint64 done, qint64 total)>;

// Files larger than this are refused by the iCalendar import.
constexpr qint64 kMaxIcsImportSize = 20 * 1024 * 1024;

// ---- Export ---------------------------------------------------------------

struct IcsExportRequest {
    // Tasks dated within [from, to]; an invalid date leaves that end open.
    QDate from, to;
    // Whose view is written: that user's privacy (another user's private task
    // stays out) and, with throughFilter, the program's filter as it stands
    // (FilterSettings::instance(); the caller loads that user's settings
    // into it). Empty: the session's user.
    QString userId;
    // Only this task (its primary key), e.g. the selected one.
    std::optional<QVariantList> taskKey;
    bool throughFilter = true;
};

struct IcsExportResult {
    bool ok = false;
    bool cancelled = false;
    int written = 0;
    QString error;
};

// Writes the tasks as an iCalendar (RFC 5545) file, built and written by
// libical: one VEVENT per task with UID (the task's key), DTSTART and DTEND
// (in UTC; a task without a time as an all-day event), SUMMARY, DESCRIPTION
// (plain text), CATEGORIES, CLASS, PRIORITY, CREATED, LAST-MODIFIED, a
// VALARM for a task with an alarm, COMPLETED for a done task and RELATED-TO
// the first task of its repeat series. The file is replaced atomically:
// on failure or cancel the old file stays as it was.
IcsExportResult exportIcsFile(DataModule &data, const IcsExportRequest &req, const QString &fileName,
                              const ExchangeProgress &progress = {});

// ---- Import ---------------------------------------------------------------

struct IcsImportItem {
    enum Kind {
        Add,         // a new task
        Update,      // the task with this key, whose copy in the file is newer
        Exists,      // the task with this key exists, and the file's copy is not newer
        Deleted,     // a task with this key was deleted here: not brought back
        Unsupported, // cannot be represented; reason says why
    };
    QString uid;
    QString subject;
    QDateTime start;     // local time
    bool allDay = false; // a task without a time
    int minutes = 0;
    Kind kind = Add;
    QString reason;

    // What the import writes: the task's key, its series' first task (empty:
    // none) and the values of the events table's fields by field name.
    QString recno;
    QString masterRecno;
    QVariantMap fields;
    QDateTime lastModified; // local; invalid when the file does not say
};

struct IcsImportPlan {
    QList<IcsImportItem> items; // in file order (occurrences of a series by date, changed ones last)
    QString error;              // the whole file was refused: nothing is imported
    bool cancelled = false;
    bool ok() const { return error.isEmpty() && !cancelled; }
    int count(IcsImportItem::Kind kind) const;
};

// Reads an iCalendar file (at most kMaxIcsImportSize, UTF-8 text) with
// libical and decides for each event what the import would do, changing
// nothing. Times in a named zone (VTIMEZONE of the file or a zone the system
// knows), in UTC or floating become this workstation's local time; all-day
// events become tasks without a time; a repeat rule is expanded within
// [from, to] (invalid: from the event's start, up to a year after today),
// leaving out EXDATE dates and occurrences the file changes separately (those
// come as they were changed, when they fall within the dates). Single events
// are listed whatever their date.
// The task's key remembers the UID, so that the same event meets the same
// task again: the UID itself when it fits the key field and is plain ASCII
// (the program's own keys, most programs' UIDs), else "ics" and the SHA-1 of
// the UID; an occurrence of a repeating event "ics" and the SHA-1 of the UID
// and its original start, the first occurrence being the series' master.
IcsImportPlan planIcsImport(DataModule &data, const QString &fileName, QDate from, QDate to,
                            const ExchangeProgress &progress = {});
IcsImportPlan planIcsImport(DataModule &data, QIODevice &device, QDate from, QDate to,
                            const ExchangeProgress &progress = {});

struct IcsImportResult {
    bool ok = false;
    bool cancelled = false;
    int added = 0, updated = 0, skipped = 0;
    QString error;
};

// Adds and updates the tasks of the plan in one store transaction, through
// the record rules of the data module (defaults, stamps, alarm moment), and
// adds categories the office does not have yet to its list: on failure or
// cancel nothing is kept.
IcsImportResult applyIcsImport(DataModule &data, const IcsImportPlan &plan, const ExchangeProgress &progress = {});

// The word taskutil prints for a kind: add, update, exists, deleted,
// unsupported.
QString icsImportKindWord(IcsImportItem::Kind kind);

} // namespace dv
