#pragma once

#include "core/settings/SettingsStore.h"

#include <QTemporaryDir>

#include <memory>

namespace dv {

// A settings store in a temporary folder, installed as SettingsStore::instance()
// for the fixture's lifetime, so no test reads or writes the account's settings.
class TempSettings {
public:
    TempSettings();
    ~TempSettings();

    SettingsStore &store() { return *m_store; }
    QString filePath() const;
    // Replaces the file with the given INI text (values written by hand) and
    // opens a fresh store on it.
    void setFileText(const QByteArray &iniText);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
};

} // namespace dv
