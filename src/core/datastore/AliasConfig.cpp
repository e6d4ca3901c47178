#include "core/datastore/AliasConfig.h"

#include "core/datastore/EngineError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace dv {

QString AliasSettings::postgresUrl() const
{
    if (!isPostgres())
        return QString();
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

namespace AliasConfig {

QString configFilePath()
{
    const QString env = qEnvironmentVariable("DAYVAULT_ENGINE_CONFIG");
    if (!env.isEmpty())
        return env;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/dayvault/engine.ini");
}

namespace {

// The file is small and read often at start only; QSettings' INI reader keeps
// key order unreliable, so parse it ourselves to keep "parameter list" order.
struct Section {
    QString name;
    QList<QPair<QString, QString>> entries;
};

QList<Section> readFile()
{
    QList<Section> sections;
    QFile f(configFilePath());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf(u'=');
        if (eq <= 0 || sections.isEmpty())
            continue;
        sections.last().entries.append({line.left(eq).trimmed().toUpper(), line.mid(eq + 1).trimmed()});
    }
    return sections;
}

void writeFile(const QList<Section> &sections)
{
    const QString path = configFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw EngineError(EngineErrorCode::IO, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    for (const Section &s : sections) {
        f.write(QStringLiteral("[%1]\n").arg(s.name).toUtf8());
        for (const auto &[k, v] : s.entries)
            f.write(QStringLiteral("%1=%2\n").arg(k, v).toUtf8());
        f.write("\n");
    }
    if (!f.commit())
        throw EngineError(EngineErrorCode::IO, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
}

const Section *findSection(const QList<Section> &sections, const QString &name)
{
    for (const Section &s : sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString entry(const Section &s, const QString &key)
{
    QString found;
    for (const auto &[k, v] : s.entries)
        if (k == key)
            found = v; // the last one wins, as with the engine's parameter list
    return found;
}

} // namespace

QStringList aliasNames()
{
    QStringList names;
    for (const Section &s : readFile())
        names << s.name;
    return names;
}

bool isValidName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));
    return re.match(name).hasMatch();
}

bool aliasExists(const QString &name) { return findSection(readFile(), name) != nullptr; }

std::optional<AliasSettings> alias(const QString &name)
{
    const auto sections = readFile();
    const Section *s = findSection(sections, name);
    if (!s)
        return std::nullopt;
    AliasSettings a;
    a.name = s->name;
    const QString driver = entry(*s, QStringLiteral("DRIVER")).toUpper();
    a.driver = (driver == QLatin1String("QPSQL") || driver == QLatin1String("POSTGRESQL"))
                   ? AliasSettings::Driver::PostgreSQL
                   : AliasSettings::Driver::SQLite;
    a.path = entry(*s, QStringLiteral("PATH"));
    a.host = entry(*s, QStringLiteral("HOST"));
    bool ok = false;
    const int port = entry(*s, QStringLiteral("PORT")).toInt(&ok);
    if (ok && port > 0)
        a.port = port;
    a.database = entry(*s, QStringLiteral("DATABASE"));
    a.user = entry(*s, QStringLiteral("USER"));
    a.password = entry(*s, QStringLiteral("PASSWORD"));
    a.tablePassword = entry(*s, QStringLiteral("TABLEPASSWORD"));
    a.alarmFolder = entry(*s, QStringLiteral("ALARMFOLDER"));
    const int takeOver = entry(*s, QStringLiteral("LOCKTAKEOVERMS")).toInt(&ok);
    if (ok && takeOver >= AliasSettings::kMinLockTakeOverMs)
        a.lockTakeOverMs = takeOver;
    return a;
}

void setAlias(const AliasSettings &a)
{
    auto sections = readFile();
    Section s{a.name, {}};
    if (const Section *old = findSection(sections, a.name)) {
        // Keep what we do not manage ourselves (passwords and the lock
        // take-over time, set by hand).
        for (const auto &[k, v] : old->entries)
            if (k == QLatin1String("PASSWORD") || k == QLatin1String("TABLEPASSWORD") ||
                k == QLatin1String("LOCKTAKEOVERMS") || (k == QLatin1String("ALARMFOLDER") && a.alarmFolder.isEmpty()))
                s.entries.append({k, v});
        s.name = old->name;
    }
    if (a.isPostgres()) {
        s.entries.prepend({QStringLiteral("USER"), a.user});
        s.entries.prepend({QStringLiteral("DATABASE"), a.database});
        s.entries.prepend({QStringLiteral("PORT"), QString::number(a.port)});
        s.entries.prepend({QStringLiteral("HOST"), a.host});
        s.entries.prepend({QStringLiteral("DRIVER"), QStringLiteral("QPSQL")});
    } else {
        s.entries.prepend({QStringLiteral("PATH"), a.path});
    }
    if (a.isPostgres() && !a.alarmFolder.isEmpty())
        s.entries.append({QStringLiteral("ALARMFOLDER"), a.alarmFolder});
    if (!a.tablePassword.isEmpty()) {
        s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(),
                                       [](const auto &e) { return e.first == QLatin1String("TABLEPASSWORD"); }),
                        s.entries.end());
        s.entries.append({QStringLiteral("TABLEPASSWORD"), a.tablePassword});
    }
    bool replaced = false;
    for (Section &old : sections) {
        if (old.name.compare(a.name, Qt::CaseInsensitive) == 0) {
            old = s;
            replaced = true;
        }
    }
    if (!replaced)
        sections.append(s);
    writeFile(sections);
}

bool removeAlias(const QString &name)
{
    auto sections = readFile();
    const auto before = sections.size();
    sections.erase(std::remove_if(sections.begin(), sections.end(),
                                  [&](const Section &s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; }),
                   sections.end());
    if (sections.size() == before)
        return false;
    writeFile(sections);
    return true;
}

QStringList parameterList(const QString &name)
{
    QStringList out;
    const auto sections = readFile();
    if (const Section *s = findSection(sections, name))
        for (const auto &[k, v] : s->entries)
            out << k + u'=' + v;
    return out;
}

std::optional<AliasSettings> parsePostgresUrl(const QString &name, const QString &url)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^postgres(?:ql)?://([A-Za-z0-9_.\-]+)@([A-Za-z0-9_.\-]+|\[[0-9a-fA-F:]+\])(?::(\d{1,5}))?/([A-Za-z0-9_\-]+)$)"));
    const auto m = re.match(url);
    if (!m.hasMatch())
        return std::nullopt;
    AliasSettings a;
    a.name = name;
    a.driver = AliasSettings::Driver::PostgreSQL;
    a.user = m.captured(1);
    a.host = m.captured(2);
    a.port = m.captured(3).isEmpty() ? 5432 : m.captured(3).toInt();
    if (a.port <= 0 || a.port > 65535)
        return std::nullopt;
    a.database = m.captured(4);
    return a;
}

} // namespace AliasConfig
QString aliasPath(const QString &alias)
{
    QString path;
    for (const QString &line : AliasConfig::parameterList(alias))
        if (line.contains(QLatin1String("PATH=")))
            path = line.mid(5);
    return path;
}

} // namespace dv
