// dvadmin: Dayvault Pro System Utilities, the administrator's window over
// the code of taskutil (users, record locks, aliases, holidays, indexes).
//
//   dvadmin [--alias NAME]
//
// The main program starts it from File > Launch System Utilities without
// arguments. The alias defaults to PLANDEX, as taskutil's does, and is read
// from the same engine configuration. Exit codes: 0 ok, 1 when the alias or
// its store cannot be opened, 2 bad arguments.

#include "core/common/PathHelpers.h"
#include "core/common/Prompter.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/records/Tables.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpWindow.h"
#include "gui/common/MessageBoxPrompter.h"
#include "gui/sysutil/SystemUtilitiesWindow.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <memory>

namespace {

// Told on standard error too: the window may have been started from a shell.
int fail(int code, const QString &message)
{
    std::fprintf(stderr, "dvadmin: %s\n", qPrintable(message));
    dv::showError(message);
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    dv::GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Dayvault Pro System Utilities"));
    // The program's picture on every window and in the desktop's task list.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/main/app.svg")));
    dv::MessageBoxPrompter prompter;
    dv::Prompter::install(&prompter);
    dv::HelpWindow::install();

    QStringList args = app.arguments().mid(1);
    QString alias = QStringLiteral("PLANDEX");
    if (args.size() == 2 && args[0] == QLatin1String("--alias") && !args[1].isEmpty())
        alias = args[1];
    else if (!args.isEmpty())
        return fail(2, QStringLiteral("usage: dvadmin [--alias NAME]"));

    int code = 0;
    {
        std::unique_ptr<dv::Store> store;
        const QString machine = dv::machineName();
        if (!dv::AliasConfig::aliasExists(alias)) {
            code =
                fail(1, QStringLiteral("Alias %1 is not defined in %2").arg(alias, dv::AliasConfig::configFilePath()));
        } else {
            try {
                store = dv::openOfficeStore(alias);
                store->setIdentity(QStringLiteral("SYS"), machine);
                if (!dv::Tables::presentIn(*store)) {
                    store.reset();
                    code = fail(1, QStringLiteral("Alias %1 holds no store yet: run taskutil init first").arg(alias));
                }
            } catch (const dv::EngineError &e) {
                store.reset();
                code = fail(1, QStringLiteral("The store of alias %1 cannot be opened:\n%2").arg(alias, e.message()));
            }
        }
        if (store) {
            dv::SystemUtilitiesWindow window(*store, alias, machine);
            window.show();
            code = app.exec();
        }
    }
    dv::Prompter::install(nullptr);
    return code;
}
