#pragma once

// Another workstation as a real process: dvstoretool (from DV_BIN_DIR)
// serving one store, answering commands line by line ("edit taskuser CD",
// "post", ...) and reporting the tables other workstations changed.

#include "core/datastore/AliasConfig.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace dv::test {

inline QString storeToolPath()
{
    return QDir(qEnvironmentVariable("DV_BIN_DIR")).filePath(QStringLiteral("dvstoretool"));
}

inline QStringList storeToolArgs(const AliasSettings &a)
{
    const QStringList takeOver{QStringLiteral("--lock-takeover"), QString::number(a.lockTakeOverMs)};
    if (a.isPostgres())
        return QStringList{QStringLiteral("--pg"), a.host, QString::number(a.port), a.user, a.database} + takeOver;
    return QStringList{QStringLiteral("--folder"), a.path} + takeOver;
}

// A dvstoretool "serve" process: one workstation answering commands.
class Workstation {
public:
    Workstation(const AliasSettings &a, const QString &user, const QString &machine)
    {
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start(storeToolPath(),
                     storeToolArgs(a) + QStringList{QStringLiteral("--user"), user, QStringLiteral("--machine"),
                                                    machine, QStringLiteral("serve")});
        m_started = m_proc.waitForStarted(10000) && readLine(30000) == QLatin1String("ready");
    }
    ~Workstation()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.write("quit\n");
            if (!m_proc.waitForFinished(10000))
                m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }
    bool started() const { return m_started; }
    qint64 pid() const { return m_proc.processId(); }

    // Sends a command and returns its answer line ("ok ...", "error ...").
    QString ask(const QString &command, int timeoutMs = 30000)
    {
        m_proc.write(command.toUtf8() + '\n');
        QElapsedTimer t;
        t.start();
        for (;;) {
            const QString line = readLine(int(std::max<qint64>(1, timeoutMs - t.elapsed())));
            if (line.isNull())
                return QStringLiteral("<no answer>");
            if (!line.startsWith(QLatin1String("changed ")))
                return line;
            m_changes << line.mid(8);
        }
    }
    // Asks again every stepMs until the answer is the awaited one or
    // timeoutMs have passed; returns the last answer.
    template<typename Awaited>
    QString askUntil(const QString &command, Awaited awaited, int stepMs, qint64 timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        QString answer;
        do {
            QTest::qWait(stepMs);
            answer = ask(command);
        } while (!awaited(answer) && waited.elapsed() < timeoutMs);
        return answer;
    }
    // The tables named by "changed" lines from now on, until every awaited
    // one was named or timeoutMs have passed: sorted, each once.
    QStringList changesUntil(const QStringList &awaited, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        QStringList seen;
        const auto allSeen = [&] {
            return std::all_of(awaited.begin(), awaited.end(), [&](const QString &a) { return seen.contains(a); });
        };
        for (;;) {
            while (!m_changes.isEmpty())
                for (const QString &table : m_changes.takeFirst().split(u','))
                    if (!seen.contains(table))
                        seen << table;
            if (allSeen() || t.elapsed() > timeoutMs)
                break;
            const QString line = readLine(int(std::max<qint64>(1, timeoutMs - t.elapsed())));
            if (line.startsWith(QLatin1String("changed ")))
                m_changes << line.mid(8);
        }
        seen.sort();
        return seen;
    }
    void signal(int sig) { ::kill(pid_t(m_proc.processId()), sig); }
    void kill()
    {
        m_proc.kill();
        m_proc.waitForFinished(10000);
    }
    void waitForEnd() { m_proc.waitForFinished(10000); }

    // Stops the process (SIGSTOP) and returns once it is stopped, or false
    // after timeoutMs.
    bool stop(int timeoutMs)
    {
        signal(SIGSTOP);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
        QElapsedTimer t;
        t.start();
        for (;;) {
            // "pid (name) STATE ...": the state follows the name's closing parenthesis.
            if (stat.open(QIODevice::ReadOnly)) {
                const QByteArray line = stat.readAll();
                stat.close();
                const qsizetype at = line.lastIndexOf(')');
                if (at >= 0 && line.mid(at + 2, 1) == "T")
                    return true;
            }
            if (t.elapsed() > timeoutMs)
                return false;
            QThread::msleep(5);
        }
    }

private:
    QString readLine(int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (!m_proc.canReadLine()) {
            if (t.elapsed() > timeoutMs || m_proc.state() == QProcess::NotRunning)
                return QString();
            m_proc.waitForReadyRead(100);
        }
        return QString::fromUtf8(m_proc.readLine()).trimmed();
    }

    QProcess m_proc;
    bool m_started = false;
    QStringList m_changes;
};

} // namespace dv::test
