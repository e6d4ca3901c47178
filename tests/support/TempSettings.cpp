#include "support/TempSettings.h"

#include <QFile>

namespace dv {

TempSettings::TempSettings() : m_store(std::make_unique<SettingsStore>(filePath()))
{
    SettingsStore::setInstance(m_store.get());
}

TempSettings::~TempSettings() = default; // the store uninstalls itself

QString TempSettings::filePath() const { return m_dir.filePath(QStringLiteral("Dayvault Pro.ini")); }

void TempSettings::setFileText(const QByteArray &iniText)
{
    m_store.reset(); // drop the old store before its file changes under it
    QFile f(filePath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(iniText);
    f.close();
    m_store = std::make_unique<SettingsStore>(filePath());
    SettingsStore::setInstance(m_store.get());
}

} // namespace dv
