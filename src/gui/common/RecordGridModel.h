#pragma once

#include "core/calendar/GridColumns.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QVariantList>

namespace dv {

class Table;

// The rows a table handle shows (its range and filter applied), in its
// order, with the columns of a grid layout. The model reads the handle on
// reload() and keeps what it read, so painting never moves the handle; the
// handle's current record is left where it was. It reads a screenful or so at
// a time: further rows come as the view scrolls to them (fetchMore), so a
// large handle is never read whole.
class RecordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Day rows are bold with an alarm and struck out when done; to-do rows
    // are only struck out.
    enum class RowStyle { Day, Todo };

    static constexpr const char *MimeType = "application/x-dayvault-record";

    explicit RecordGridModel(RowStyle style, QObject *parent = nullptr);
    RowStyle rowStyle() const { return m_style; }

    void setTable(Table *table); // not owned; nullptr empties the grid
    Table *table() const { return m_table; }

    // The column layout as the settings store keeps it.
    void setColumns(const QStringList &descriptions);
    QStringList columnDescriptions() const;
    const QList<GridColumn> &columnList() const { return m_columns; }
    QString fieldOfColumn(int column) const;
    void setColumnWidthChars(int column, int chars);

    void setBaseFont(const QFont &font);

    // Rereads the handle from its first row. Throws the engine's error when
    // the handle cannot be read.
    void reload();
    // Lists the handle's rows from its last one back to its first (a list
    // sorted the other way round); takes effect with the next reload().
    void setReversed(bool reversed) { m_reversed = reversed; }
    bool reversed() const { return m_reversed; }
    void clear();
    // Reads further rows until key is among them; false when the handle has
    // no such row.
    bool fetchUntilKey(const QVariantList &key);

    // Rows read at a time.
    static constexpr int kRowsPerFetch = 128;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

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
    // Up to limit rows after the row with key after (from the first row when
    // empty); sets m_more when the handle holds further rows.
    QList<Row> readRows(const QVariantList &after, int limit);

    RowStyle m_style;
    Table *m_table = nullptr;
    QList<GridColumn> m_columns;
    QList<Row> m_rows;
    bool m_more = false;
    bool m_reversed = false;
    QFont m_font;
};

} // namespace dv
