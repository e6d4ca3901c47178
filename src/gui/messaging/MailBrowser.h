#pragma once

#include "core/datastore/Table.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace dv {

class ChangeWatcher;
class DataModule;
class MessageGridModel;
class RecordGridView;
class MessageStore;
class TitleLabel;

// "Browse Dayvault Professional messages": every message the user may see
// (never another user's private message), chosen by sender, recipient and
// saved state; read (also Enter), find in the notes, delete one's own (also
// the Delete key), print the list. Read and Delete act on the message picked,
// found by its key: one deleted at another workstation is reported and the
// list read again. The list follows mail from other workstations through
// the store's change watcher.
class MailBrowser : public QDialog {
    Q_OBJECT
public:
    MailBrowser(MessageStore &msg, std::function<DataModule *()> data, QWidget *parent = nullptr);
    ~MailBrowser() override;

    static QStringList designColumns();
    RecordGridView *grid() const { return m_grid; }
    int count() const;
    // Whether the browse shows this message.
    bool accepts(const RecordView &message) const;
    void reload();

    void deleteSelected();
    void readMessage();
    void findMessage(); // opens the find dialog from the first message
    // One Find: from the own handle's position to the next message whose
    // note has a matching line. False (after the message) when none is left.
    bool findNext(const QString &text, bool wholeWord, bool matchCase);
    void printMessages();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // Puts the message handle on the message picked; false (after telling
    // the user and reading the list again) when it is gone.
    bool selectCurrent();
    void tablesChanged(const QStringList &tables);

    MessageStore &m_msg;
    QPointer<ChangeWatcher> m_watcher;
    bool m_reading = false; // the read screen is open over the list
    std::function<DataModule *()> m_data;
    std::unique_ptr<Table> m_find;
    bool m_open = false;
    TitleLabel *m_title;
    RecordGridView *m_grid;
    MessageGridModel *m_model;
    QMenu *m_menu;
    QComboBox *m_from, *m_to;
    QCheckBox *m_excludeSaved;
    QLabel *m_count;
    QPushButton *m_delete, *m_help, *m_close;
    QDialog *m_findDialog = nullptr;
};

} // namespace dv
