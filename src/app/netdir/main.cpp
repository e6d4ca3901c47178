// netdir: sets the table engine's network control directory of this
// workstation, kept in NETDIR.INI beside the programs.
//
//   netdir            a window to see and change it
//   netdir FOLDER     writes FOLDER and ends
//   netdir --show     prints the current value ("xx" when not set)

#include "NetDirDialog.h"

#include "core/startup/NetDirIni.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QTextStream>

namespace {

int runCommandLine(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--help"))) {
        err << "usage: netdir [FOLDER | --show]\n";
        return 2;
    }
    if (args.first() == QLatin1String("--show")) {
        out << dv::NetDirIni::readNetDir(folder) << '\n';
        return 0;
    }
    const QString value = QDir::fromNativeSeparators(args.first().trimmed());
    if (value.isEmpty()) {
        err << "netdir: the folder is empty\n";
        return 2;
    }
    QString error;
    if (!dv::NetDirIni::writeNetDir(folder, value, &error)) {
        err << "netdir: cannot write " << dv::NetDirIni::filePath(folder) << ": " << error << '\n';
        return 1;
    }
    out << dv::NetDirIni::filePath(folder) << ": NetDir=" << value << '\n';
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1)
        return runCommandLine(argc, argv);
    QApplication app(argc, argv);
    // The program's picture on every window and in the desktop's task list.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/main/app.svg")));
    dv::NetDirDialog dialog(QCoreApplication::applicationDirPath());
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
