#include "core/common/PathHelpers.h"

#include <QSysInfo>

namespace dv {

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

QString machineNameFrom(const QString &hostName)
{
    QString name;
    for (QChar c : hostName.left(15))
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            name += c;
    return name;
}

QString machineName() { return machineNameFrom(QSysInfo::machineHostName()); }

} // namespace dv
