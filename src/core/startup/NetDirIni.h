#pragma once

#include <QString>

namespace dv {

// "NETDIR.INI" beside the program: section "Options", key "NetDir", the
// table engine's network control directory as the sibling program netdir
// writes it. A plain INI file; section and key names ignore letter case.
namespace NetDirIni {

QString filePath(const QString &programFolder);

// The NetDir value with one trailing "/" removed; "xx" when the file or the
// key is missing.
QString readNetDir(const QString &programFolder);

// True when the value means "not set up": "xx", empty or only spaces.
bool isUnset(const QString &netDir);

// Writes NetDir (keeping the file's other lines). False with `error` filled
// when the file cannot be written.
bool writeNetDir(const QString &programFolder, const QString &netDir, QString *error = nullptr);

} // namespace NetDirIni
} // namespace dv
