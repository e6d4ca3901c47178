#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace dv {

// One running copy per workstation account. The first copy holds a lock
// file named after the program ("Dayvault Professional") in the account's
// runtime folder and listens on a local socket of the same name beside it; a
// later copy finds the lock taken, tells the first copy to come to the front
// (or passes it a request, such as "show 2026-03-11") and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Name = "Dayvault Professional";
    // The alarm monitor's: "ping" asks whether it runs, "raise" shows its window.
    static constexpr const char *AlarmMonitorName = "Dayvault Pro alarm monitor";

    explicit SingleInstance(QObject *parent = nullptr);
    SingleInstance(const QString &name, QObject *parent);
    ~SingleInstance() override;

    // True when this process is the first copy: the lock is held until the
    // object is destroyed and raiseRequested() fires on every later start.
    bool acquire();
    // Asks the running copy to come to the front, or passes it a request
    // of one line; true when it was reached.
    bool notifyRunningCopy(const QString &request = QStringLiteral("raise"));

    // Restores a minimised window and brings it to the front.
    static void bringToFront(QWidget *window);

    QString lockFilePath() const;
    QString serverName() const;

Q_SIGNALS:
    // request: "raise" or what a later copy passed.
    void raiseRequested(const QString &request);

private:
    void onNewConnection();

    QString m_name;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace dv
