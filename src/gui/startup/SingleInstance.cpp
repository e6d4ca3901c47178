/*
 * Keeps one running copy of the program per account. acquire() first takes a lock file and, only
 * once it holds it, opens a local server on a socket path in the same folder. A later copy whose
 * acquire() fails calls notifyRunningCopy(), which connects to that socket and writes a single
 * line. The first copy reads each line in onNewConnection() and emits raiseRequested() with it.
 * The lock and the server both live as long as this object.
 */
#include "gui/startup/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QWidget>

namespace dv {

Q_LOGGING_CATEGORY(lcInstance, "dv.startup.instance")

SingleInstance::SingleInstance(QObject *parent) : SingleInstance(QString::fromLatin1(Name), parent) {}

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
    // writableLocation returns an empty string when the location cannot be determined; the temp
    // folder is then used, so every copy of the account still computes the same lock and socket
    // paths.
    m_folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (m_folder.isEmpty())
        m_folder = QDir::tempPath();
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFilePath() const { return QDir(m_folder).filePath(m_name + QStringLiteral(".lock")); }

QString SingleInstance::serverName() const { return QDir(m_folder).filePath(m_name); }

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Never stale by age: the first copy may run for weeks. A lock left by a
    // copy that died is still taken over (its process no longer exists).
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait. On failure the lock object is dropped and no server is opened, so
    // this copy holds nothing.
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverName()); // a socket left by a copy that died
    // A failed listen is only logged and acquire still reports the first copy; a later copy's
    // notifyRunningCopy then cannot connect and returns false.
    if (!m_server->listen(serverName()))
        qCWarning(lcInstance) << "cannot listen on" << serverName() << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::notifyRunningCopy(const QString &request)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(2000))
        return false;
    // simplified() collapses all whitespace, newlines included, so the request stays one line for
    // the reader's line framing: "show\n x" is sent as "show x\n".
    socket.write(request.simplified().toUtf8() + '\n');
    // Connecting and writing each get at most 2000 ms; the result is true only when the bytes were
    // written within that time.
    const bool sent = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Each accepted socket deletes itself once the other copy disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto read = [this, socket] {
            // One short line; anything longer is no request of ours.
            while (socket->canReadLine()) {
                // readLine(256) reads at most 255 bytes, so an overlong line arrives in pieces
                // rather than all at once.
                const QString request = QString::fromUtf8(socket->readLine(256)).trimmed();
                if (request.isEmpty())
                    continue;
                if (request == QLatin1String("raise"))
                    qCInfo(lcInstance) << "another start: coming to the front";
                else
                    qCInfo(lcInstance).noquote() << "another start:" << request;
                Q_EMIT raiseRequested(request);
            }
            // More than 256 bytes with no complete line left in the buffer ends the connection, so
            // unframed data cannot pile up.
            if (socket->bytesAvailable() > 256)
                socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // Data may already be buffered when the connection is taken; readyRead does not fire again
        // for it, so it is read once here.
        if (socket->bytesAvailable() > 0)
            read();
    }
}

void SingleInstance::bringToFront(QWidget *window)
{
    if (!window)
        return;
    // A minimised window is restored first, before it is raised and activated.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace dv
