#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;

namespace dv {

class ChangeWatcher;
class DataModule;
class MessageGridModel;
class RecordGridView;
class MessageStore;
class TitleLabel;

// "List of new messages": the current user's unsaved messages on the
// message handle (filtered while the list is open); Read (also Enter) opens
// the read screen with Save on the message picked, found by its key: one
// deleted at another workstation is reported and the list read again. The
// list and its count follow mail from other workstations through the
// store's change watcher.
class NewMessagesList : public QDialog {
    Q_OBJECT
public:
    explicit NewMessagesList(MessageStore &msg, QWidget *parent = nullptr);
    ~NewMessagesList() override;

    static QStringList designColumns();
    RecordGridView *grid() const { return m_grid; }
    int count() const;
    void reload();

    void readSelected();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void tablesChanged(const QStringList &tables);

    MessageStore &m_msg;
    QPointer<ChangeWatcher> m_watcher;
    bool m_open = false;
    bool m_reading = false; // the read screen is open over the list
    TitleLabel *m_title;
    RecordGridView *m_grid;
    MessageGridModel *m_model;
    QLabel *m_count;
    QPushButton *m_read, *m_close, *m_help;
};

} // namespace dv
