#include "Terminal.h"

#include <QTextStream>

#include <QFileInfo>
#include <cstdio>
#include <string>
#include <sys/vfs.h>
#include <termios.h>
#include <unistd.h>

namespace taskutil {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

bool readSecret(const QString &prompt, QString &out)
{
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fprintf(stderr, "%s", prompt.toLocal8Bit().constData());
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    bool got = false;
    int c;
    while ((c = std::fgetc(stdin)) != EOF) {
        got = true;
        if (c == '\n')
            break;
        line.push_back(char(c));
    }
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    out = QString::fromUtf8(line);
    return got;
}

bool isNetworkFileSystem(const QString &folder)
{
    struct statfs fs {};
    if (statfs(QFileInfo(folder).absoluteFilePath().toLocal8Bit().constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (sshfs and friends)
    case 0x01021997UL: // 9P
        return true;
    default:
        return false;
    }
}

QString usageFault(const QString &verb, const QString &fault)
{
    const QString help =
        verb.isEmpty() ? QStringLiteral("taskutil --help") : QStringLiteral("taskutil %1 --help").arg(verb);
    return QStringLiteral("taskutil: %1 (see %2)").arg(fault, help);
}

} // namespace taskutil
