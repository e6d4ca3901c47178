/*
 * Builds and writes the hand-off file for the alarm program. lines() reopens the events handle on
 * the alarm index, reads a four-day alarm range, then reads the users handle for today's pending
 * mail, turning each hit into one tab-separated text via line(). write() puts those texts into a
 * QSaveFile with CR LF ends and commits it. writeOutAlxFile chains the two and turns a read or
 * write failure into an AlxResult rather than an exception. A Closer closes each handle on every
 * way out of lines().
 */
#include "core/alarms/AlxFile.h"

#include "core/alarms/AlarmsLog.h"
#include "core/common/Clock.h"
#include "core/common/PathHelpers.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/Table.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

#include <QLocale>
#include <QSaveFile>

namespace dv::AlxFile {

namespace {
// Closes a handle however the rebuild ends.
struct Closer {
    Table &t;
    ~Closer()
    {
        try {
            if (t.isOpen())
                t.close();
        } catch (const std::exception &e) {
            // A destructor must not throw: the rebuild's outcome stands.
            qCWarning(lcAlarms) << "Closing a handle after the alarm file rebuild failed:" << e.what();
        }
    }
};

// Example: a day count of 45373.5 gives "45373.5", or "45373,5" where the locale's separator is a
// comma; 45373.0 gives "45373".
QString generalNumber(double value)
{
    // "%g" with 15 significant digits: no exponent for any date, no trailing
    // zeros; the workstation's decimal separator (the default locale's: the
    // system's, as the program never sets another).
    QString text = QString::number(value, 'g', 15);
    // Only the point needs swapping: QString::number never inserts group separators.
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}
} // namespace

QString line(const QString &who, double dayCount, const QString &recno, const QString &soundFile,
             const QString &subject)
{
    const QChar tab(QLatin1Char('\t'));
    // No line end here; write() appends CR LF after each line.
    return who + tab + generalNumber(dayCount) + tab + recno + tab + soundFile + tab + subject;
}

QStringList lines(Table &dump, Table &users, const QDate &today)
{
    QStringList out;
    {
        // Declared before the close and reopen, so the events handle is closed even when open(),
        // setRange() or a field read throws.
        Closer closer{dump};
        // The handle is closed before its index is switched and reopened after, so the range below
        // applies to the alarm date-and-time index.
        if (dump.isOpen())
            dump.close();
        dump.setIndexName(IndexNames::AlarmDateTime);
        dump.open();
        // For today D the range covers alarm dates D through D+3.
        dump.setRange(today, today.addDays(3));
        for (dump.first(); !dump.eof(); dump.next()) {
            // Skips tasks whose alarm is off and tasks already done.
            if (!dump.asBoolean(Fields::Events::Alarm) || dump.asBoolean(Fields::Events::Done))
                continue;
            const double moment =
                toDayCount(dump.asDate(Fields::Events::AlarmDate), dump.asTime(Fields::Events::AlarmTime));
            const QString recno = dump.asString(Fields::Events::Recno);
            const QString sound = dump.asString(Fields::Events::AlarmFile);
            const QString subject = dump.asString(Fields::Events::Subject);
            const QString who = dump.asString(Fields::Events::Who);
            // "Everybody" gives one line with that text as the user; any other Who text is split
            // into its IDs, so three IDs give three lines with the same moment, Recno and subject.
            const QStringList targets = who == everybodyText() ? QStringList{who} : parseWhoList(who);
            for (const QString &user : targets)
                out << line(user, moment, recno, sound, subject);
        }
        // Drops the range before the Closer closes the handle, so the handle is not left limited
        // to these dates.
        dump.cancelRange();
    }
    {
        // Unlike the events handle, the users handle is opened only when closed and read in
        // whatever index it already has.
        Closer closer{users};
        if (!users.isOpen())
            users.open();
        for (users.first(); !users.eof(); users.next()) {
            // Only mail whose pending date is today is announced; other dates are skipped.
            if (users.asDate(Fields::Users::PendingIOMailDate) != today)
                continue;
            const double moment = toDayCount(users.asDate(Fields::Users::PendingIOMailDate),
                                             users.asTime(Fields::Users::PendingIOMailTime));
            out << line(users.asString(Fields::Users::Who), moment, QStringLiteral("0"), QString(),
                        QStringLiteral("Dayvault Pro Mail"));
        }
    }
    return out;
}

bool write(const QString &dataFolder, const QStringList &lines, QString *error)
{
    // Each failure path logs, stores the message when error is given, and returns false through
    // this one lambda.
    const auto fail = [error](const QString &why) {
        qCWarning(lcAlarms).noquote() << why;
        if (error)
            *error = why;
        return false;
    };
    if (dataFolder.isEmpty())
        return fail(QStringLiteral("The alarm file %1 cannot be written: no data folder is known.").arg(fileName()));
    const QString path = joinPath(dataFolder, fileName());
    // QSaveFile writes to a temporary file and replaces path only on commit(); returning before
    // commit leaves any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("The alarm file %1 cannot be written: %2").arg(path, file.errorString()));
    for (const QString &l : lines) {
        // Single write results are not checked: QSaveFile remembers a failed write and commit()
        // then fails.
        file.write(l.toUtf8());
        file.write("\r\n", 2);
    }
    if (!file.commit())
        return fail(QStringLiteral("The alarm file %1 cannot be written: %2").arg(path, file.errorString()));
    return true;
}

} // namespace dv::AlxFile

namespace dv {

AlxResult writeOutAlxFile(DataModule &data, const QString &dataFolder)
{
    AlxResult result;
    QStringList lines;
    // A secondary write: whatever fails here must not fail the command
    // that asked for it, but it is logged and returned, never dropped.
    try {
        lines = AlxFile::lines(data.tblDump, data.tblDumpUsers, Clock::today());
    } catch (const EngineError &e) {
        qCWarning(lcAlarms).noquote() << "The alarms for the alarm file cannot be read:" << e.message();
        result.outcome = AlxResult::Outcome::NotRead;
        result.error = QStringLiteral("The alarms cannot be read: %1").arg(e.message());
        result.connectionLost = e.connectionLost();
        return result;
    }
    // write() has already logged the failure and filled result.error.
    if (!AlxFile::write(dataFolder, lines, &result.error))
        result.outcome = AlxResult::Outcome::NotWritten;
    return result;
}

} // namespace dv
