#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;

namespace dv {

class ChangeWatcher;
class DataModule;
class MessageStore;

// "Dayvault Pro Mail": how many messages wait, and the way to the send
// screen, the new-message list and the browse screen. The count follows
// mail from other workstations through the store's change watcher.
class MailDialog : public QDialog {
    Q_OBJECT
public:
    MailDialog(MessageStore &msg, std::function<DataModule *()> data, QWidget *parent = nullptr);

    int pendingCount() const { return m_count; }
    QString pendingText() const;
    // Counts again (read afresh) and shows the count.
    void recount();

    void writeMessage();
    void readNewMessages();
    void browseMessages();

protected:
    void showEvent(QShowEvent *event) override;

private:
    MessageStore &m_msg;
    QPointer<ChangeWatcher> m_watcher;
    std::function<DataModule *()> m_data;
    int m_count = 0;
    QLabel *m_text;
    QLabel *m_picture;
};

} // namespace dv
