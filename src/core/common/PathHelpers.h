#pragma once

#include <QString>

namespace dv {

// folder + "/" + name, without doubling a separator the folder already ends
// with ("/", or "\" in a folder written the Windows way).
QString joinPath(const QString &folder, const QString &name);

// This workstation's name as the system reports it, cut to 15 characters and
// reduced to the letters A-Z, a-z and the digits; empty when unreadable.
QString machineName();
// The same reduction applied to a given host name.
QString machineNameFrom(const QString &hostName);

} // namespace dv
