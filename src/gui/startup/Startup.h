#pragma once

#include "core/startup/StartupChecks.h"
#include "gui/startup/AppContext.h"

#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace dv {

class MessageStore;

class DataModule;
class FilterSettings;
class SettingsStore;
class OptionsDialog;
class SplashScreen;

// The program's start, in its fixed order: the engine checks, the login, the
// splash, then the main window, the data module and the options dialog. The
// single-instance rule comes before it (main()). Every failure ends the
// start-up with its message; nothing is retried.
class Startup {
public:
    struct Environment {
        QString programFolder;
        QString programFile;   // the running program; named "chief" for the supervisor copy
        QStringList arguments; // after the program name
        QString machineName;   // machineName()
        SettingsStore *settings = nullptr;
        StartupChecks::ProgramStarter startProgram; // runs the netdir tool
        // Makes the main window. It must not touch any table in its
        // constructor: the data module does not exist yet.
        std::function<std::unique_ptr<QWidget>(AppContext &)> createMainWindow;
    };

    explicit Startup(Environment env);
    ~Startup();
    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    // Runs every step up to the event loop; false when the program must end.
    bool start();
    // The end of the run, after the main window closed: the logout stamp.
    // Its errors are swallowed.
    void finish();

    AppContext &context() { return m_context; }
    const EngineSetup &engine() const { return m_engine; }
    QWidget *mainWindow() const { return m_main.get(); }
    DataModule *dataModule() const { return m_dataModule.get(); }
    OptionsDialog *options() const { return m_options.get(); }
    SplashScreen *splash() const { return m_splash.get(); }
    // How long the splash stays after the main window was made.
    static constexpr int SplashMilliseconds = 4000;

    // The splash rule: always without arguments; with arguments once a day.
    static bool splashWanted(const QStringList &arguments, int storedDay, int today);

private:
    bool login();
    void showSplash();
    void createWindows();
    void openContacts();
    void createFilter();

    Environment m_env;
    AppContext m_context;
    EngineSetup m_engine;
    // Destroyed in reverse: the options dialog and the main window before the
    // data module, which goes before the stores its handles are open on.
    std::unique_ptr<SplashScreen> m_splash;
    std::unique_ptr<Store> m_contactStore;
    // Declared before the data module: its handles call the filter until
    // they are gone.
    std::unique_ptr<FilterSettings> m_filter;
    std::unique_ptr<DataModule> m_dataModule;
    std::unique_ptr<MessageStore> m_messages;
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<OptionsDialog> m_options;
    bool m_finished = false;
};

} // namespace dv
