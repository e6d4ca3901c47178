// taskalrm: the Dayvault Pro alarm monitor.
//
//   taskalrm [--user ID]
//
// Runs in the background of a desktop session (with a tray icon where the
// desktop has a tray), follows this workstation's alarm file and reminds
// the user (the last user logged in here, or ID) of their alarms and of
// new mail. One copy per session: a second start shows the first one's
// reminder window.

#include "core/alarms/AlxFile.h"
#include "core/common/PathHelpers.h"
#include "core/datastore/AliasConfig.h"
#include "core/options/Options.h"
#include "core/settings/DisplayFormats.h"
#include "core/settings/SettingsStore.h"
#include "gui/alarmmonitor/AlarmMonitorApp.h"
#include "gui/startup/CloseOnSignal.h"
#include "gui/startup/SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "taskalrm: %s\n", qPrintable(message));
    QMessageBox::critical(nullptr, QStringLiteral("Dayvault Pro alarm monitor"), message);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Dayvault Pro alarm monitor"));
    // The program's picture on every window and in the desktop's task list.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/main/app.svg")));
    // Closing the reminder window leaves the monitor running.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Dayvault Pro alarm monitor"));
    parser.addHelpOption();
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("The user to remind"),
                                        QStringLiteral("ID"));
    parser.addOption(userOption);
    parser.process(app);

    dv::SingleInstance instance(QString::fromLatin1(dv::SingleInstance::AlarmMonitorName), nullptr);
    if (!instance.acquire()) {
        instance.notifyRunningCopy();
        return 0;
    }

    // Dates and times as the main program shows them.
    dv::DisplayFormats::adjustOnce();
    dv::SettingsStore settings;
    const QString user =
        (parser.isSet(userOption) ? parser.value(userOption) : settings.readLastUser()).trimmed().toUpper();
    if (user.isEmpty())
        return fail(QStringLiteral("Nobody has logged in to Dayvault Pro on this workstation yet: log in once, or "
                                   "start the alarm monitor with --user ID."));
    const std::optional<dv::AliasSettings> alias = dv::AliasConfig::alias(QStringLiteral("PLANDEX"));
    if (!alias)
        return fail(QStringLiteral("The alias PLANDEX does not exist: Dayvault Pro has not been set up on this "
                                   "workstation."));
    const QString programFolder = QCoreApplication::applicationDirPath();
    dv::Options options;
    options.readFrom(settings, programFolder);

    dv::AlarmMonitorApp::Setup setup;
    setup.monitor.user = user;
    setup.monitor.alarmFile = dv::joinPath(dv::AlxFile::folderFor(*alias), dv::AlxFile::fileName());
    const QString stateFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/dayvault");
    setup.monitor.stateFile = QDir(stateFolder).filePath(QStringLiteral("reminders-%1.json").arg(user));
    setup.programFolder = programFolder;
    setup.playSound = options.playAlarm;
    setup.systemSound = options.systemSound;
    setup.defaultSound = options.defaultSoundFile;

    dv::AlarmMonitorApp monitor(setup);
    QObject::connect(&instance, &dv::SingleInstance::raiseRequested, &monitor, [&monitor](const QString &request) {
        if (request == QLatin1String("raise"))
            monitor.showWindow();
    });
    dv::CloseOnSignal closer([] { QCoreApplication::quit(); });
    monitor.start();
    return app.exec();
}
