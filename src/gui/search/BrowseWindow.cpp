#include "gui/search/BrowseWindow.h"
#include "gui/common/HelpWindow.h"

#include "core/calendar/GridColumns.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/StoreReachability.h"
#include "core/datastore/Table.h"
#include "core/filters/CompiledFilter.h"
#include "core/filters/FilterSettings.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/reports/Reports.h"
#include "core/search/BrowseOrder.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Guarded.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"
#include "gui/reports/ReportPreview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QVBoxLayout>

namespace dv {

namespace {

namespace F = Fields::Events;
const QString kMain = QStringLiteral("Main");
const QString kGridBrowse = QStringLiteral("GridBrowse");

// The columns of the list. From and Priority are a little wider than a user
// ID and a priority name, so that these show whole in the grid font.
QStringList designBrowseColumns()
{
    return gridColumnTexts({{F::Date, 10, QStringLiteral("Date"), true},
                            {F::Time, 10, QStringLiteral("Time"), true},
                            {F::Subject, 26, QStringLiteral("Subject"), true},
                            {F::From, 5, QStringLiteral("From"), true},
                            {F::Category, 14, QStringLiteral("Category"), true},
                            {F::Who, 15, QStringLiteral("Who"), true},
                            {F::Priority, 10, QStringLiteral("Priority"), true},
                            {F::Done, 5, QStringLiteral("Done"), true},
                            {F::Alarm, 5, QStringLiteral("Alarm"), true},
                            {F::Private, 5, QStringLiteral("Private"), true}});
}

// Rows read per piece while counting in the background.
constexpr int kCountPiece = 16384;

} // namespace

BrowseWindow::BrowseWindow(DataModule &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_table(std::make_unique<Table>(data.store(), TableNames::Events))
{
    setObjectName(QStringLiteral("TfrmBrowse"));
    HelpWindow::installHelpKey(this, QStringLiteral("Search_and_Browse"));
    setWindowTitle(QStringLiteral("Browse Tasks"));
    m_title = new TitleLabel(QStringLiteral("Tasks"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setTextFormat(Qt::PlainText); // also engine messages: never markup
    m_model = new RecordGridModel(RecordGridModel::RowStyle::Day, this);
    m_grid = new RecordGridView(this);
    m_grid->setObjectName(QStringLiteral("dbGridBrowse"));
    m_grid->setToolTip(QStringLiteral("Dbl click to select"));
    m_grid->setGridModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setTitleButtons(true);
    m_grid->setDragEnabled(false);
    m_grid->horizontalHeader()->setSortIndicatorShown(true);

    auto *note =
        new QLabel(QStringLiteral("Note: Click on the title bar (or use Sort) to sort; a second time reverses"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    // The same sorts by keyboard: one entry per column, in the grid's order.
    m_sortMenu = new QMenu(this);
    m_sortMenu->setObjectName(QStringLiteral("menSort"));
    connect(m_sortMenu, &QMenu::aboutToShow, this, &BrowseWindow::fillSortMenu);
    auto *sort = new QPushButton(QStringLiteral("&Sort"), this);
    sort->setObjectName(QStringLiteral("btSort"));
    sort->setToolTip(QStringLiteral("Sort by a column; the same column again reverses the order"));
    sort->setAutoDefault(false);
    sort->setMenu(m_sortMenu);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    auto *summary = new QPushButton(QStringLiteral("Summary"), this);
    summary->setObjectName(QStringLiteral("btSummary"));
    summary->setToolTip(QStringLiteral("Print preview summary"));
    auto *details = new QPushButton(QStringLiteral("Details"), this);
    details->setObjectName(QStringLiteral("btDetails"));
    details->setToolTip(QStringLiteral("Print preview details"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(note);
    bottom->addStretch();
    for (QPushButton *b : {sort, ok, cancel, summary, details})
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(920, 520);

    connect(ok, &QPushButton::clicked, this, guardedSlot([this] { choose(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(summary, &QPushButton::clicked, this, guardedSlot([this] { preview(false); }));
    connect(details, &QPushButton::clicked, this, guardedSlot([this] { preview(true); }));
    connect(m_grid, &QAbstractItemView::doubleClicked, this, guardedSlot([this] { choose(); }));
    connect(m_grid, &RecordGridView::titleClicked, this, guardedSlot([this](const QString &f) { sortBy(f); }));
    // Tasks other workstations add, change or delete show while the list is
    // open; after an outage of the server the list is read again.
    if (ChangeWatcher *watcher = data.store().watcher()) {
        connect(watcher, &ChangeWatcher::tablesChanged, this, guardedSlot([this](const QStringList &tables) {
                    if (tables.contains(TableNames::Events, Qt::CaseInsensitive))
                        refreshList();
                }));
    }
    connect(&StoreReachability::instance(), &StoreReachability::restored, this, guardedSlot([this] { refreshList(); }),
            Qt::QueuedConnection);

    const Options &o = Options::current();
    m_grid->setGridFont(o.gridFont);
    QStringList columns = designBrowseColumns();
    SettingsStore::instance().restoreGridLayout(kMain, kGridBrowse, columns);
    m_model->setColumns(columns);
    m_grid->applyColumns();
    applyTitleShadow(m_title, o.shadows);

    // The filter as it stands now, in SQL where it can be.
    m_table->open();
    m_filter = std::make_unique<CompiledFilter>(FilterSettings::instance(), m_table->def());
    m_filter->installOn(*m_table);
    m_model->setTable(m_table.get());
    sortBy(F::Date);
}

BrowseWindow::~BrowseWindow()
{
    stopCounting();
    m_model->setTable(nullptr);
}

void BrowseWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        m_grid->setFocus();
    }
}

void BrowseWindow::done(int result)
{
    stopCounting();
    SettingsStore::instance().saveGridLayout(kMain, kGridBrowse, m_model->columnDescriptions());
    QDialog::done(result);
}

QString BrowseWindow::orderClause() const { return browseOrderClause(m_table->def(), m_order); }

QString BrowseWindow::titleText() const { return m_title->text(); }

void BrowseWindow::sortBy(const QString &field)
{
    const QStringList order = browseOrderFields(m_table->def(), field);
    if (order.isEmpty())
        return;
    // The column the list is sorted by already: the order turns round.
    const bool reversed = order == m_order && !m_model->reversed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_order = order;
        m_sortField = field;
        applyBrowseOrder(*m_table, *m_filter, order);
        m_model->setReversed(reversed);
        showSortIndicator();
        m_model->reload();
        m_grid->selectKey({}, 0);
        if (m_total < 0 && !m_counter)
            countTotal();
    } catch (const EngineError &e) {
        // The title says why the list is empty; a change reported by the
        // store or the server's return reads it again.
        m_model->clear();
        showError(e.message(), e.connectionLost());
        if (e.connectionLost())
            reportEngineError(e);
    }
    QApplication::restoreOverrideCursor();
}

bool BrowseWindow::sortReversed() const { return m_model->reversed(); }

void BrowseWindow::showSortIndicator()
{
    QHeaderView *header = m_grid->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_model->fieldOfColumn(c).compare(m_sortField, Qt::CaseInsensitive) == 0) {
            header->setSortIndicator(c, m_model->reversed() ? Qt::DescendingOrder : Qt::AscendingOrder);
            return;
        }
    }
    // Sorted by a column the grid does not show: no arrow.
    header->setSortIndicator(-1, Qt::AscendingOrder);
}

void BrowseWindow::fillSortMenu()
{
    m_sortMenu->clear();
    QSet<QChar> taken;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString field = m_model->fieldOfColumn(c);
        if (browseOrderFields(m_table->def(), field).isEmpty())
            continue;
        QString title = m_model->headerData(c, Qt::Horizontal).toString();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Each entry its own Alt-letter: the first letter of its title not
        // yet taken.
        for (qsizetype i = 0; i < title.size(); ++i) {
            const QChar letter = title.at(i).toLower();
            if (letter.isLetterOrNumber() && !taken.contains(letter) && (i == 0 || title.at(i - 1) != u'&')) {
                taken.insert(letter);
                title.insert(i, QLatin1Char('&'));
                break;
            }
        }
        const bool current = field.compare(m_sortField, Qt::CaseInsensitive) == 0;
        if (current)
            title += m_model->reversed() ? QStringLiteral("\t(descending)") : QStringLiteral("\t(ascending)");
        QAction *a = m_sortMenu->addAction(title);
        a->setCheckable(true);
        a->setChecked(current);
        connect(a, &QAction::triggered, this, guardedSlot([this, field] { sortBy(field); }));
    }
}

void BrowseWindow::showError(const QString &message, bool connectionLost)
{
    m_title->setText(connectionLost ? StoreReachability::noticeText() : message);
}

void BrowseWindow::refreshList()
{
    const QVariantList key = m_grid->currentKey();
    const int row = m_grid->currentRowIndex();
    stopCounting();
    m_total = -1;
    try {
        m_table->refresh();
        m_model->reload();
        m_grid->selectKey(key, std::max(row, 0));
        countTotal();
    } catch (const EngineError &e) {
        m_model->clear();
        showError(e.message(), e.connectionLost());
    }
}

void BrowseWindow::setTotal(int total)
{
    m_total = total;
    m_title->setText(QStringLiteral("Tasks - %1 total").arg(total));
    Q_EMIT totalCounted(total);
}

void BrowseWindow::countTotal()
{
    // Counted on a connection of its own in the background, so that the
    // first rows show at once and the list is usable meanwhile: by SQL when
    // the whole filter runs there, else through the residual test.
    m_title->setText(QStringLiteral("Tasks - counting..."));
    m_stopCount = std::make_shared<std::atomic_bool>(false);
    const AliasSettings settings = m_data.store().settings();
    const CompiledFilter filter = *m_filter;
    const auto stop = m_stopCount;
    QPointer<BrowseWindow> self(this);
    m_counter = QThread::create([settings, filter, stop, self] {
        int n = 0;
        bool finished = false;
        QString error;
        bool connectionLost = false;
        try {
            auto store = openOfficeStore(settings);
            Table t(*store, TableNames::Events);
            t.open();
            filter.installOn(t);
            if (filter.fullyPushedDown()) {
                n = t.recordCount();
            } else {
                t.scan(
                    RowCondition(),
                    [&](qint64, const QVariantList &) {
                        ++n;
                        return true;
                    },
                    [&](double) { return !stop->load(); }, kCountPiece);
            }
            finished = !stop->load();
        } catch (const EngineError &e) {
            error = e.message();
            connectionLost = e.connectionLost();
        }
        if (finished) {
            QMetaObject::invokeMethod(
                qApp,
                [self, n] {
                    if (self)
                        self->setTotal(n);
                },
                Qt::QueuedConnection);
        } else if (!error.isEmpty()) {
            // Never left at "counting...": the title says why there is no total.
            QMetaObject::invokeMethod(
                qApp,
                [self, error, connectionLost] {
                    if (!self)
                        return;
                    self->showError(QStringLiteral("Tasks - the total cannot be counted: ") + error, connectionLost);
                    Q_EMIT self->countFailed();
                },
                Qt::QueuedConnection);
        }
    });
    m_counter->start();
}

void BrowseWindow::stopCounting()
{
    if (!m_counter)
        return;
    m_stopCount->store(true);
    m_counter->wait();
    delete m_counter;
    m_counter = nullptr;
}

void BrowseWindow::choose()
{
    const int row = m_grid->currentRowIndex();
    if (m_model->rowCount() == 0 || row < 0) {
        reject();
        return;
    }
    // The task the user picked, by its key and as it is stored now (another
    // workstation may have moved it to another day, or deleted it).
    const QVariantList key = m_model->keyAt(row);
    Table task(m_data.store(), TableNames::Events);
    task.open();
    if (!task.findKey(key)) {
        dv::showError(QStringLiteral("This task was deleted at another workstation."));
        refreshList();
        return;
    }
    m_chosenDate = task.asDate(F::Date);
    m_chosenKey = key;
    accept();
}

void BrowseWindow::preview(bool details)
{
    const int row = m_grid->currentRowIndex();
    const QVariantList key = row >= 0 ? m_model->keyAt(row) : QVariantList();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReportRequest request;
    request.kind = details ? ReportKind::DailyDetails : ReportKind::DailySummary;
    request.userId = currentUserId();
    request.orderFields = m_order;
    QApplication::restoreOverrideCursor();
    ReportPreview::show(this, m_data, request);
    m_grid->selectKey(key, row);
}

} // namespace dv
