// Where the alarm file is, apart from the rest of the alarm file's code: the
// alarm monitor needs only this, not the tables behind the file.

#include "core/alarms/AlxFile.h"
#include "core/datastore/AliasConfig.h"

#include <QStandardPaths>

namespace dv::AlxFile {

QString fileName() { return QStringLiteral("users.alx"); }

QString folderFor(const AliasSettings &alias)
{
    if (!alias.isPostgres())
        return alias.path;
    if (!alias.alarmFolder.isEmpty())
        return alias.alarmFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/dayvault/alarms/") +
           alias.name.toLower();
}

} // namespace dv::AlxFile
