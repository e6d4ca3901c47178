#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace dv {

class ChangeWatcher;
class DataModule;
class MessageStore;

// The main window's mail and broadcast commands: the Mail command opens the
// mail dialog, Broadcast the broadcast dialog; the broadcast check shows a
// waiting broadcast. Mail and broadcasts from other workstations arrive at
// once through the store's change watcher (the 30-second check stays as the
// fallback), and the mailbox button and the alarm hand-off file follow.
class MessagingCommands : public QObject {
    Q_OBJECT
public:
    // What the commands reach of the main window.
    struct Host {
        QWidget *window = nullptr;
        std::function<DataModule *()> data;
        // The start-up's message data module; without one the commands make
        // their own on the data module's store.
        std::function<MessageStore *()> messages;
        std::function<void(bool mailWaiting)> setMailbox;
        std::function<void()> writeHandOff;
        std::function<bool()> shadows;
    };

    MessagingCommands(Host host, QAction *mail, QAction *broadcast, QObject *parent);
    ~MessagingCommands() override;

    MessageStore *messages();
    void openMail();
    void openBroadcast(const QString &to = QString());
    // Shows the broadcast waiting for the user, if any (clears one the user
    // sent to the own record).
    void checkBroadcast();
    // The mailbox button from the number of unsaved messages; true when it
    // changed since the last look.
    bool refreshMailbox();
    int lastMailCount() const { return m_lastCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void tablesChanged(const QStringList &tables);

    Host m_host;
    std::unique_ptr<MessageStore> m_own;
    QPointer<ChangeWatcher> m_watcher;
    bool m_started = false;
    bool m_showingBroadcast = false;
    bool m_checkAgain = false;
    int m_lastCount = -1;
};

} // namespace dv
