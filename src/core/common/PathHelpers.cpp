#include "core/common/PathHelpers.h"

#include <QSysInfo>

namespace dv {

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

QString MachineNameFrom(const QString &hostName)
{
    QString name;
    for (QChar c : hostName.left(15))
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            name += c;
    return name;
}

QString MachineName() { return MachineNameFrom(QSysInfo::machineHostName()); }

} // namespace dv
