/*
 * Reads and writes the NetDir key of the Options section in NETDIR.INI, a line-based INI file kept
 * in the workstation folder. Reading and writing both start from readLines, which turns CRLF into
 * LF, and both use the same section-line and key-line tests. The reader takes the first NetDir
 * line found under any Options header. The writer changes the first NetDir line of the first
 * Options section, or adds one, and keeps every other line as it was. The whole file is then
 * rewritten through QSaveFile with CRLF line endings.
 */
#include "core/startup/NetDirIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace dv::NetDirIni {

namespace {

const QString kSection = QStringLiteral("Options");
const QString kKey = QStringLiteral("NetDir");

QStringList readLines(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives no lines. readNetDir turns that into "xx", and
    // writeNetDir into a new file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // Dropping the empty piece after a final newline keeps "a\nb\n" at two lines, so each rewrite
    // does not add another blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    // Only the ends of the trimmed line are tested: "[ Options ]" names "Options", while
    // "[Options] ; note" is not a section line.
    if (!t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool isKeyLine(const QString &line, QString *value = nullptr)
{
    const int eq = line.indexOf(u'=');
    // eq <= 0 rejects lines without '=' and lines that begin with it. The key is trimmed and
    // compared without regard to case, so "netdir = X" matches and gives the value "X".
    if (eq <= 0 || line.left(eq).trimmed().compare(kKey, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

} // namespace

QString workstationFolder(const QString &programFolder)
{
    const QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    // A folder equal to /usr, /bin or /sbin, or inside one, gets the user's data folder.
    // "/usrlocal" does not match, because the test needs the '/' after the root.
    for (const char *system : {"/usr", "/bin", "/sbin"}) {
        const QString root = QLatin1String(system);
        if (folder == root || folder.startsWith(root + QLatin1Char('/')))
            return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                .filePath(QStringLiteral("dayvault"));
    }
    // Any other folder is returned exactly as passed, not cleaned. writeNetDir depends on this
    // when it compares the result with programFolder.
    return programFolder;
}

QString filePath(const QString &programFolder)
{
    return QDir(workstationFolder(programFolder)).filePath(QStringLiteral("NETDIR.INI"));
}

QString readNetDir(const QString &programFolder)
{
    // This value is kept when there is no file, no Options section or no key.
    QString value = QStringLiteral("xx");
    bool inSection = false;
    for (const QString &line : readLines(filePath(programFolder))) {
        QString name;
        if (isSectionLine(line, &name)) {
            // Every section header resets inSection, so a NetDir key under another section is
            // ignored.
            inSection = name.compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString v;
        if (inSection && isKeyLine(line, &v)) {
            value = v;
            break;
        }
    }
    // Only one trailing slash is removed: "/srv/net//" becomes "/srv/net/".
    if (value.endsWith(u'/'))
        value.chop(1);
    return value;
}

bool isUnset(const QString &netDir) { return netDir == QLatin1String("xx") || netDir.trimmed().isEmpty(); }

bool writeNetDir(const QString &programFolder, const QString &netDir, QString *error)
{
    QStringList lines = readLines(filePath(programFolder));
    const QString entry = kKey + u'=' + netDir;
    int sectionAt = -1;
    bool written = false;
    // The search stops at the first key line inside the first Options section. The next section
    // header after Options ends the search without the key.
    for (int i = 0; i < lines.size() && !written; ++i) {
        QString name;
        if (isSectionLine(lines[i], &name)) {
            if (sectionAt >= 0)
                break; // end of our section without the key
            if (name.compare(kSection, Qt::CaseInsensitive) == 0)
                sectionAt = i;
        } else if (sectionAt >= 0 && isKeyLine(lines[i])) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (sectionAt < 0) {
            // A new section is separated from earlier content by one blank line, unless the file
            // is empty or already ends with a blank line.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << u'[' + kSection + u']' << entry;
        } else {
            // A section that lacks the key gets it directly under its header.
            lines.insert(sectionAt + 1, entry);
        }
    }
    // The user's own folder is made on first use; a program folder is never.
    const QString folder = workstationFolder(programFolder);
    if (folder != programFolder)
        QDir().mkpath(folder);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile f(filePath(programFolder));
    if (f.open(QIODevice::WriteOnly)) {
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        if (f.commit())
            return true;
    }
    // error receives QSaveFile's message, whether the open or the commit failed.
    if (error)
        *error = f.errorString();
    return false;
}

} // namespace dv::NetDirIni
