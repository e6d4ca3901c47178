#include "gui/holidays/HolidayList.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/common/Recno.h"
#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/reports/Reports.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Guarded.h"
#include "gui/common/HintFilter.h"
#include "gui/common/TableFollower.h"
#include "gui/holidays/HolidayEditor.h"
#include "gui/holidays/HolidayImportDialog.h"
#include "gui/holidays/HolidayWizard.h"
#include "gui/reports/ReportPreview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

namespace F = Fields::Holidays;

namespace {

const QString kSection = QStringLiteral("Holiday");
const QString kGrid = QStringLiteral("Grid");
const QString kWhenField = QStringLiteral("Formula");

// The stored fields copied by Clone.
const QStringList kStoredFields = {F::Holiday,  F::Global,      F::Who,       F::Fixed,   F::FixStart, F::FixEnd,
                                   F::Floating, F::Nth,         F::DayOfWeek, F::Imonth,  F::MonthDay, F::Until,
                                   F::QUntil,   F::MasterRecno, F::AddDate,   F::AddTime, F::AddWho};

} // namespace

void HolidayListModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void HolidayListModel::setColumnWidthChars(int column, int chars)
{
    if (column >= 0 && column < m_columns.size())
        m_columns[column].width = chars;
}

void HolidayListModel::reload(Table &table)
{
    beginResetModel();
    m_rows.clear();
    const QVariantList here = table.currentKey();
    for (table.first(); !table.eof(); table.next()) {
        Row row;
        row.key = table.currentKey();
        row.global = table.asBoolean(F::Global);
        for (const GridColumn &c : std::as_const(m_columns)) {
            if (c.field.compare(kWhenField, Qt::CaseInsensitive) == 0)
                row.texts << holidayWhenText(table);
            else if (c.field.compare(F::Global, Qt::CaseInsensitive) == 0)
                row.texts << QString();
            else if (table.hasField(c.field))
                row.texts << table.asString(c.field);
            else
                row.texts << QString();
        }
        m_rows << row;
    }
    if (here.isEmpty() || here.front().isNull() || !table.gotoKey(here))
        table.first();
    endResetModel();
}

QVariantList HolidayListModel::keyAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].key : QVariantList();
}

int HolidayListModel::rowOfKey(const QVariantList &key) const
{
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].key == key)
            return r;
    }
    return -1;
}

int HolidayListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int HolidayListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant HolidayListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const Row &row = m_rows[index.row()];
    const bool isGlobal = m_columns[index.column()].field.compare(F::Global, Qt::CaseInsensitive) == 0;
    if (role == Qt::CheckStateRole && isGlobal)
        return row.global ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole && !isGlobal)
        return row.texts.value(index.column());
    // A text longer than its column is shown whole in the tooltip.
    if (role == Qt::ToolTipRole && !isGlobal &&
        row.texts.value(index.column()).size() > m_columns[index.column()].width)
        return row.texts.value(index.column());
    return {};
}

QVariant HolidayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].title;
    return {};
}

HolidayList::HolidayList(DataModule &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_table(std::make_unique<Table>(data.store(), TableNames::Holidays))
{
    setObjectName(QStringLiteral("frmHoliday"));
    HelpWindow::installHelpKey(this, QStringLiteral("Holidays_Screen"));
    setWindowTitle(QStringLiteral("Holidays"));
    resize(960, 440);

    m_model = new HolidayListModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("dbGrid"));
    m_grid->setModel(m_model);
    m_grid->setToolTip(QStringLiteral("Double click to edit"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setFont(Options::current().gridFont);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);

    struct B {
        const char *name;
        const char *text;
        const char *hint;
        void (HolidayList::*slot)();
    };
    const B buttons[] = {
        {"btAdd", "&Add", nullptr, &HolidayList::addHoliday},
        {"btEdit", "&Edit", nullptr, &HolidayList::editHoliday},
        {"btDel", "&Del", nullptr, &HolidayList::deleteHoliday},
        {"btPrint", "&Print", "Print preview the list of holidays", &HolidayList::printList},
        {"btClone", "&Clone", "Clone this holiday", &HolidayList::cloneHoliday},
        {"btInternational", "&International", "Import International holidays", &HolidayList::importHolidays},
    };
    auto *side = new QVBoxLayout;
    for (const B &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QLatin1String(b.name));
        button->setAutoDefault(false);
        if (b.hint)
            button->setToolTip(QString::fromLatin1(b.hint));
        connect(button, &QPushButton::clicked, this,
                guardedSlot([this, slot = b.slot](auto &&...) { (this->*slot)(); }));
        side->addWidget(button);
    }
    side->addStretch();
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    side->addWidget(close);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);

    // The Delete key is Del wherever the focus is in the window; Enter is
    // the default button, Close.
    auto *del = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    del->setContext(Qt::WindowShortcut);
    connect(del, &QShortcut::activated, this, guardedSlot([this](auto &&...) { deleteHoliday(); }));
    connect(m_grid, &QTableView::doubleClicked, this, guardedSlot([this](auto &&...) { editHoliday(); }));
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guardedSlot([this](auto &&...) { rowChanged(); }));
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_applying)
            return;
        m_model->setColumnWidthChars(
            column, std::max(1, (size - 8) / std::max(1, m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0')))));
        // Another column dragged wider or narrower: the Holiday column
        // takes up the difference.
        fitHolidayColumn();
    });
    m_grid->viewport()->installEventFilter(this);
    HintFilter::install(this);

    m_table->beforePost = [](Table &t) { applyHolidaySaveRules(t); };
    m_table->open();
    QStringList columns = designColumns();
    SettingsStore::instance().restoreGridLayout(kSection, kGrid, columns);
    m_model->setColumns(parseGridColumns(columns));
    applyColumns();
    reload();
    m_follower = new TableFollower(
        this, data.store(), {TableNames::Holidays}, [this] { reload(); },
        [this] { return m_table->state() != Table::State::Browse; });
}

// The handle gives back a lock it still holds when it goes.
HolidayList::~HolidayList() = default;

QString HolidayList::goneText() { return QStringLiteral("This holiday was deleted at another workstation."); }

QStringList HolidayList::designColumns()
{
    return gridColumnTexts({{F::Holiday, 21, QStringLiteral("Holiday"), false},
                            {F::Global, 5, QStringLiteral("Global"), false},
                            {kWhenField, 33, QStringLiteral("When"), false},
                            {F::Who, 35, QStringLiteral("Who"), false}});
}

void HolidayList::applyColumns()
{
    m_applying = true;
    const int charWidth = std::max(1, m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    const auto &columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i)
        m_grid->setColumnWidth(i, columns[i].width * charWidth + 8);
    m_applying = false;
    fitHolidayColumn();
}

void HolidayList::fitHolidayColumn()
{
    const auto &columns = m_model->columns();
    int holidayColumn = -1;
    int others = 0;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].field.compare(F::Holiday, Qt::CaseInsensitive) == 0)
            holidayColumn = i;
        else
            others += m_grid->columnWidth(i);
    }
    if (holidayColumn < 0)
        return;
    // The room the other columns leave, never less than the column's own
    // width (which a drag of its edge sets).
    const int charWidth = std::max(1, m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    const int own = columns[holidayColumn].width * charWidth + 8;
    m_applying = true;
    m_grid->setColumnWidth(holidayColumn, std::max(own, m_grid->viewport()->width() - others));
    m_applying = false;
}

bool HolidayList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitHolidayColumn();
    return QDialog::eventFilter(watched, event);
}

void HolidayList::showEvent(QShowEvent *event)
{
    applyColumns();
    QDialog::showEvent(event);
}

void HolidayList::done(int result)
{
    SettingsStore::instance().saveGridLayout(kSection, kGrid, gridColumnTexts(m_model->columns()));
    QDialog::done(result);
}

void HolidayList::reload() { reloadKeeping(pickedKey()); }

QVariantList HolidayList::pickedKey() const
{
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid())
        return m_model->keyAt(current.row());
    // Nothing picked yet: the record the handle is on.
    return m_model->rowCount() > 0 ? m_table->currentKey() : QVariantList();
}

void HolidayList::reloadKeeping(const QVariantList &key)
{
    const int oldRow = m_grid->currentIndex().row();
    m_model->reload(*m_table);
    int row = key.isEmpty() ? -1 : m_model->rowOfKey(key);
    if (row < 0 && m_model->rowCount() > 0) {
        // The record is gone: the one now at its place.
        row = std::clamp(oldRow, 0, m_model->rowCount() - 1);
    }
    const QSignalBlocker block(m_grid->selectionModel());
    if (row >= 0) {
        m_grid->setCurrentIndex(m_model->index(row, 0));
        m_table->gotoKey(m_model->keyAt(row));
    } else {
        m_grid->setCurrentIndex(QModelIndex());
        m_grid->clearSelection();
    }
}

void HolidayList::rowChanged()
{
    const QVariantList key = m_model->keyAt(m_grid->currentIndex().row());
    // A record deleted elsewhere is told when the user acts on it.
    if (!key.isEmpty())
        m_table->gotoKey(key);
}

bool HolidayList::gotoPicked()
{
    const QVariantList key = pickedKey();
    if (!key.isEmpty() && m_table->gotoKey(key))
        return true;
    tellGone();
    return false;
}

void HolidayList::tellGone()
{
    showError(goneText());
    reload();
}

namespace {
bool isGone(const EngineError &e) { return e.code() == EngineErrorCode::NotFound && !e.connectionLost(); }
} // namespace

void HolidayList::addHoliday()
{
    {
        HolidayWizard wizard(m_data.store(), m_data.tblUsers, this);
        wizard.exec();
    }
    reload();
}

void HolidayList::editHoliday()
{
    if (pickedKey().isEmpty()) {
        showError(QStringLiteral("Nothing to edit"));
        return;
    }
    if (!gotoPicked())
        return;
    try {
        m_table->edit();
    } catch (const EngineError &e) {
        if (!isGone(e))
            throw;
        tellGone();
        return;
    }
    bool saved = false;
    bool gone = false;
    {
        // The editor saves the record itself and stays open when that fails.
        HolidayEditor editor(*m_table, m_data.tblUsers, this);
        saved = editor.exec() == QDialog::Accepted;
        gone = editor.recordGone();
    }
    if (m_table->state() == Table::State::Edit)
        m_table->cancel();
    if (gone) {
        tellGone();
        return;
    }
    // A saved record may have moved (its month is part of the key).
    reloadKeeping(saved ? m_table->currentKey() : pickedKey());
}

void HolidayList::deleteHoliday()
{
    if (pickedKey().isEmpty() || !gotoPicked())
        return;
    if (Options::current().confirmDelete &&
        !askYesNo(QStringLiteral("Really delete \"") + m_table->asString(F::Holiday) + QStringLiteral("\"?")))
        return;
    try {
        m_table->remove();
    } catch (const EngineError &e) {
        if (!isGone(e))
            throw;
        tellGone();
        return;
    }
    reload();
}

void HolidayList::cloneHoliday()
{
    if (pickedKey().isEmpty() || !gotoPicked())
        return;
    Table clone(m_data.store(), TableNames::Holidays);
    clone.beforePost = [](Table &t) { applyHolidaySaveRules(t); };
    clone.open();
    clone.append();
    for (const QString &field : kStoredFields) {
        if (m_table->isNull(field))
            clone.clear(field);
        else
            clone.setValue(field, m_table->value(field));
    }
    clone.setValue(F::Recno, makeRecno());
    clone.post();
    const QVariantList key = clone.currentKey();
    clone.close();
    // The copy picked and opened for editing: it differs from the original
    // only in its key, and is kept when the editor is cancelled.
    reloadKeeping(key);
    if (m_model->rowOfKey(key) >= 0)
        editHoliday();
}

void HolidayList::printList()
{
    ReportRequest request;
    request.kind = ReportKind::Holidays;
    request.userId = currentUserId();
    ReportPreview::show(this, m_data, request);
}

void HolidayList::importHolidays()
{
    {
        HolidayImportDialog import(*m_table, this);
        import.exec();
    }
    reload();
}

} // namespace dv
