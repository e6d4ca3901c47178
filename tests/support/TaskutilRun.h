#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace dv::test {

struct TaskutilResult {
    int exitCode = -1;
    QString out, err;
};

// Runs the taskutil of this build on the engine configuration file given,
// with settingsHome as its settings folder (XDG_CONFIG_HOME) when given and
// input on its standard input. Exit code -1 when it did not run to its end.
inline TaskutilResult runTaskutil(const QStringList &args, const QString &engineConfig,
                                  const QString &settingsHome = QString(), const QByteArray &input = QByteArray())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DAYVAULT_ENGINE_CONFIG", engineConfig);
    if (!settingsHome.isEmpty())
        env.insert("XDG_CONFIG_HOME", settingsHome);
    env.remove("QT_QPA_PLATFORM"); // the report command chooses one itself
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("DV_BIN_DIR") + "/taskutil", args);
    if (!p.waitForStarted())
        return {-1, {}, "not started"};
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace dv::test
