#include "core/startup/StartupChecks.h"

#include "core/common/PathHelpers.h"
#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/records/Tables.h"
#include "core/startup/NetDirIni.h"

#include <QDir>
#include <QFileInfo>

namespace dv {

namespace {

bool aliasConfigUnreadable()
{
    const QFileInfo config(AliasConfig::configFilePath());
    return config.exists() && (!config.isFile() || !config.isReadable());
}

} // namespace

QString StartupChecks::privateDirectory(const QString &programFolder, const QString &machineName)
{
    return joinPath(joinPath(NetDirIni::workstationFolder(programFolder), QStringLiteral("Priv")), machineName.left(8));
}

bool StartupChecks::run(const QString &programFolder, const QString &machineName, const ProgramStarter &startProgram,
                        EngineSetup &setup)
{
    // The network control directory. Our engine does not use it, but every
    // workstation still has to be set up with the netdir tool.
    setup.netDir = NetDirIni::readNetDir(programFolder);
    if (NetDirIni::isUnset(setup.netDir)) {
        if (askYesNo(QStringLiteral("The shared network control directory has not been initialized.  "
                                    "Do you wish to run the NETDIR command now?"),
                     Prompter::Kind::Info) &&
            startProgram)
            startProgram(joinPath(programFolder, QStringLiteral("netdir")));
        return false;
    }

    setup.privateDir = privateDirectory(programFolder, machineName);
    QDir().mkpath(setup.privateDir);
    if (!QFileInfo(setup.privateDir).isDir()) {
        showError(QStringLiteral("Could not create the private directory ") + setup.privateDir);
        return false;
    }

    // The alias question can only fail when the engine configuration exists
    // but cannot be read: the same file must be readable on every workstation.
    if (aliasConfigUnreadable()) {
        showError(QStringLiteral(
            "It appears that there is a conflict with the netdir settings. There may be differences from machine to "
            "machine with the netdir setting. Check the netdir.ini file on each machine. The netdir.ini file will be "
            "in the same folder as the plandex.exe file"));
        showError(QStringLiteral("You will need to delete the pdoxusrs.net, pdoxusrs.lck and paradox.lck files.  "
                                 "Use the killpdox.exe program to delete these files."));
        return false;
    }
    const auto alias = AliasConfig::alias(QString::fromLatin1(AliasName));
    if (!alias) {
        showError(QStringLiteral("The PLANDEX alias \"PLANDEX\" does not exist. Run BDEADMIN.EXE to repair."));
        return false;
    }
    setup.alias = *alias;

    // A server store needs no folder; when its alias names one anyway (for the
    // priority list), that folder must exist like an SQLite data folder.
    setup.dataFolder = aliasPath(QString::fromLatin1(AliasName));
    const bool needsFolder = !setup.alias.isPostgres() || !setup.dataFolder.isEmpty();
    if (needsFolder && (setup.dataFolder.isEmpty() || !QFileInfo(setup.dataFolder).isDir())) {
        showError(QStringLiteral("The folder \"") + setup.dataFolder +
                  QStringLiteral("\" aliased by DAYVAULT PRO does not exist.  Run BDEADMIN.EXE to repair."));
        return false;
    }

    // Opening the store hands the engine the credentials of the configuration
    // (the server password from the alias or ~/.pgpass). A data folder that
    // cannot be opened gets the busy-folder advice; a server that cannot be
    // reached or refuses the login is reported in the engine's own words.
    try {
        setup.store = openOfficeStore(setup.alias);
    } catch (const EngineError &e) {
        if (setup.alias.isPostgres())
            showError(e.message());
        else
            showError(QStringLiteral("Could not open Dayvault Pro ... directory busy.  Delete the p*.lck and p*.net "
                                     "files and try again."));
        return false;
    }
    return true;
}

} // namespace dv
