#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

// One alias of the engine configuration file: an SQLite data folder (the
// default) or a PostgreSQL database.
struct AliasSettings {
    enum class Driver { SQLite, PostgreSQL };

    QString name;
    Driver driver = Driver::SQLite;
    QString path; // SQLite: the data folder
    QString host; // PostgreSQL
    int port = 5432;
    QString database;
    QString user;
    QString password;      // PostgreSQL: taken from PASSWORD or ~/.pgpass; never written by us
    QString tablePassword; // the tables' password (TABLEPASSWORD), registered at start

    // SQLite record locks (LOCKTAKEOVERMS): the lock of a workstation whose
    // heartbeat has not moved for this many milliseconds may be taken over.
    // Holders beat five times within it. Every workstation of one data
    // folder must use the same value.
    static constexpr int kDefaultLockTakeOverMs = 10000;
    static constexpr int kMinLockTakeOverMs = 100;
    int lockTakeOverMs = kDefaultLockTakeOverMs;
    // PostgreSQL: the folder of this workstation where the alarm file goes
    // (ALARMFOLDER); empty: the default under the user's data folder.
    QString alarmFolder;

    int heartbeatMs() const { return lockTakeOverMs / 5; }

    bool isPostgres() const { return driver == Driver::PostgreSQL; }
    // "postgresql://USER@HOST:PORT/DATABASE"; empty for SQLite.
    QString postgresUrl() const;
};

// The engine configuration file, INI format:
//
//   [PLANDEX]
//   PATH=/home/anna/dayvault/data
//
//   [PLANDEX]              (or, for a server)
//   DRIVER=QPSQL
//   HOST=db.office.lan
//   PORT=5432
//   DATABASE=dayvault
//   USER=dayvault
//
// Optional in either: LOCKTAKEOVERMS=10000 (see AliasSettings); for a server,
// ALARMFOLDER=/home/anna/.local/share/dayvault/alarms/plandex (the folder of
// this workstation's alarm file).
//
// Its location: $DAYVAULT_ENGINE_CONFIG, else dayvault/engine.ini in the
// user's config folder ($XDG_CONFIG_HOME, by default ~/.config).
namespace AliasConfig {
QString configFilePath();
QStringList aliasNames();
bool aliasExists(const QString &name);
// Whether a name may be given to an alias: 1 to 32 letters, digits and _.
bool isValidName(const QString &name);
std::optional<AliasSettings> alias(const QString &name);
// Writes (creates or replaces) one alias; other aliases are kept. Throws
// EngineError(IO) when the file cannot be written.
void setAlias(const AliasSettings &settings);
bool removeAlias(const QString &name);
// The alias's parameter list as "KEY=value" lines, in file order.
QStringList parameterList(const QString &name);
// Parses "postgresql://USER@HOST:PORT/DATABASE"; nullopt when malformed.
std::optional<AliasSettings> parsePostgresUrl(const QString &name, const QString &url);
} // namespace AliasConfig

// The data folder of an alias of the engine configuration: the last line of
// its parameter list that contains "PATH=", without its first five
// characters; empty when there is none (a PostgreSQL alias, an unknown alias).
QString aliasPath(const QString &alias);

} // namespace dv
