#pragma once

#include "core/mainwindow/GridColumns.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QVariantList>
#include <memory>

class QPushButton;
class QTableView;

namespace dv {

class DataModule;
class Table;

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
    // record is left where it was.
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
class TfrmHoliday : public QDialog {
    Q_OBJECT
public:
    TfrmHoliday(DataModule &data, QWidget *parent = nullptr);
    ~TfrmHoliday() override;

    // The designed columns: Holiday, Global, When, Who.
    static QStringList designColumns();

    Table &table() { return *m_table; }
    QTableView *grid() const { return m_grid; }
    HolidayListModel *model() const { return m_model; }

    void btAddClick();
    void btEditClick();
    void btDelClick();
    void btPrintClick();
    void btCloneClick();
    void btInternationalClick();
    void reload();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void applyColumns();
    void rowChanged();
    void selectCurrent();

    DataModule &m_data;
    std::unique_ptr<Table> m_table;
    QTableView *m_grid;
    HolidayListModel *m_model;
    bool m_applying = false;
};

} // namespace dv
