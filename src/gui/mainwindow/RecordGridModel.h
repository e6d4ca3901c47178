#pragma once

#include "core/mainwindow/GridColumns.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QVariantList>

namespace dv {

class Table;

// The rows a table handle shows (its range and filter applied), in its
// order, with the columns of a grid layout. The model reads the handle on
// reload() and keeps what it read, so painting never moves the handle; the
// handle's current record is left where it was.
class RecordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Day rows are bold with an alarm and struck out when done; to-do rows
    // are only struck out.
    enum class RowStyle { Day, Todo };

    static constexpr const char *MimeType = "application/x-dayvault-record";

    explicit RecordGridModel(RowStyle style, QObject *parent = nullptr);

    void setTable(Table *table); // not owned; nullptr empties the grid
    Table *table() const { return m_table; }

    // The column layout as the settings store keeps it.
    void setColumns(const QStringList &descriptions);
    QStringList columnDescriptions() const;
    const QList<GridColumn> &columnList() const { return m_columns; }
    QString fieldOfColumn(int column) const;
    void setColumnWidthChars(int column, int chars);

    void setBaseFont(const QFont &font);

    // Rereads the handle. Throws the engine's error when the handle cannot
    // be read.
    void reload();
    void clear();

    int rowOfKey(const QVariantList &key) const; // -1 when absent
    QVariantList keyAt(int row) const;
    QVariant fieldValue(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

private:
    struct Row {
        QVariantList key;
        QHash<QString, QVariant> values; // lower-case field name -> value
    };
    QString displayText(const QString &field, const QVariant &value) const;
    QFont rowFont(const Row &row) const;
    QStringList fieldsToRead() const;

    RowStyle m_style;
    Table *m_table = nullptr;
    QList<GridColumn> m_columns;
    QList<Row> m_rows;
    QFont m_font;
};

} // namespace dv
