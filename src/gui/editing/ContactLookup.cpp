/*
 * Lists the contacts of a contact table in a grid that fills as it is needed, and lets the user
 * pick one. ContactListModel walks the table's cursor from the first record, copying up to 200
 * rows per fetchMore along with each row's key. The grid asks for more rows as it scrolls, and
 * find pulls further chunks itself while searching. The dialog wires the search box and the column
 * choice to find. On accept it reads the chosen row's key and moves the table onto that contact.
 * The model and the dialog share the table's one cursor.
 */
#include "gui/editing/ContactLookup.h"
#include "gui/common/HelpWindow.h"

#include "core/datastore/Table.h"
#include "core/records/Tables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

namespace {
// Rows read per fetchMore, including the first chunk the dialog loads up front.
constexpr int kChunk = 200;
}

const QList<ContactListModel::Column> &ContactListModel::columns()
{
    namespace F = Fields::Contacts;
    // Field name and width in characters. This order is the order of values in each row, of the
    // headers and of the search-by combo, and the combo index is used as the column number.
    static const QList<Column> list{
        {F::DB, 10},    {F::FirstName, 15}, {F::LastName, 15}, {F::Company, 20}, {F::Addr1, 20},    {F::City, 20},
        {F::State, 10}, {F::Zip, 13},       {F::Phone1, 10},   {F::Email1, 20},  {F::Category, 10},
    };
    return list;
}

ContactListModel::ContactListModel(Table &contacts, QObject *parent) : QAbstractTableModel(parent), m_table(contacts)
{
    // An empty table is at eof at once, so the model never fetches.
    m_table.first();
    m_atEnd = m_table.eof();
}

int ContactListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ContactListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant ContactListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // value() gives an empty variant for a column past the row's end instead of failing.
    return m_rows.at(index.row()).value(index.column());
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // The headers are the raw field names.
    return columns().value(section).field;
}

bool ContactListModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && !m_atEnd; }

void ContactListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    QList<QStringList> rows;
    // Keys are kept in a parallel list so recno(row) can map a grid row back to its record.
    QStringList keys;
    // The model owns the cursor while the dialog is open: it stays on the
    // next row not yet read.
    for (int i = 0; i < kChunk && !m_table.eof(); ++i, m_table.next()) {
        // Each pass copies the cursor's row, and the loop's step then calls next(). At most kChunk
        // rows are read, and the cursor ends just past the last one read.
        QStringList row;
        for (const Column &c : columns())
            row << m_table.asString(c.field);
        rows << row;
        keys << m_table.asString(Fields::Contacts::Recno);
    }
    // Set even when nothing was read, so canFetchMore turns false at the end.
    m_atEnd = m_table.eof();
    if (rows.isEmpty())
        return;
    // With 200 rows held and 150 new ones, rows 200 to 349 are announced.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows += rows;
    m_keys += keys;
    endInsertRows();
}

// An out-of-range row gives an empty key.
QString ContactListModel::recno(int row) const { return m_keys.value(row); }

int ContactListModel::find(int column, const QString &text, int from)
{
    // Scans the loaded rows, then fetches further chunks until a row matches or the table ends.
    // With no match, every record gets read.
    for (int row = from;; ++row) {
        if (row >= m_rows.size()) {
            if (m_atEnd)
                return -1;
            fetchMore(QModelIndex());
            continue;
        }
        // A prefix match with letter case ignored: "ab" matches "Abc".
        if (m_rows.at(row).value(column).startsWith(text, Qt::CaseInsensitive))
            return row;
    }
}

ContactLookupDialog::ContactLookupDialog(Table &contacts, QWidget *parent) : QDialog(parent), m_table(contacts)
{
    setObjectName(QStringLiteral("frmContactLookup"));
    HelpWindow::installHelpKey(this, QStringLiteral("Edit_Task_Screen"));
    setWindowTitle(QStringLiteral("Contact Record Lookup"));
    resize(760, 420);

    m_model = new ContactListModel(contacts, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // Row height is the font height plus six pixels of padding.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    const int charWidth = m_grid->fontMetrics().averageCharWidth();
    // Character widths become pixels through the average character width: 15 characters at 7 px
    // give 105 px.
    for (int i = 0; i < ContactListModel::columns().size(); ++i)
        m_grid->setColumnWidth(i, ContactListModel::columns().at(i).width * charWidth);

    m_searchBy = new QComboBox(this);
    m_searchBy->setObjectName(QStringLiteral("cbSearchBy"));
    for (const auto &c : ContactListModel::columns())
        m_searchBy->addItem(c.field);
    // Selecting by text works because the combo items are the field names themselves.
    m_searchBy->setCurrentText(Fields::Contacts::LastName);
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("edSearch"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search by:"), this));
    searchRow->addWidget(m_searchBy);
    searchRow->addWidget(m_searchText, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);

    connect(m_searchText, &QLineEdit::textEdited, this, &ContactLookupDialog::search);
    // Choosing another column reruns the search with the text already typed.
    connect(m_searchBy, &QComboBox::currentTextChanged, this, [this] { search(m_searchText->text()); });
    connect(m_grid, &QTableView::doubleClicked, this, &ContactLookupDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &ContactLookupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ContactLookupDialog::reject);
    // The first chunk is loaded here so that row 0 exists to be selected before the view asks for
    // data.
    if (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    m_searchText->setFocus();
}

void ContactLookupDialog::setSearchColumn(const QString &field) { m_searchBy->setCurrentText(field); }

void ContactLookupDialog::search(const QString &text)
{
    // Emptying the box leaves the selection where it was.
    if (text.isEmpty())
        return;
    // Each search starts again from row 0, not from the current selection.
    const int row = m_model->find(m_searchBy->currentIndex(), text);
    if (row >= 0) {
        m_grid->selectRow(row);
        m_grid->scrollTo(m_model->index(row, 0));
    }
}

int ContactLookupDialog::currentRow() const { return m_grid->currentIndex().row(); }

void ContactLookupDialog::accept()
{
    const int row = currentRow();
    // With no current row, OK does nothing and the dialog stays open.
    if (row < 0)
        return;
    m_chosen = m_model->recno(row);
    // Leave the contact table on the chosen contact, as the lookup does.
    const QString index = m_table.indexName();
    m_table.setIndexName(QString());
    m_table.findKey({m_chosen});
    m_table.setIndexName(index);
    QDialog::accept();
}

} // namespace dv
