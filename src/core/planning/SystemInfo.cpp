/*
 * Gathers where the program and its data live, how large the data are and how much room the data
 * drive has, then turns those facts into the System Information lines. read fills every field but
 * the screen size and pixel ratio, which the caller sets before passing the facts to lines. Any
 * size left at -1 prints as "unknown".
 */
#include "core/planning/SystemInfo.h"

#include "core/common/PathHelpers.h"
#include "core/datastore/Store.h"
#include "core/startup/NetDirIni.h"
#include "core/startup/StartupChecks.h"

#include <QDir>
#include <QLocale>
#include <QStorageInfo>

namespace dv::SystemInfo {

namespace {

// Gives the exact count with the locale's digit grouping, so 1234567 prints as "1,234,567 bytes"
// in an English locale; -1 (never read) prints "unknown".
QString bytesText(qint64 bytes)
{
    return bytes < 0 ? QStringLiteral("unknown") : QLocale().toString(bytes) + QStringLiteral(" bytes");
}

} // namespace

Facts read(Store &store, const QString &programFolder, const QString &dataFolder)
{
    Facts f;
    f.programFolder = QDir::toNativeSeparators(programFolder);
    f.server = store.kind() == Store::Kind::PostgreSQL;
    // A PostgreSQL store has no data folder, so this stays empty there and the drive check below
    // falls back to the program folder.
    f.dataFolder = f.server ? QString() : QDir::toNativeSeparators(dataFolder);
    f.netDir = NetDirIni::readNetDir(programFolder);
    f.privateDir = QDir::toNativeSeparators(StartupChecks::privateDirectory(programFolder, machineName()));
    const Store::Facts stored = store.facts();
    f.dataBytes = stored.bytes;
    f.serverVersion = stored.serverVersion;
    // The empty test uses f.dataFolder, which is empty on a server, but the path handed over is
    // the unconverted dataFolder argument.
    QStorageInfo drive(!f.dataFolder.isEmpty() ? dataFolder : programFolder);
    // When the path resolves to no volume, driveRoot stays empty and both sizes stay at -1.
    if (drive.isValid()) {
        drive.refresh();
        f.driveRoot = QDir::toNativeSeparators(drive.rootPath());
        f.freeBytes = drive.bytesAvailable();
        f.totalBytes = drive.bytesTotal();
    }
    return f;
}

QString megabytes(qint64 bytes)
{
    // Integer division rounds toward zero, so 5,767,168 bytes (5.5 × 1,048,576) prints "5 Mb".
    return bytes < 0 ? QStringLiteral("unknown") : QLocale().toString(bytes / 1048576) + QStringLiteral(" Mb");
}

QStringList lines(const Facts &f)
{
    QStringList l;
    l << QStringLiteral("Program path: %1").arg(f.programFolder);
    if (f.server)
        l << QStringLiteral("Data: PostgreSQL server %1").arg(f.serverVersion);
    else
        l << QStringLiteral("Data path: %1").arg(f.dataFolder);
    l << QStringLiteral("Netdir = %1").arg(f.netDir);
    l << QStringLiteral("Private = %1").arg(f.privateDir);
    if (f.server)
        l << QStringLiteral("Size of the database : %1").arg(bytesText(f.dataBytes));
    else
        l << QStringLiteral("Size of the data file : %1").arg(bytesText(f.dataBytes));
    // A drive that was not read is shown as "?" in both space lines.
    const QString drive = f.driveRoot.isEmpty() ? QStringLiteral("?") : f.driveRoot;
    l << QStringLiteral("Available space on %1: %2").arg(drive, megabytes(f.freeBytes));
    l << QStringLiteral("Total space on %1: %2").arg(drive, megabytes(f.totalBytes));
    // The ratio keeps three significant digits, so 1.25 prints "1.25" and 1.5 prints "1.5".
    l << QStringLiteral("Monitor Resolution: %1x%2 (device pixel ratio %3)")
             .arg(f.screen.width())
             .arg(f.screen.height())
             .arg(QLocale().toString(f.devicePixelRatio, 'g', 3));
    return l;
}

} // namespace dv::SystemInfo
