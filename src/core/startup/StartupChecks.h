#pragma once

#include "core/datastore/AliasConfig.h"

#include <QString>
#include <functional>
#include <memory>

namespace dv {

class Store;

// What the engine checks of the start-up leave behind for the rest of the run.
struct EngineSetup {
    QString netDir;      // from NETDIR.INI
    QString privateDir;  // program folder/Priv/<first 8 of machineName>
    QString dataFolder;  // aliasPath("PLANDEX"); empty for a server store without PATH
    AliasSettings alias; // the PLANDEX alias
    std::unique_ptr<Store> store;
};

// The start-up checks before anyone logs in: the network control directory,
// the private directory, the alias PLANDEX and its data folder, and opening
// the store with the credentials of the configuration. Every failure is shown
// through the Prompter and ends the start-up; nothing is retried.
class StartupChecks {
public:
    using ProgramStarter = std::function<bool(const QString &programPath)>;

    static constexpr const char *AliasName = "PLANDEX";

    // Steps one to seven; false when the program must end. startProgram runs
    // the netdir tool when the user asks for it.
    static bool run(const QString &programFolder, const QString &machineName, const ProgramStarter &startProgram,
                    EngineSetup &setup);

    static QString privateDirectory(const QString &programFolder, const QString &machineName);
};

} // namespace dv
