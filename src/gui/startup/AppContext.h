#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace dv {

class DataModule;
class SettingsStore;
class Store;
class MessageStore;
class OptionsDialog;

// The long-lived objects of one run, filled in by the start-up in its order:
// the store and folders first, then (after the main window was made) the data
// module and the options dialog. The main window may keep a reference and
// must not touch the data module before its first showing.
struct AppContext {
    QString programFolder;
    QString programFile;
    QStringList arguments;
    QString dataFolder;
    SettingsStore *settings = nullptr;
    Store *store = nullptr;
    DataModule *dataModule = nullptr;
    MessageStore *messages = nullptr; // the message data module
    OptionsDialog *options = nullptr;
    bool contactDbAvailable = false;
    // Closes the splash window; empty when none is showing. A main window
    // that closes the splash itself takes it over (leaving this empty).
    std::function<void()> closeSplash;
};

} // namespace dv
