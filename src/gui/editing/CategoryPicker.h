#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QAction;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace dv {

class Table;
class TitleLabel;

// "Edit Categories": the category list (or, in subject mode, the subject
// list) with Add, Delete and Edit, and the chosen entry for the editors.
// Works on the given handle, so the new-record stamps and the duplicate
// message of the record rules apply. Edit and Delete act on the entry the
// user picked in the grid, found again by its key (the text): one deleted at
// another workstation meanwhile is reported and the list reread. The list
// follows the change watcher and rereads, keeping the picked entry, while
// the user is not busy in a question or an input box opened from it.
class CategoryPicker : public QDialog {
    Q_OBJECT
public:
    CategoryPicker(Table &table, bool subjectMode, QWidget *parent = nullptr);

    // The caption and the title ("Edit Subject Popup" for the subject chooser).
    void setTitle(const QString &title);
    TitleLabel *title() const { return m_title; }

    // The entry chosen with OK.
    QString chosen() const { return m_chosen; }
    // The current entry's text.
    QString currentText() const;
    // The text of the entry picked in the grid; empty when the list is empty.
    QString pickedText() const;
    // What the list says when the picked entry is gone.
    QString goneText() const;

    // The grid's one column: field, width, title and "F".
    QString columnDescriptor() const;

    // Called after every Add, Edit and Delete in category mode, so that the
    // filter lists the categories as they are; the filter commands install it.
    static void setCategoriesChangedHandler(std::function<void()> handler);

    void addEntry();
    void editEntry();
    void printList();
    void deleteEntry();
    void accept() override;
    // Jump by first letter (typed characters while the list is not edited).
    void typeLetter(QChar c);

protected:
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString field() const;
    // Rereads the entries; keep (by default the handle's current entry)
    // stays current, or when it is gone the entry at its place.
    void reload(const QString &keep = QString());
    // Puts the handle on the picked entry; when it was deleted at another
    // workstation, says so, rereads and returns false.
    bool gotoPicked();
    // Runs a store call on the picked entry; when the entry was deleted
    // elsewhere, says so, reads the list again and returns false.
    bool unlessGone(const std::function<void()> &storeCall);
    void tellGone();
    void showCurrent();
    void rowChanged();
    void updateButtons();
    void announceChange();
    // Saves the pending insert or edit; on failure cancels it.
    void saveOrCancel();

    Table &m_table;
    bool m_subject;
    QString m_chosen;
    QStringList m_entries;
    bool m_syncing = false;
    TitleLabel *m_title;
    QTableView *m_grid;
    QStandardItemModel *m_model;
    QPushButton *m_add;
    QPushButton *m_del;
    QPushButton *m_edit;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace dv
