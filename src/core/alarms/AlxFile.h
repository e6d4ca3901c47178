#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace dv {

struct AliasSettings;
class DataModule;
class Table;

// The hand-off file "users.alx" in the shared data folder, from which the
// alarm program takes every user's next alarms and pending mail. One line
// per alarm or mail, five fields separated by tabs, each line ended by CR LF:
//   alarm: user ID or "Everybody", alarm moment as a day count, Recno,
//          sound file, subject
//   mail:  user ID, moment of the first pending mail, "0", "", "Dayvault Pro Mail"
namespace AlxFile {

QString fileName(); // "users.alx"

// The folder of the alias's alarm file: the data folder of an SQLite alias
// (shared by the office's workstations); for a database server, this
// workstation's folder: the alias's ALARMFOLDER, else "dayvault/alarms/<alias>"
// in the user's data folder (~/.local/share).
QString folderFor(const AliasSettings &alias);

// One line without its line end. The day count is written in the general
// number format (up to 15 significant digits, no trailing zeros).
QString line(const QString &who, double dayCount, const QString &recno, const QString &soundFile,
             const QString &subject);

// The lines for today: alarms due from today to today + 3 days that are on
// and not done (one line per assignee, or one for "Everybody"), in order of
// their alarm moment; then the users whose pending mail dates from today, in
// key order. dump is an events handle (its index is switched to
// "iAlarmDateTime"), users a users handle; both are closed afterwards.
QStringList lines(Table &dump, Table &users, const QDate &today);

// Rebuilds the file in the data folder. The file is written to a temporary
// file beside it and renamed over it, so a reader never sees half a file.
// Returns whether the file was written; when not, error (if given) says why
// in words for the user, and the failure is logged.
bool write(const QString &dataFolder, const QStringList &lines, QString *error = nullptr);

} // namespace AlxFile

// How a rebuild of the hand-off file ended.
struct AlxResult {
    enum class Outcome {
        Written,
        NotWritten, // the file could not be written (no folder, a read-only folder, a full disk)
        NotRead,    // the tables could not be read
    };
    Outcome outcome = Outcome::Written;
    QString error;               // why, in words for the user (empty when written)
    bool connectionLost = false; // NotRead because the database server cannot be reached

    bool written() const { return outcome == Outcome::Written; }
    explicit operator bool() const { return written(); }
};

// Rebuilds the hand-off file from the data module's tblDump and
// tblDumpUsers into the data folder. Never throws, because the hand-off file
// must never stop the command that asked for it; a failure is logged and
// returned, so that the caller can tell the user that alarms no longer
// reach the alarm program.
AlxResult writeOutAlxFile(DataModule &data, const QString &dataFolder);

} // namespace dv
