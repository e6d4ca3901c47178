#pragma once

#include "core/datastore/Schema.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

namespace dv {

class Store;
struct FilterSettings;

// Carrying tasks and to-dos between two installations (a laptop and the
// office): Transfer out writes the tasks of a date range and the to-dos, as
// the filter lets them through, into the transfer file; Transfer in merges
// such a file into this store by Recno.
namespace Transfer {

// The transfer tables: SQLite database files, each holding one table of the
// same name with the fields of the tasks or to-dos table in their order
// (descriptions and notes inside).
const TableDef &taskTable(); // "xfertask"
const TableDef &todoTable(); // "xfertodo"

// The log of what transfers brought in: per record (kind "E" task, "T"
// to-do, and Recno) the edit stamp as it was last received, from which
// archive and when. Made in the store by the first Transfer in.
const TableDef &logTable(); // "taskxlog"

// Shows a line in the status line (or on a terminal); returns false to stop.
using Progress = std::function<bool(const QString &status)>;

struct OutRequest {
    QString folder; // where <userId>xfer.zip goes
    QString userId; // the sending user: names the archive
    QDate from, to; // the tasks' dates, both included
    // The filter and privacy the tasks and to-dos go through; nullptr: the
    // program's filter (none when the program has no filter yet).
    const FilterSettings *filter = nullptr;
    QStringList todoOrder; // the to-do view's order; empty: by Recno
};

struct OutResult {
    bool ok = false;
    bool cancelled = false;
    QString error;
    QString archivePath;
    int tasks = 0;
    int todos = 0;
};

OutResult transferOut(Store &store, const OutRequest &request, const Progress &progress = {});

// One record of the summary.
struct Line {
    bool todo = false;
    QString recno;
    QDate date; // tasks
    QTime time;
    QString subject;
    bool deletedHere = false; // skipped since deleted
    QString reason;           // not transferred: why
    // Changed on both computers: the edit stamps and editors of both sides.
    QDate hereEditDate, thereEditDate;
    QTime hereEditTime, thereEditTime;
    QString hereEditWho, thereEditWho;
};

// The line as the summary shows it: "   <date> <time> <subject>" for a task,
// "   To-do : <subject>" for a to-do (subject cut to 50 characters), with
// " (skipped since deleted)" for a record deleted here.
QString lineText(const Line &line);

struct InRequest {
    QString archive;
    bool restrictDates = false; // pass over existing records edited outside from..to
    QDate from, to;
    bool dryRun = false;  // work out the lists, write nothing
    qint64 memberCap = 0; // 0: the archive's default cap
};

struct InResult {
    bool ok = false;
    bool refused = false; // the archive was not accepted (nothing written)
    bool cancelled = false;
    QString error;
    QList<Line> added, updated, skipped, notTransferred, changedOnBoth;
};

// Checks the archive, then merges tasks and to-dos in one store transaction:
// a failure or a cancel leaves the store as it was.
InResult transferIn(Store &store, const InRequest &request, const Progress &progress = {});

// The summary text: the added, updated and skipped lines under their
// headings, then the records not transferred and those changed on both
// computers when there are any.
QString summaryText(const InResult &result);

} // namespace Transfer

} // namespace dv
