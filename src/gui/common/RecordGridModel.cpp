#include "gui/common/RecordGridModel.h"

#include "core/common/DateFormats.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace dv {

Q_LOGGING_CATEGORY(lcGrid, "dv.grid")

namespace {
// Rows keep their values under lower-case field names. Tasks and to-dos
// share the names of the fields the grid styles its rows by.
const QString kDone = Fields::Events::Done.toLower();
const QString kAlarm = Fields::Events::Alarm.toLower();

bool isDurationField(const QString &lowerName)
{
    return lowerName.compare(Fields::Events::Duration, Qt::CaseInsensitive) == 0 ||
           lowerName.compare(Fields::Events::AlarmLeadMin, Qt::CaseInsensitive) == 0;
}
} // namespace

RecordGridModel::RecordGridModel(RowStyle style, QObject *parent) : QAbstractTableModel(parent), m_style(style) {}

void RecordGridModel::setTable(Table *table)
{
    beginResetModel();
    m_table = table;
    m_rows.clear();
    endResetModel();
}

void RecordGridModel::setColumns(const QStringList &descriptions)
{
    beginResetModel();
    m_columns = parseGridColumns(descriptions);
    endResetModel();
}

QStringList RecordGridModel::columnDescriptions() const { return gridColumnTexts(m_columns); }

QString RecordGridModel::fieldOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

void RecordGridModel::setColumnWidthChars(int column, int chars)
{
    if (column >= 0 && column < m_columns.size() && chars > 0)
        m_columns[column].width = chars;
}

void RecordGridModel::setBaseFont(const QFont &font)
{
    m_font = font;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

QStringList RecordGridModel::fieldsToRead() const
{
    QStringList fields{kDone, kAlarm};
    for (const GridColumn &c : m_columns)
        fields << c.field.toLower();
    fields.removeDuplicates();
    return fields;
}

QList<RecordGridModel::Row> RecordGridModel::readRows(const QVariantList &after, int limit)
{
    QList<Row> rows;
    m_more = false;
    if (!m_table || !m_table->isOpen())
        return rows;
    const QStringList fields = fieldsToRead();
    const bool hadRecord = !m_table->isEmpty();
    const QVariantList current = hadRecord ? m_table->currentKey() : QVariantList();
    bool positioned = true;
    const auto step = [this] { m_reversed ? m_table->prior() : m_table->next(); };
    const auto atEnd = [this] { return m_reversed ? m_table->bof() : m_table->eof(); };
    if (after.isEmpty()) {
        // On the last row (eof() is then set, bof() only when empty).
        m_reversed ? m_table->last() : m_table->first();
    } else {
        // Goes on after the last row shown; a row deleted meanwhile ends the list.
        positioned = m_table->gotoKey(after);
        if (positioned)
            step();
    }
    for (; positioned && !atEnd(); step()) {
        if (rows.size() == limit) {
            m_more = true;
            break;
        }
        Row row;
        row.key = m_table->currentKey();
        for (const QString &f : fields) {
            if (m_table->hasField(f))
                row.values.insert(f, m_table->value(f));
        }
        rows << row;
    }
    if (!hadRecord || !m_table->gotoKey(current))
        m_table->first();
    return rows;
}

void RecordGridModel::reload()
{
    QList<Row> rows = readRows({}, kRowsPerFetch);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

bool RecordGridModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && m_more; }

void RecordGridModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_more || m_rows.isEmpty())
        return;
    QList<Row> rows;
    try {
        rows = readRows(m_rows.back().key, kRowsPerFetch);
    } catch (const EngineError &e) {
        // The rows shown stay; the next reload reads the handle afresh.
        qCWarning(lcGrid) << "further rows unreadable:" << e.message();
        m_more = false;
        return;
    }
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows.append(std::move(rows));
    endInsertRows();
}

bool RecordGridModel::fetchUntilKey(const QVariantList &key)
{
    while (rowOfKey(key) < 0 && m_more) {
        const qsizetype before = m_rows.size();
        fetchMore();
        if (m_rows.size() == before)
            return false;
    }
    return rowOfKey(key) >= 0;
}

void RecordGridModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_more = false;
    endResetModel();
}

int RecordGridModel::rowOfKey(const QVariantList &key) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key)
            return i;
    }
    return -1;
}

QVariantList RecordGridModel::keyAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].key : QVariantList();
}

QVariant RecordGridModel::fieldValue(int row, const QString &field) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].values.value(field.toLower()) : QVariant();
}

int RecordGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int RecordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString RecordGridModel::displayText(const QString &field, const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return QString();
    const QString lower = field.toLower();
    const FieldDef *def = m_table ? m_table->def().field(field) : nullptr;
    const FieldType type = def ? def->type : FieldType::Text;
    switch (type) {
    case FieldType::Date:
        return shortDateText(value.toDate());
    case FieldType::Time:
        return DisplayFormats::timeText(value.toTime());
    case FieldType::Integer:
        return isDurationField(lower) ? durationText(value.toInt()) : QString::number(value.toInt());
    case FieldType::Boolean:
        return QString();
    case FieldType::Memo: {
        // Rich-text notes: their first line as plain text.
        const QString plain = QTextDocumentFragment::fromHtml(value.toString()).toPlainText();
        return plain.section(QLatin1Char('\n'), 0, 0);
    }
    case FieldType::Text:
        break;
    }
    return value.toString();
}

QFont RecordGridModel::rowFont(const Row &row) const
{
    const Options &o = Options::current();
    QFont f = m_font;
    const bool done = row.values.value(kDone).toBool();
    const bool alarm = row.values.value(kAlarm).toBool();
    if (m_style == RowStyle::Day && o.boldAlarms && alarm)
        f.setBold(true);
    if (o.strikeOut && done) {
        // A done task is struck out instead of bold.
        f.setBold(m_font.bold());
        f.setStrikeOut(true);
    }
    return f;
}

QVariant RecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const Row &row = m_rows[index.row()];
    const QString field = m_columns[index.column()].field;
    const QVariant value = row.values.value(field.toLower());
    const FieldDef *def = m_table ? m_table->def().field(field) : nullptr;
    const bool boolean = def && def->type == FieldType::Boolean;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(field, value);
    case Qt::ToolTipRole: {
        // The whole text, for a cell too narrow to show it; escaped, as a
        // tool tip would take a subject such as "<b>Team" for markup.
        const QString text = displayText(field, value);
        if (text.isEmpty())
            return QVariant();
        return Qt::mightBeRichText(text) ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped())
                                         : text;
    }
    case Qt::CheckStateRole:
        if (boolean)
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::FontRole:
        return rowFont(row);
    default:
        return {};
    }
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns[section].title;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return {};
}

Qt::ItemFlags RecordGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList RecordGridModel::mimeTypes() const { return {QLatin1String(MimeType)}; }

QMimeData *RecordGridModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    const QVariantList key = keyAt(indexes.first().row());
    mime->setData(QLatin1String(MimeType), key.value(0).toString().toUtf8());
    return mime;
}

} // namespace dv
