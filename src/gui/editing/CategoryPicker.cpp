#include "gui/editing/CategoryPicker.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/HelpWindow.h"

#include "core/calendar/GridColumns.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/editing/ListJump.h"
#include "core/options/Options.h"
#include "core/records/Tables.h"
#include "gui/common/Guarded.h"
#include "gui/common/HintFilter.h"
#include "gui/common/InputQuery.h"
#include "gui/common/TableFollower.h"
#include "gui/common/TitleLabel.h"
#include "gui/reports/ReportPreview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

namespace {

std::function<void()> &categoriesChanged()
{
    static std::function<void()> handler;
    return handler;
}

// The record was deleted at another workstation (not a lost server).
bool isGone(const EngineError &e) { return e.code() == EngineErrorCode::NotFound && !e.connectionLost(); }

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

CategoryPicker::CategoryPicker(Table &table, bool subjectMode, QWidget *parent)
    : QDialog(parent), m_table(table), m_subject(subjectMode)
{
    setObjectName(QStringLiteral("frmCategory"));
    HelpWindow::installHelpKey(this, QStringLiteral("Categories_and_Subjects"));
    resize(451, 398);

    m_title = new TitleLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    setTitle(QStringLiteral("Edit Categories"));

    m_model = new QStandardItemModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setShowGrid(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_add = makeButton(this, "btAdd", QStringLiteral("Add"));
    m_del = makeButton(this, "btDel", QStringLiteral("Delete"));
    m_edit = makeButton(this, "btEdit", QStringLiteral("Edit"));
    m_ok = makeButton(this, "btOK", QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel = makeButton(this, "btCancel", QStringLiteral("Cancel"));
    auto *help = makeButton(this, "btHelp", QStringLiteral("Help"));

    const auto addMenu = [this](const QString &text, const char *name, void (CategoryPicker::*slot)()) {
        auto *a = new QAction(text, m_grid);
        a->setObjectName(QLatin1String(name));
        if (slot)
            connect(a, &QAction::triggered, this, guardedSlot([this, slot](auto &&...) { (this->*slot)(); }));
        m_grid->addAction(a);
        return a;
    };
    addMenu(QStringLiteral("Add"), "mnuAdd", &CategoryPicker::addEntry);
    addMenu(QStringLiteral("Delete"), "mnuDelete", &CategoryPicker::deleteEntry);
    addMenu(QStringLiteral("Edit"), "mnuEdit", &CategoryPicker::editEntry);
    auto *separator = new QAction(m_grid);
    separator->setSeparator(true);
    m_grid->addAction(separator);
    addMenu(QStringLiteral("Print"), "mnuPrint", &CategoryPicker::printList);

    auto *side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_del);
    side->addWidget(m_edit);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    middle->addLayout(side);
    auto *band = new QHBoxLayout;
    band->addStretch();
    band->addWidget(m_ok);
    band->addWidget(m_cancel);
    band->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(middle, 1);
    layout->addLayout(band);

    connect(m_add, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { addEntry(); }));
    connect(m_del, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { deleteEntry(); }));
    connect(m_edit, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { editEntry(); }));
    connect(m_ok, &QPushButton::clicked, this, &CategoryPicker::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Categories_and_Subjects")); });
    connect(m_grid, &QTableView::doubleClicked, this, &CategoryPicker::accept);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guardedSlot([this](auto &&...) { rowChanged(); }));

    m_grid->installEventFilter(this);
    HintFilter::install(this);
    guarded([this] { reload(); });
    new TableFollower(
        this, m_table.store(), {m_table.def().name}, [this] { reload(pickedText()); },
        [this] { return m_table.state() != Table::State::Browse; });
}

void CategoryPicker::setTitle(const QString &title)
{
    setWindowTitle(title);
    m_title->setText(title);
}

void CategoryPicker::setCategoriesChangedHandler(std::function<void()> handler)
{
    categoriesChanged() = std::move(handler);
}

void CategoryPicker::announceChange()
{
    // The filter keeps its choice of categories by their texts, so it may
    // read the list again whether or not a filter is on.
    if (!m_subject && categoriesChanged())
        categoriesChanged()();
}

void CategoryPicker::printList()
{
    // A list of the table's entries, titled with this dialog's caption.
    Store &store = m_table.store();
    const QString table = m_table.def().name;
    const QString column = field();
    const QString title = windowTitle();
    ReportPreview::show(this, title, [&store, table, column, title](QPagedPaintDevice &device, const auto &progress) {
        ListReport report(store, table, column, title, currentUserId());
        return report.paint(device, progress);
    });
}

QString CategoryPicker::field() const { return m_subject ? Fields::Subjects::Subject : Fields::Categories::Category; }

QString CategoryPicker::columnDescriptor() const
{
    const GridColumn column = m_subject
                                  ? GridColumn{Fields::Subjects::Subject, 100, QStringLiteral("Subject"), false}
                                  : GridColumn{Fields::Categories::Category, 64, QStringLiteral("Category"), false};
    return column.toText();
}

QString CategoryPicker::currentText() const { return m_table.asString(field()); }

QString CategoryPicker::pickedText() const
{
    const int row = m_grid->currentIndex().row();
    if (row >= 0 && row < m_entries.size())
        return m_entries.at(row);
    return m_entries.isEmpty() ? QString() : currentText();
}

QString CategoryPicker::goneText() const
{
    return m_subject ? QStringLiteral("This subject was deleted at another workstation.")
                     : QStringLiteral("This category was deleted at another workstation.");
}

bool CategoryPicker::gotoPicked()
{
    const QString text = pickedText();
    if (!text.isEmpty() && m_table.gotoKey({text}))
        return true;
    tellGone();
    return false;
}

void CategoryPicker::tellGone()
{
    showError(goneText());
    reload(pickedText());
    announceChange();
}

bool CategoryPicker::unlessGone(const std::function<void()> &storeCall)
{
    try {
        storeCall();
    } catch (const EngineError &e) {
        if (!isGone(e))
            throw;
        tellGone();
        return false;
    }
    return true;
}

void CategoryPicker::showEvent(QShowEvent *event)
{
    // The grid's one column from its descriptor: field, width, title.
    const QStringList parts = columnDescriptor().split(QLatin1Char('\t'));
    m_model->setHorizontalHeaderLabels({parts.value(2)});
    m_grid->setColumnWidth(0, parts.value(1).toInt() * m_grid->fontMetrics().averageCharWidth());
    applyTitleShadow(m_title, Options::current().shadows);
    guarded([this] { reload(); });
    QDialog::showEvent(event);
}

void CategoryPicker::reload(const QString &keep)
{
    // The entry stays current; when it is gone, the one at its place.
    const QVariantList here = keep.isEmpty() ? m_table.currentKey() : QVariantList{keep};
    const int oldRow = m_grid->currentIndex().row();
    m_entries.clear();
    for (m_table.first(); !m_table.eof(); m_table.next())
        m_entries.append(m_table.asString(field()));
    if (here.isEmpty() || here.front().isNull() || !m_table.gotoKey(here)) {
        if (oldRow >= 0 && !m_entries.isEmpty())
            m_table.gotoKey({m_entries.at(std::min(oldRow, int(m_entries.size()) - 1))});
        else
            m_table.first();
    }

    m_syncing = true;
    m_model->removeRows(0, m_model->rowCount());
    for (const QString &e : m_entries) {
        auto *item = new QStandardItem(e);
        m_model->appendRow(item);
    }
    m_syncing = false;
    showCurrent();
    updateButtons();
}

void CategoryPicker::showCurrent()
{
    const int row = m_entries.isEmpty() ? -1 : int(m_entries.indexOf(currentText()));
    m_syncing = true;
    for (int r = 0; r < m_model->rowCount(); ++r)
        m_model->setVerticalHeaderItem(r, new QStandardItem(r == row ? QStringLiteral("\u25B6") : QString()));
    if (row >= 0) {
        m_grid->setCurrentIndex(m_model->index(row, 0));
        m_grid->scrollTo(m_model->index(row, 0));
    }
    m_syncing = false;
}

void CategoryPicker::rowChanged()
{
    if (m_syncing || m_table.state() != Table::State::Browse)
        return;
    // An entry deleted elsewhere stays picked: Edit and Delete say it is gone.
    const int row = m_grid->currentIndex().row();
    if (row >= 0 && row < m_entries.size() && m_table.gotoKey({m_entries.at(row)}))
        showCurrent();
}

void CategoryPicker::updateButtons()
{
    const bool browsing = m_table.state() == Table::State::Browse;
    for (QPushButton *b : {m_add, m_del, m_edit, m_ok, m_cancel})
        b->setEnabled(browsing);
}

void CategoryPicker::saveOrCancel()
{
    bool saved = false;
    try {
        saved = m_table.post();
    } catch (const EngineError &e) {
        if (isGone(e))
            showError(goneText());
        else
            reportEngineError(e);
    }
    updateButtons();
    if (!saved) {
        // Dropped also when the lock cannot be given back (the server away).
        guarded([this] { m_table.cancel(); });
        updateButtons();
    }
}

void CategoryPicker::addEntry()
{
    QString text;
    if (inputQuery(this, QStringLiteral("Add a new entry"), QStringLiteral("Entry:"), text) && !text.isEmpty()) {
        m_table.append();
        updateButtons();
        m_table.setValue(field(), text);
        saveOrCancel();
    }
    reload();
    m_grid->setFocus();
    announceChange();
}

void CategoryPicker::editEntry()
{
    const QString picked = pickedText();
    if (picked.isEmpty() || !gotoPicked())
        return;
    QString text = picked;
    if (inputQuery(this, QStringLiteral("Edit an existing entry"), QStringLiteral("Entry:"), text) && !text.isEmpty()) {
        // The entry may have gone while the box was open.
        if (!m_table.gotoKey({picked})) {
            tellGone();
            return;
        }
        if (!unlessGone([this] { m_table.edit(); }))
            return;
        updateButtons();
        m_table.setValue(field(), text);
        saveOrCancel();
    }
    reload();
    m_grid->setFocus();
    announceChange();
}

void CategoryPicker::deleteEntry()
{
    if (pickedText().isEmpty() || !gotoPicked())
        return;
    if (!askYesNo(QStringLiteral("Really delete?")))
        return;
    if (!unlessGone([this] { m_table.remove(); }))
        return;
    reload();
    announceChange();
}

void CategoryPicker::accept()
{
    m_chosen = pickedText();
    QDialog::accept();
}

void CategoryPicker::typeLetter(QChar c)
{
    if (m_table.state() != Table::State::Browse || m_entries.isEmpty())
        return;
    m_grid->setUpdatesEnabled(false);
    guarded([&] {
        jumpToLetter(m_table, field(), c);
        showCurrent();
    });
    m_grid->setUpdatesEnabled(true);
}

void CategoryPicker::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Insert:
        guarded([this] { addEntry(); });
        return;
    case Qt::Key_Delete:
        guarded([this] { deleteEntry(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & Qt::ShiftModifier) {
            guarded([this] { editEntry(); });
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyReleaseEvent(event);
}

bool CategoryPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.size() == 1 && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            typeLetter(text.at(0));
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift+Enter edits on release; plain Enter presses OK.
            if (!(key->modifiers() & Qt::ShiftModifier))
                accept();
            return true;
        }
    }
    if (watched == m_grid && event->type() == QEvent::KeyRelease) {
        // The grid's key releases go to the dialog's key handling.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete ||
            ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier))) {
            keyReleaseEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dv
