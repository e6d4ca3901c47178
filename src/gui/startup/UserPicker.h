#pragma once

#include <QDialog>

class QListWidget;

namespace dv {

class Table;
class TitleLabel;

// The assignee dialog: picks users from the users table (key order) and
// gives the Who list made of them. The output is read whatever button closed
// the dialog; Cancel leaves the given list. The list follows the change
// watcher: users added, changed or removed at another workstation show at
// once, and the users picked so far stay picked (by their IDs).
class UserPicker : public QDialog {
    Q_OBJECT
public:
    explicit UserPicker(Table &users, QWidget *parent = nullptr);

    // The list to start from, and whether the current user is left out of
    // the pick list (the broadcast screen).
    void setWhoList(const QString &list, bool leaveOutCurrentUser = false);
    QString whoList() const { return m_output; }
    TitleLabel *title() const { return m_title; }

    // OK: the picked users become the list (all of them: everybody).
    void accept() override;
    void selectAll();
    void selectNone();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void startFromList();
    // Lists the users, these IDs picked (all when everybody is true).
    void fill(const QStringList &picked, bool everybody);
    void reread();

    Table &m_users;
    QString m_input;
    QString m_output;
    bool m_leaveOut = false;
    TitleLabel *m_title = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace dv
