#pragma once

#include <QString>

namespace dv {

// "NETDIR.INI" beside the program (see workstationFolder): section "Options", key "NetDir", the
// table engine's network control directory as the sibling program netdir
// writes it. A plain INI file; section and key names ignore letter case.
namespace NetDirIni {

// The folder of this workstation's own files (NETDIR.INI, the private
// directory): the program's folder, where a copy run from its own folder
// keeps them; for a program installed by the package manager (under /usr,
// which belongs to the package manager), the user's data folder
// (~/.local/share/dayvault).
QString workstationFolder(const QString &programFolder);

// NETDIR.INI in the workstation folder.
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
