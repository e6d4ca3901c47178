#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QTableView;

namespace dv {

class Table;

// The contacts of a contact table in its current order, read a chunk at a
// time as the list is scrolled.
class ContactListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        int width; // characters
    };
    static const QList<Column> &columns();

    explicit ContactListModel(Table &contacts, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    QString recno(int row) const;
    // The first row from `from` on whose column starts with text (letter case
    // ignored), reading further rows as needed; -1 when none.
    int find(int column, const QString &text, int from = 0);

private:
    Table &m_table;
    QList<QStringList> m_rows;
    QStringList m_keys;
    bool m_atEnd = false;
};

// "Contact Record Lookup": the contacts with a search-by choice, OK and
// Cancel. On OK the contact table stands on the chosen contact.
class ContactLookupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ContactLookupDialog(Table &contacts, QWidget *parent = nullptr);

    QString chosenRecno() const { return m_chosen; }
    // Selects the first contact whose search column starts with text.
    void search(const QString &text);
    void setSearchColumn(const QString &field);
    int currentRow() const;

    void accept() override;

private:
    Table &m_table;
    ContactListModel *m_model;
    QTableView *m_grid;
    QComboBox *m_searchBy;
    QLineEdit *m_searchText;
    QString m_chosen;
};

} // namespace dv
