/*
 * Parses the hand-off text into entries. It reads at most cap + 1 bytes so an oversize input is
 * refused whole, decodes UTF-8, then splits into lines and tab fields, skipping and logging
 * malformed lines by their 1-based number. readHandOffFile opens the path and hands the file to
 * readHandOff. An open failure or an oversize input gives ok false with an error; every other
 * input gives ok true, even when every line was skipped.
 */
#include "core/alarmmonitor/HandOffReader.h"

#include "core/alarmmonitor/AlarmMonitorLog.h"
#include "core/datastore/DayCount.h"

#include <QFile>
#include <QStringDecoder>
#include <cmath>

namespace dv {

namespace {

// The day count in the general number format, with "." or the
// workstation's "," as the decimal separator.
bool parseDayCount(QString text, double &value)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = text.toDouble(&ok);
    // Day 1 is 31 December 1899; anything beyond year 9999 is no date.
    return ok && std::isfinite(value) && value > 0 && value < 2958466;
}

} // namespace

HandOffRead readHandOff(QIODevice &device, qint64 cap)
{
    HandOffRead result;
    // Reading one byte past the cap tells an input of exactly cap bytes from a larger one.
    const QByteArray bytes = device.read(cap + 1);
    if (bytes.size() > cap) {
        result.error = QStringLiteral("The alarm file is larger than %1 bytes and is not read").arg(cap);
        qCWarning(lcAlarmMonitor).noquote() << result.error;
        return result;
    }
    // The program writes UTF-8; a file of another character set still
    // gives its lines, with the odd character replaced.
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    int number = 0;
    // Splitting on LF and chopping a trailing CR takes both CR LF and a bare LF; the empty piece
    // after a final newline is passed over as blank.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        ++number;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QList<QStringView> fields = line.split(QLatin1Char('\t'));
        double dayCount = 0;
        const auto skip = [&](const char *why) {
            ++result.skipped;
            qCWarning(lcAlarmMonitor).noquote()
                << QStringLiteral("Alarm file line %1 skipped: %2").arg(number).arg(QLatin1String(why));
        };
        if (fields.size() < 5) {
            skip("fewer than five fields");
            continue;
        }
        if (fields[0].trimmed().isEmpty()) {
            skip("no user");
            continue;
        }
        if (!parseDayCount(fields[1].toString(), dayCount)) {
            skip("the moment is no date");
            continue;
        }
        HandOffEntry entry;
        entry.who = fields[0].trimmed().toString();
        entry.moment = fromDayCount(dayCount);
        entry.recno = fields[2].trimmed().toString();
        entry.soundFile = fields[3].toString();
        // A subject holding a tab keeps it.
        entry.subject =
            line.mid(fields[0].size() + fields[1].size() + fields[2].size() + fields[3].size() + 4).toString();
        // recno is trimmed before the compare, so " 0 " also makes a mail line.
        entry.kind = entry.recno == QLatin1String("0") ? HandOffEntry::Kind::Mail : HandOffEntry::Kind::Alarm;
        // The converted moment is checked too; an invalid result skips the line with the same
        // reason as an unparsable number.
        if (!entry.moment.isValid()) {
            skip("the moment is no date");
            continue;
        }
        result.entries << entry;
    }
    result.ok = true;
    return result;
}

HandOffRead readHandOffFile(const QString &path, qint64 cap)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        HandOffRead result;
        result.error = QStringLiteral("The alarm file %1 cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    return readHandOff(file, cap);
}

} // namespace dv
