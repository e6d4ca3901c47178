#include "gui/filters/FilterCommands.h"

#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/filters/FilterStatus.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Guarded.h"
#include "gui/editing/CategoryPicker.h"
#include "gui/filters/FilterDialog.h"
#include "gui/filters/FilterInfoDialog.h"

#include <QAction>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>

namespace dv {

namespace {
Q_LOGGING_CATEGORY(lcFilters, "dayvault.filters")

// How long the views wait for more changes (typing in the subject box).
constexpr int kSettleMilliseconds = 150;
} // namespace

FilterCommands::FilterCommands(Host host, const EntryPoints &entries, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_entries(entries)
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(kSettleMilliseconds);
    connect(&m_pending, &QTimer::timeout, this, guardedSlot([this] { applyFilter(); }));
    m_waitForIdle.setSingleShot(true);
    m_waitForIdle.setInterval(500);
    connect(&m_waitForIdle, &QTimer::timeout, this, guardedSlot([this] { applyFilterWhenIdle(); }));

    if (QAction *a = m_entries.activateFilter) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, guardedSlot([this] { activateFilter(); }));
        // The window sets the item's check whenever it adjusts its filter
        // icons (also at its first showing): the rest of the state follows.
        connect(a, &QAction::toggled, this, &FilterCommands::showState);
    }
    if (QAction *a = m_entries.filterInformation) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, guardedSlot([this] { showFilterInformation(); }));
    }
    if (QToolButton *b = m_entries.filterButton)
        b->setCheckable(true);
    if (m_host.statusBar) {
        m_note = new QLabel(m_host.statusBar);
        m_note->setObjectName(QStringLiteral("lblFilterState"));
        m_note->setTextFormat(Qt::PlainText);
        m_note->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; padding: 0 6px; }"));
        m_note->setCursor(Qt::PointingHandCursor);
        m_note->installEventFilter(this);
        m_note->hide();
        m_host.statusBar->insertPermanentWidget(0, m_note);
    }
    CategoryPicker::setCategoriesChangedHandler([this] { refreshLists(); });
}

FilterCommands::~FilterCommands() { CategoryPicker::setCategoriesChangedHandler({}); }

FilterDialog *FilterCommands::dialog()
{
    if (m_dialog)
        return m_dialog;
    FilterSettings *settings = FilterSettings::instance();
    if (!settings)
        return nullptr;
    m_dialog = new FilterDialog(*settings, SettingsStore::instance(), m_host.window);
    connect(m_dialog, &FilterDialog::filterChanged, this, [this] { m_pending.start(); });
    connect(m_dialog, &FilterDialog::okPressed, this, guardedSlot([this] { applyFilter(); }));
    connect(m_dialog, &FilterDialog::cleared, this, guardedSlot([this] { applyFilter(); }));
    return m_dialog;
}

void FilterCommands::activateFilter()
{
    // The item's check tells whether a filter is on, not whether it was clicked.
    showState();
    FilterDialog *d = dialog();
    if (!d)
        return;
    d->setModal(false);
    d->show();
    d->raise();
    d->activateWindow();
}

bool FilterCommands::editFilterModally()
{
    FilterDialog *d = dialog();
    if (!d)
        return false;
    d->hide();
    const int result = d->exec();
    applyFilter();
    return result == QDialog::Accepted;
}

void FilterCommands::showFilterInformation()
{
    const FilterSettings *settings = FilterSettings::instance();
    if (!settings)
        return;
    QWidget *parent = m_dialog && m_dialog->isVisible() ? static_cast<QWidget *>(m_dialog) : m_host.window;
    FilterInfoDialog info(*settings, parent);
    info.exec();
}

void FilterCommands::flush()
{
    if (m_pending.isActive())
        applyFilter();
}

void FilterCommands::applyFilterWhenIdle()
{
    if (m_host.mayReread && !m_host.mayReread()) {
        m_waitForIdle.start();
        return;
    }
    applyFilter();
}

void FilterCommands::applyFilter()
{
    m_pending.stop();
    m_waitForIdle.stop();
    if (m_host.refreshViews)
        m_host.refreshViews();
    showState();
}

void FilterCommands::showState()
{
    // Adjusting the icons may set the item's check, which comes back here.
    if (m_showingState)
        return;
    m_showingState = true;
    if (m_host.showFilterState)
        m_host.showFilterState();
    // As the window's icons say (also "on" before the filter exists).
    const FilterSettings *settings = FilterSettings::instance();
    const bool active = filterIsActive();
    if (m_entries.activateFilter && m_entries.activateFilter->isChecked() != active)
        m_entries.activateFilter->setChecked(active);
    if (m_entries.filterButton)
        m_entries.filterButton->setChecked(active);
    if (m_note) {
        m_note->setText(active && settings ? filterStatusText(*settings) : QString());
        QStringList lines;
        if (settings)
            filterSummaryLines(*settings, true, lines);
        // The lines hold typed text and names: escaped, so that a tool tip
        // never takes them for markup.
        m_note->setToolTip(lines.isEmpty() ? QString()
                                           : QStringLiteral("<p style='white-space:pre'>%1</p>")
                                                 .arg(lines.join(QLatin1Char('\n')).toHtmlEscaped()));
        m_note->setVisible(!m_note->text().isEmpty());
    }
    m_showingState = false;
}

void FilterCommands::refreshLists()
{
    FilterSettings *settings = FilterSettings::instance();
    DataModule *data = m_host.data ? m_host.data() : nullptr;
    if (!settings || !data)
        return;
    bool changed = false;
    try {
        // Handles of our own: the category dialog may be positioned on tblCat.
        Table categories(data->store(), TableNames::Categories);
        Table users(data->store(), TableNames::Users);
        categories.open();
        users.open();
        changed = settings->refreshLists(categories, users);
    } catch (const EngineError &e) {
        qCWarning(lcFilters) << "filter lists unreadable:" << e.message();
        return;
    }
    if (!changed)
        return;
    if (m_dialog)
        m_dialog->showSettings();
    // A list filter in force may now let other records through. The change
    // may come while a category dialog or an editor is open: the views
    // wait until the window is idle.
    if (settings->categoryFilter || settings->whoToFilter || settings->whoFromFilter)
        applyFilterWhenIdle();
}

void FilterCommands::tablesChanged(const QStringList &tableNames)
{
    for (const QString &name : tableNames) {
        const QString table = name.toLower();
        if (table == TableNames::Categories || table == TableNames::Users) {
            refreshLists();
            return;
        }
    }
}

bool FilterCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_note && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        showFilterInformation();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dv
