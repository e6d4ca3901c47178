// plandex: Dayvault Professional.
//
//   plandex [ID] | [/p] [/d=YYYY-MM-DD]
//
// A first argument of at most three upper-case characters is proposed as the
// user ID; "/p" logs the last user in at once; "/d=" starts on that day. Any
// argument shows the splash at most once a day.

#include "core/common/PathHelpers.h"
#include "core/common/Prompter.h"
#include "gui/common/Guarded.h"
#include "gui/common/MessageBoxPrompter.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/startup/CloseOnSignal.h"
#include "gui/startup/SingleInstance.h"
#include "gui/startup/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QProcess>

int main(int argc, char **argv)
{
    dv::GuardedApplication app(argc, argv);
    // The name the desktop shows for the program. Set as the application
    // name, not the display name, which Qt would append to every caption.
    QCoreApplication::setApplicationName(QStringLiteral("Dayvault Professional"));
    // The program's picture on every window and in the desktop's task list.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/main/app.svg")));
    // From here on core code tells and asks the user through message boxes.
    dv::MessageBoxPrompter prompter;
    dv::Prompter::install(&prompter);

    // One copy per workstation: a second start brings the first to the front.
    dv::SingleInstance instance;
    if (!instance.acquire()) {
        instance.notifyRunningCopy();
        dv::Prompter::install(nullptr);
        return 0;
    }

    dv::Startup::Environment env;
    env.programFolder = QCoreApplication::applicationDirPath();
    env.programFile = QCoreApplication::applicationFilePath();
    env.arguments = app.arguments().mid(1);
    env.machineName = dv::machineName();
    env.startProgram = [](const QString &program) { return QProcess::startDetached(program, {}); };
    env.createMainWindow = [](dv::AppContext &context) -> std::unique_ptr<QWidget> {
        return std::make_unique<dv::MainWindow>(context);
    };

    int code = 0;
    {
        dv::Startup startup(std::move(env));
        QObject::connect(&instance, &dv::SingleInstance::raiseRequested, &app, [&startup](const QString &request) {
            QWidget *front = QApplication::activeModalWidget();
            dv::SingleInstance::bringToFront(front ? front : startup.mainWindow());
            // "show YYYY-MM-DD": the alarm monitor's Open, on the task's day.
            auto *window = qobject_cast<dv::MainWindow *>(startup.mainWindow());
            if (window && !front && request.startsWith(QLatin1String("show ")))
                window->showDate(QDate::fromString(request.mid(5), Qt::ISODate));
        });
        if (startup.start() && startup.mainWindow()) {
            QWidget *window = startup.mainWindow();
            // A termination signal closes the window as File > Exit does.
            dv::CloseOnSignal closer([window] { window->close(); });
            window->show();
            code = app.exec();
        }
        startup.finish();
    }
    dv::Prompter::install(nullptr);
    return code;
}
