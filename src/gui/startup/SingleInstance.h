#pragma once

#include <QObject>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace dv {

// One running copy per workstation account. The first copy holds a lock
// file named "Dayvault Professional" in the account's runtime folder and
// listens on a local socket of the same name beside it; a later copy finds
// the lock taken, tells the first copy to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Name = "Dayvault Professional";

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first copy: the lock is held until the
    // object is destroyed and raiseRequested() fires on every later start.
    bool acquire();
    // Asks the running copy to come to the front; true when it was reached.
    bool notifyRunningCopy();

    // Restores a minimised window and brings it to the front.
    static void bringToFront(QWidget *window);

    QString lockFilePath() const;
    QString serverName() const;

Q_SIGNALS:
    void raiseRequested();

private:
    void onNewConnection();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace dv
