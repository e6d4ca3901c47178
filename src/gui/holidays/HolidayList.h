#pragma once

#include "core/calendar/GridColumns.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QVariantList>
#include <memory>

class QPushButton;
class QTableView;

namespace dv {

class DataModule;
class Table;
class TableFollower;

// The holiday records as the list shows them: the columns of the grid
// layout, the calculated When text in the column of the field "Formula",
// Global as a check box.
class HolidayListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    void setColumnWidthChars(int column, int chars);
    // Reads every record of the handle in its order; the handle's current
    // record is left where it was (on the first when it is gone).
    void reload(Table &table);
    QVariantList keyAt(int row) const;
    int rowOfKey(const QVariantList &key) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QVariantList key;
        QStringList texts;
        bool global = false;
    };
    QList<GridColumn> m_columns;
    QList<Row> m_rows;
};

// "Holidays": the holiday records with Add (the wizard), Edit, Del, Print,
// Clone and International (the import). Works on a handle of its own, with
// the save rules on it; the main window recolours its calendars afterwards.
// Clone saves a copy of the picked record under a new key, picks it and
// opens the editor on it. The Holiday column takes the room the grid has.
// Edit, Del and Clone act on the record the user picked in the grid, found
// again by its key: one deleted at another workstation meanwhile is reported
// and the list reread, never replaced by its neighbour. The list follows the
// change watcher and rereads, keeping the picked record, when the user is
// not busy in a dialog opened from it. Every button runs under the error
// policy: a lost server is told once and the window stays.
class HolidayList : public QDialog {
    Q_OBJECT
public:
    HolidayList(DataModule &data, QWidget *parent = nullptr);
    ~HolidayList() override;

    // The designed columns: Holiday, Global, When, Who.
    static QStringList designColumns();

    Table &table() { return *m_table; }
    QTableView *grid() const { return m_grid; }
    HolidayListModel *model() const { return m_model; }

    void addHoliday();
    void editHoliday();
    void deleteHoliday();
    void printList();
    void cloneHoliday();
    void importHolidays();
    // Rereads the records, keeping the picked one (by its key; when it is
    // gone, the row at its place).
    void reload();
    // The key of the record picked in the grid; empty when the list is empty.
    QVariantList pickedKey() const;
    TableFollower *follower() const { return m_follower; }

    // What the list says when the picked record is gone.
    static QString goneText();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumns();
    // Gives the Holiday column the room the other columns leave.
    void fitHolidayColumn();
    void rowChanged();
    void reloadKeeping(const QVariantList &key);
    // Puts the handle on the picked record; when it was deleted at another
    // workstation, says so, rereads and returns false.
    bool gotoPicked();
    void tellGone();

    DataModule &m_data;
    std::unique_ptr<Table> m_table;
    QTableView *m_grid;
    HolidayListModel *m_model;
    TableFollower *m_follower = nullptr;
    bool m_applying = false;
};

} // namespace dv
