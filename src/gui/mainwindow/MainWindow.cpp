/*
 * Runs the program's main window: menus and toolbar, a status bar with a clock and notices, and
 * two splitters holding the calendar panel, the day panel and the to-do panel. The constructor
 * only builds and wires widgets. The data module arrives later through attachData or takeContext,
 * and it feeds the grids, the day marker and live refresh. The first showEvent runs finishStartup,
 * which reads settings, restores split positions and grid layouts, starts the calendars and loads
 * both grids. A TimerPool drives the splitter flash, clock, broadcast check, preview and splash by
 * handle. An application-wide event filter handles arrow keys and hints, and closeEvent performs
 * the logout once.
 */
#include "gui/mainwindow/MainWindow.h"
#include "gui/startup/SingleInstance.h"

#include "core/alarms/AlxFile.h"
#include "core/calendar/DayMarking.h"
#include "core/calendar/DayNavigation.h"
#include "core/calendar/DayPreviewLines.h"
#include "core/calendar/DayTitle.h"
#include "core/calendar/GridColumns.h"
#include "core/common/Clock.h"
#include "core/common/PathHelpers.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/Store.h"
#include "core/datastore/StoreReachability.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/holidays/HolidayFinder.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpWindow.h"
#include "gui/common/MonthCalendar.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"
#include "gui/common/WhenNoModal.h"
#include "gui/editing/CategoryPicker.h"
#include "gui/editing/TaskEditor.h"
#include "gui/editing/TodoEditor.h"
#include "gui/holidays/HolidayCommands.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayMarker.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/DayPreview.h"
#include "gui/mainwindow/GridCommands.h"
#include "gui/mainwindow/LiveRefresh.h"
#include "gui/mainwindow/MainMenus.h"
#include "gui/mainwindow/MainSettings.h"
#include "gui/mainwindow/MainToolbar.h"
#include "gui/mainwindow/MainWindowLog.h"
#include "gui/mainwindow/StatusNotices.h"
#include "gui/mainwindow/TimerPool.h"
#include "gui/mainwindow/TodoPanel.h"
#include "gui/options/OptionsDialog.h"
#include "gui/startup/AppContext.h"
#include "gui/startup/NewPasswordDialog.h"

#include <QTimer>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

namespace dv {

namespace {
// The "Main" settings section as a QString, the form restoreGridLayout takes.
const QString kMain = QLatin1String(MainSettings::MainSection);
} // namespace

// --- creation ---------------------------------------------------------------

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Dayvault Professional"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/main/app.svg")));
    // The folder of this executable; the context constructor replaces it when the start-up names
    // another folder.
    m_programFolder = QCoreApplication::applicationDirPath();
    buildLayout();
    connectCommands();
    connectCalendars();
    // Runs before the centring below, which reads the window's width and height.
    loadWindowValues();
    // Centred on the screen.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // m_timers does not exist yet at this point, so updateStatusClock only sets the text; it
    // checks for the pool before re-aiming the clock.
    updateStatusClock();

    m_timers = new TimerPool(this);
    // Each add returns a handle that timerTriggered compares against. The flash trigger stays off
    // until flashSplitter turns it on.
    m_flashTrigger = m_timers->add(40, QStringLiteral("flash"));
    m_clockTrigger = m_timers->add(60000, QStringLiteral("clock"));
    m_broadcastTrigger = m_timers->add(30000, QStringLiteral("broadcast"));
    m_popupTrigger = m_timers->add(120, QStringLiteral("popup"));
    m_timers->setActive(m_flashTrigger, false);
    connect(m_timers, &TimerPool::triggered, this, guardedSlot([this](int handle) { timerTriggered(handle); }));

    // Starts with large buttons and the matching menu checks; readSettings switches to small ones
    // if they were stored.
    setSmallButtons(false);
    // The window sees every key before the focused control.
    qApp->installEventFilter(this);
}

// Delegates first, so the timer pool and every widget exist before the context is read.
MainWindow::MainWindow(AppContext &context, QWidget *parent) : MainWindow(parent)
{
    m_context = &context;
    if (!context.programFolder.isEmpty())
        m_programFolder = context.programFolder;
    if (context.closeSplash) {
        // The splash goes about four seconds after the window was made.
        m_hooks.closeSplash = std::exchange(context.closeSplash, {});
        m_splashTrigger = m_timers->add(4000, QStringLiteral("splash"));
    }
}

MainWindow::~MainWindow()
{
    // Removed first: the window's event filter must no longer run while members are being
    // destroyed.
    qApp->removeEventFilter(this);
    if (m_calendars)
        m_calendars->setCellPainter(nullptr);
    delete m_marker;
}

void MainWindow::buildLayout()
{
    // The menus come first, because the pop-up menus are handed to the calendars and grids further
    // down.
    m_menus = new MainMenus(this);
    m_toolbar = new MainToolbar(this);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_status);
    // The clock is a permanent part of the bar: a menu's status tip passing
    // over the bar does not wipe it.
    m_clock = new QLabel(m_status);
    m_clock->setObjectName(QStringLiteral("lblStatusClock"));
    m_status->addPermanentWidget(m_clock);
    m_notices = new StatusNotices(m_status);
    // Needs m_notices, which is made just above.
    followReachability();

    // Layout: split2 (vertical) holds split1 (calendars beside the day panel) above the to-do
    // panel.
    m_todoSplit = new QSplitter(Qt::Vertical, this);
    m_todoSplit->setObjectName(QStringLiteral("split2"));
    m_todoSplit->setHandleWidth(2);
    m_calendarsSplit = new QSplitter(Qt::Horizontal, m_todoSplit);
    m_calendarsSplit->setObjectName(QStringLiteral("split1"));
    m_calendarsSplit->setHandleWidth(2);
    m_calendars = new CalendarPanel(m_calendarsSplit);
    m_calendars->setObjectName(QStringLiteral("calendarPanel"));
    m_calendars->setMinimumWidth(60);
    m_day = new DayPanel(m_calendarsSplit);
    m_calendarsSplit->addWidget(m_calendars);
    m_calendarsSplit->addWidget(m_day);
    m_todo = new TodoPanel(m_todoSplit);
    m_todoSplit->addWidget(m_calendarsSplit);
    m_todoSplit->addWidget(m_todo);
    m_todoSplit->setChildrenCollapsible(true);
    // Sections may be made as small as the user drags them: the splitter
    // positions, not the panels' natural sizes, decide.
    for (QWidget *w : {static_cast<QWidget *>(m_calendars), static_cast<QWidget *>(m_day),
                       static_cast<QWidget *>(m_todo), static_cast<QWidget *>(m_calendarsSplit)})
        w->setMinimumSize(1, 1);
    setCentralWidget(m_todoSplit);
    // The Menu key (or a right click) where no pop-up menu of the program
    // belongs opens nothing: not the window's list of its toolbars, whose
    // panel toolbars have no names to show.
    setContextMenuPolicy(Qt::NoContextMenu);

    m_preview = new DayPreview(m_day);
    m_marker = new DayMarker(*m_calendars);
    m_calendars->setCellPainter(m_marker);
    m_calendars->setPopupMenu(m_menus->popPopup());
    // The lambda reads Options::current() each time it is called, so a later font change is picked
    // up without setting the source again.
    m_calendars->setFontSizeSource([] { return std::optional<int>(Options::current().calendarFont.pointSize()); });

    // Off-screen notes box the export commands read descriptions through.
    auto *placeHolder = new QTextEdit(this);
    placeHolder->setObjectName(QStringLiteral("rtfPlaceHolder"));
    // Placed far off-screen and hidden, so it never shows while still being available to code that
    // looks it up by name.
    placeHolder->setGeometry(-1500, -1500, 100, 100);
    placeHolder->hide();

    m_day->grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the grid's viewport coordinates, so it is mapped from the viewport,
    // not from the grid, to place the menu under the mouse.
    connect(m_day->grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menus->popupDaily()->popup(m_day->grid()->viewport()->mapToGlobal(p)); });
    m_todo->grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_todo->grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menus->popupTodo()->popup(m_todo->grid()->viewport()->mapToGlobal(p)); });
    // The design columns for now; finishStartup replaces them with the stored layout.
    m_day->model()->setColumns(designDayColumns());
    m_todo->model()->setColumns(designTodoColumns());

    m_commands = new GridCommands(*this, *m_day, *m_todo, this);
    m_live = new LiveRefresh(*this);

    // Resizing either splitter lays the calendars out again.
    connect(m_calendarsSplit, &QSplitter::splitterMoved, this, [this] { resizeCalendars(); });
    connect(m_todoSplit, &QSplitter::splitterMoved, this, [this] { resizeCalendars(); });
}

// Returns an empty name when there is no data, the holiday table is closed, or the table cannot be
// read. The flag passed along is true exactly when no list is wanted.
QString MainWindow::holidayName(const QDate &date, QStringList *all) const
{
    if (!m_data || !m_data->tblHoliday.isOpen())
        return QString();
    try {
        return findHolidays(m_data->tblHoliday, currentUserId(), all == nullptr, all, date);
    } catch (const EngineError &e) {
        qCWarning(lcMainWindow) << "holidays unreadable:" << e.message();
        return QString();
    }
}

void MainWindow::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
    // The editors are enabled on the menus again with the new hooks in place.
    m_commands->enableEditors(*m_menus);
}

// A null module detaches everything: both grids lose their table, the marker loses its colour and
// holiday handles, and live refresh stops watching.
void MainWindow::attachData(DataModule *data)
{
    m_data = data;
    if (data)
        installEditors();
    m_day->model()->setTable(data ? &data->tblEvents : nullptr);
    m_todo->model()->setTable(data ? &data->qryTodo : nullptr);
    m_marker->setColorHandle(data ? &data->tblColorEvents : nullptr);
    m_marker->setHolidayHandle(data ? &data->tblHoliday : nullptr);
    m_live->attach(data ? data->store().watcher() : nullptr);
    // Before the first showing, finishStartup does the loading; after it, a new module is shown at
    // once.
    if (data && m_shown)
        reloadAfterOutsideChange();
}

// The task and to-do editors, and the category list, on the shared handles.
// Hooks set by the caller (tests) are kept.
void MainWindow::setOptionsDialog(OptionsDialog *dialog)
{
    m_options = dialog;
    // The Options command works only while a dialog is attached.
    m_menus->action(MenuAction::Options)->setEnabled(dialog != nullptr);
}

void MainWindow::makeCalendarCurrent(MonthCalendar *calendar) { m_calendars->makeCurrent(calendar); }

void MainWindow::repaintCalendar(MonthCalendar *calendar)
{
    // A preview open over the calendar may describe what the repaint changes, so it is cancelled
    // first.
    m_preview->cancel();
    m_calendars->repaintCalendar(calendar);
}

MonthCalendar *MainWindow::currentCalendar() const { return m_calendars->currentCalendar(); }
QDate MainWindow::currentDate() const { return m_calendars->currentDate(); }

// --- first showing ------------------------------------------------------

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown makes start-up run on the first showing only; later shows (after a minimize, for
    // example) do nothing more.
    if (!m_shown) {
        m_shown = true;
        finishStartup();
        runWhenNoModal(this, [this] { offerAlarmMonitor(); });
        // The splash has done its work once the window is there: it goes as
        // soon as the window has painted, never staying over the dialogs the
        // user opens next. The four-second trigger stays as the fallback.
        if (m_splashTrigger)
            QTimer::singleShot(0, this, [this] {
                // The trigger deactivates itself when it fires, so this check keeps the splash
                // callback from running twice if the four-second fallback came first.
                if (m_timers->isActive(m_splashTrigger))
                    m_timers->fire(m_splashTrigger);
            });
    }
}

void MainWindow::takeContext()
{
    // The start-up made the data module and the options after this window.
    if (!m_context)
        return;
    m_dataFolder = m_context->dataFolder;
    // The module is attached only when it differs from the one already attached, so an earlier
    // attachData is not repeated.
    if (m_context->dataModule && m_context->dataModule != m_data)
        attachData(m_context->dataModule);
    if (m_context->options)
        setOptionsDialog(m_context->options);
    if (m_context->dataModule) {
        // Changing the password needs the users table of the context's module, so the command is
        // enabled and connected only when a module exists.
        QAction *password = m_menus->action(MenuAction::ChangePassword);
        password->setEnabled(true);
        connect(password, &QAction::triggered, this, guardedSlot([this] {
                    NewPasswordDialog dialog(m_context->dataModule->tblUsers, this);
                    dialog.exec();
                }));
    }
}

void MainWindow::finishStartup()
{
    takeContext();
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    m_menus->action(MenuAction::LaunchSystemUtilities)
        ->setVisible(QFileInfo::exists(joinPath(m_programFolder, QLatin1String(kSystemUtilitiesProgram))));
    m_menus->action(MenuAction::LaunchAlarmMonitor)
        ->setVisible(QFileInfo::exists(joinPath(m_programFolder, QStringLiteral("taskalrm"))));

    SettingsStore &settings = SettingsStore::instance();
    // Written before checkSettingsFile, whose sync then tests these very writes.
    settings.write(MainSettings::ProgramPath, program);
    settings.write(MainSettings::DataPath, m_dataFolder);
    checkSettingsFile();

    // Four-digit years and month numbers, times without seconds, for the whole run.
    DisplayFormats::adjustOnce();
    readSettings();

    // Split positions are applied before the calendars start, so they lay out in their final
    // space.
    applySplitPositions();
    m_marker->setOptionsReady(true);
    m_calendars->start(Clock::today());
    // "/d=YYYY-MM-DD" (the alarm monitor's Open) starts on that day.
    if (m_context)
        for (const QString &argument : std::as_const(m_context->arguments))
            if (argument.startsWith(QLatin1String("/d=")))
                showDate(QDate::fromString(argument.mid(3), Qt::ISODate));
    currentCalendar()->setFocus();
    resizeCalendars();

    showFilterState();

    QStringList day = designDayColumns();
    // restoreGridLayout may replace the design column list with the stored one. The available day
    // fields are worked out against that final list.
    settings.restoreGridLayout(kMain, QLatin1String(MainSettings::DayGrid), day);
    m_day->model()->setColumns(day);
    m_commands->setAvailableDayFields(m_data ? availableDayFields(m_data->tblEvents.def(), day) : QStringList());
    QStringList todo = designTodoColumns();
    settings.restoreGridLayout(kMain, QLatin1String(MainSettings::TodoGrid), todo);
    m_todo->model()->setColumns(todo);

    updateStatusClock();
    reloadDayGrid({});
    reloadTodoGrid({});
    updateLabels(currentCalendar());
    // Focus ends on the day grid, after the calendar had it for the layout.
    m_day->grid()->setFocus();

    HelpWindow::install();
}

// --- settings -------------------------------------------------------------

void MainWindow::checkSettingsFile()
{
    // The paths just written are what the sibling programs read; a settings
    // file that cannot be written also loses every layout and choice of
    // this run.
    SettingsStore &settings = SettingsStore::instance();
    // A successful sync clears any earlier notice, so the notice reflects only the latest attempt.
    if (settings.sync()) {
        m_notices->clear(StatusNotices::Kind::SettingsFile);
        return;
    }
    qCWarning(lcMainWindow) << "The settings file cannot be written:" << settings.fileName();
    m_notices->set(StatusNotices::Kind::SettingsFile,
                   QStringLiteral("The settings file %1 cannot be written: layouts and choices are not kept.")
                       .arg(settings.fileName()));
}

void MainWindow::followReachability()
{
    // Queued: the store reports a change of reachability in the middle of a
    // statement, which must not be interrupted by a window's work.
    StoreReachability &reachability = StoreReachability::instance();
    // The same check serves lost and restored: it reads the current state instead of trusting
    // which signal came.
    const auto show = [this] {
        if (StoreReachability::instance().reachable())
            m_notices->clear(StatusNotices::Kind::Store);
        else
            m_notices->set(StatusNotices::Kind::Store, StoreReachability::noticeText());
    };
    connect(&reachability, &StoreReachability::lost, this, show, Qt::QueuedConnection);
    connect(&reachability, &StoreReachability::restored, this, show, Qt::QueuedConnection);
    // Called once now, so a store already out of reach at start-up shows its notice.
    show();
}

void MainWindow::readSettings()
{
    const Options &o = Options::current();
    m_shadows = o.shadows;
    m_confirm = o.confirmDelete;
    const bool small = SettingsStore::instance().read(MainSettings::SmallButtons);
    applySettings();
    if (small)
        setSmallButtons(true);
    // false: the stored choice is only applied here, not written back.
    setPopupSummary(o.popupSummary, false);
    applyGridFont(o.gridFont);
}

void MainWindow::applySettings()
{
    applyTitleShadow(m_day->lblDate(), m_shadows);
    applyTitleShadow(m_day->lblWho(), m_shadows);
    applyTitleShadow(m_todo->title(), m_shadows);
    m_calendars->setFirstDayOfWeek(Options::current().weekStartsSunday ? Qt::Sunday : Qt::Monday);
    // Before the first showing there is no current calendar to title yet.
    if (m_shown)
        updateLabels(currentCalendar());
}

void MainWindow::recolorCalendars(bool redisplayCurrentDay)
{
    colorAllCalendars(true);
    if (redisplayCurrentDay)
        m_day->grid()->viewport()->update();
}

void MainWindow::applyCalendarFont(const QFont &font) { m_calendars->applyCalendarFont(font); }

void MainWindow::applyGridFont(const QFont &font)
{
    m_day->grid()->setGridFont(font);
    m_todo->grid()->setGridFont(font);
    m_day->memWhat()->setFont(font);
}

void MainWindow::setPopupSummary(bool on, bool save)
{
    // The two menu items act as a pair with one checked. The preview timer runs only while
    // summaries are on, and turning them off also hides a visible panel.
    Options::current().popupSummary = on;
    m_menus->action(MenuAction::EnablePopupSummary)->setChecked(on);
    m_menus->action(MenuAction::DisablePopupSummary)->setChecked(!on);
    m_timers->setActive(m_popupTrigger, on);
    if (!on)
        m_preview->hidePanel();
    if (save) {
        // The same choice as the options dialog's, kept for the next start.
        Options::current().writePopupSummaryTo(SettingsStore::instance());
        // The dialog's copy of the options gets the choice too, so the dialog shows it next time
        // it opens.
        if (m_options)
            m_options->options().popupSummary = on;
    }
}

void MainWindow::setSmallButtons(bool small)
{
    m_toolbar->setSmallButtons(small);
    m_menus->action(MenuAction::SmallToolbarButtons)->setChecked(small);
    m_menus->action(MenuAction::LargeToolbarButtons)->setChecked(!small);
}

void MainWindow::showFilterState()
{
    const bool active = filterIsActive();
    m_toolbar->setFilterState(active);
    m_menus->action(MenuAction::ActivateFilter)->setChecked(active);
}

void MainWindow::showMailWaiting(bool mailWaiting) { m_toolbar->setMailState(mailWaiting); }

// --- day title, calendars and grids ----------------------------------------

void MainWindow::updateLabels(MonthCalendar *calendar)
{
    int todos = 0;
    int tasks = 0;
    QString holiday;
    int holidays = 0;
    const QDate date = currentDate();
    // Any read error leaves the counts at zero and the holiday name empty, and the titles are
    // still set.
    if (m_data) {
        try {
            // Counted on the handles as the grids show them: the to-do list,
            // and the events of the selected day (never the whole table).
            todos = m_data->tblTodo.isOpen() ? m_data->tblTodo.recordCount() : 0;
            // No task count while the events handle is not limited to a day, since it would count
            // every event.
            tasks = dayGridLimited() ? m_data->tblEvents.recordCount() : 0;
            holiday = holidayName(date);
            if (!holiday.isEmpty())
                holidays = countHolidays(m_data->tblHoliday, currentUserId(), date);
        } catch (const EngineError &e) {
            qCWarning(lcMainWindow) << "to-do count unreadable:" << e.message();
        }
    }
    m_todo->title()->setText(DayTitle::todoTitle(todos));
    // The to-do title is always refreshed; the day titles only for the calendar that is current.
    if (!calendar || calendar != currentCalendar())
        return;
    m_day->setTitles(DayTitle::dateLine(tasks, date), DayTitle::userLine(currentUserId()), holiday, holidays,
                     m_shadows);
}

void MainWindow::colorAllCalendars(bool all)
{
    // Tasks changed (here or at another workstation): a preview may list what is gone.
    m_preview->cancel();
    m_calendars->colorAllCalendars(all);
}

void MainWindow::resizeCalendars() { m_calendars->resizeCalendars(); }

void MainWindow::limitDayGrid(const QDate &date)
{
    // The events handle is limited to the single day, date to date. The grid is reloaded even if
    // limiting failed, and then shows what the handle gives.
    if (m_data && m_data->tblEvents.isOpen() && date.isValid()) {
        try {
            m_data->tblEvents.setRange(date, date);
        } catch (const EngineError &e) {
            reportEngineError(e);
        }
    }
    reloadDayGrid({});
}

bool MainWindow::dayGridLimited() const { return m_data && m_data->tblEvents.isOpen() && m_data->tblEvents.hasRange(); }

void MainWindow::reloadDayGrid(const QVariantList &keepKey)
{
    // The row is read before the reload, which may change it.
    const int row = m_day->grid()->currentRowIndex();
    try {
        // The day grid shows one day: until the events handle is limited to
        // it (the calendars have a date), there is nothing to show.
        if (dayGridLimited())
            m_day->model()->reload();
        else
            m_day->model()->clear();
    } catch (const EngineError &e) {
        // Reread when the store reports a change or the server is back.
        m_day->model()->clear();
        reportEngineError(e);
    }
    // An empty key selects the first row. Otherwise the row with the key is looked for, and the
    // old row number is the fallback.
    m_day->grid()->selectKey(keepKey, keepKey.isEmpty() ? 0 : row);
}

void MainWindow::reloadTodoGrid(const QVariantList &keepKey)
{
    const int row = m_todo->grid()->currentRowIndex();
    try {
        // The to-do query is refreshed before the model rereads it; without data the model just
        // reloads.
        if (m_data && m_data->qryTodo.isOpen())
            m_data->qryTodo.refresh();
        m_todo->model()->reload();
    } catch (const EngineError &e) {
        m_todo->model()->clear();
        reportEngineError(e);
    }
    m_todo->grid()->selectKey(keepKey, keepKey.isEmpty() ? 0 : row);
}

void MainWindow::refreshDatabases()
{
    if (m_data) {
        try {
            // The filter is installed again first, so the refreshed tables read through the
            // current filter settings.
            installFilter(*m_data, FilterSettings::instance());
            m_data->tblEvents.refresh();
            m_data->tblTodo.refresh();
        } catch (const EngineError &e) {
            qCWarning(lcMainWindow) << "refresh failed:" << e.message();
        }
    }
    reloadDayGrid(m_day->grid()->currentKey());
    reloadTodoGrid(m_todo->grid()->currentKey());
    updateLabels(currentCalendar());
}

void MainWindow::reloadAfterOutsideChange()
{
    if (m_data) {
        try {
            // The filter may have changed: the views read through it anew.
            installFilter(*m_data, FilterSettings::instance());
            // An outside change may touch any of these tables, so each one that is open is
            // refreshed. Unlike refreshDatabases, the calendars are recoloured afterwards as well.
            for (Table *t : {&m_data->tblEvents, &m_data->tblTodo, &m_data->tblSearch, &m_data->tblColorEvents,
                             &m_data->tblHoliday}) {
                if (t->isOpen())
                    t->refresh();
            }
        } catch (const EngineError &e) {
            qCWarning(lcMainWindow) << "refresh failed:" << e.message();
        }
    }
    reloadDayGrid(m_day->grid()->currentKey());
    reloadTodoGrid(m_todo->grid()->currentKey());
    colorAllCalendars(true);
    updateLabels(currentCalendar());
}

void MainWindow::dayRowChanged(int row)
{
    if (!m_data || row < 0) {
        m_day->showNotes(QString(), false);
        return;
    }
    try {
        // Only in Browse state (not while a record is being edited) and only when the grid's key
        // is found. Otherwise the notes already shown are left as they are.
        if (m_data->tblEvents.state() == Table::State::Browse && m_data->tblEvents.gotoKey(m_day->grid()->currentKey()))
            m_day->showNotes(m_data->tblEvents.asMemo(Fields::Events::Description),
                             m_data->tblEvents.asBoolean(Fields::Events::Done));
    } catch (const EngineError &e) {
        qCWarning(lcMainWindow) << "description unreadable:" << e.message();
        m_day->showNotes(QString(), false);
    }
}

void MainWindow::writeAlarmFile()
{
    if (!m_data)
        return;
    // The shared data folder; an office on a database server has none, and
    // the file then goes to this workstation's own alarm folder (the
    // alias's), where the alarm monitor of this workstation reads it.
    const QString folder = !m_dataFolder.isEmpty() ? m_dataFolder : AlxFile::folderFor(m_data->store().settings());
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    const AlxResult result = dv::writeOutAlxFile(*m_data, folder);
    // The alarm program reads the file: while it cannot be rebuilt, alarms
    // and mail no longer reach the user, who must know it. A database out
    // of reach has its own notice.
    if (result.written() || result.connectionLost)
        m_notices->clear(StatusNotices::Kind::AlarmFile);
    else
        m_notices->set(StatusNotices::Kind::AlarmFile,
                       QStringLiteral("Alarms are not passed on to the alarm program. ") + result.error);
}

void MainWindow::showDate(const QDate &date)
{
    if (date.isValid() && m_calendars)
        m_calendars->setCurrentDate(date);
}

void MainWindow::writeAlarmFileIfToday()
{
    // Only today's date rewrites the alarm file; changes on other days leave it as it is.
    if (currentDate() == Clock::today())
        writeAlarmFile();
}

// --- timers ---------------------------------------------------------------

void MainWindow::timerTriggered(int handle)
{
    if (handle == m_flashTrigger) {
        flashTick();
    } else if (handle == m_clockTrigger) {
        updateStatusClock();
    } else if (handle == m_broadcastTrigger) {
        if (m_hooks.checkBroadcast)
            m_hooks.checkBroadcast();
    } else if (handle == m_splashTrigger) {
        // The splash trigger is stopped before the callback runs. The exchange empties the hook,
        // so a later firing calls nothing.
        m_timers->setActive(m_splashTrigger, false);
        if (m_hooks.closeSplash)
            std::exchange(m_hooks.closeSplash, {})();
    } else if (handle == m_popupTrigger) {
        // The preview is told each tick whether summaries are on.
        m_preview->tick(Options::current().popupSummary);
    }
}

QString MainWindow::statusText() const
{
    const QDateTime now = Clock::now();
    // Long date in the user's locale, then the time in the program's display format.
    return QStringLiteral("Today is ") + QLocale().toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ') +
           DisplayFormats::timeText(now.time());
}

// The clock's next tick comes just after the minute turns, so the bar never
// shows a minute that has passed.
int MainWindow::msecsToNextMinute(const QTime &now) { return 60000 - (now.second() * 1000 + now.msec()) + 50; }

void MainWindow::updateStatusClock()
{
    m_clock->setText(statusText());
    // Re-aimed on every tick so the clock keeps to the minute boundary. After close has stopped
    // the trigger, only the text changes.
    if (m_timers && m_clockTrigger && m_timers->isActive(m_clockTrigger))
        m_timers->setInterval(m_clockTrigger, msecsToNextMinute(Clock::now().time()));
}

// --- Resize menu ----------------------------------------------------------

void MainWindow::flashSplitter(QSplitter *target)
{
    m_flashTarget = target;
    // Fifteen ticks of 40 ms each, about 0.6 seconds of flashing.
    m_flashCount = 15;
    m_timers->setActive(m_flashTrigger, true);
    // The middle of the bar, where the user drags it.
    QPoint middle;
    const QList<int> sizes = target->sizes();
    if (target->orientation() == Qt::Horizontal)
        middle = QPoint(sizes.value(0), target->height() / 2);
    else
        middle = QPoint(target->width() / 2, sizes.value(0));
    const QPoint global = target->mapToGlobal(middle);
    const QScreen *screen = this->screen();
    // The cursor moves only if that point is on the window's own screen.
    if (screen && screen->geometry().contains(global))
        QCursor::setPos(global);
}

void MainWindow::flashTick()
{
    // The tick after the count reaches zero, or after the target is gone, stops the trigger.
    if (m_flashCount < 1 || !m_flashTarget) {
        m_timers->setActive(m_flashTrigger, false);
        m_flashCount = 0;
        return;
    }
    // handle(1) is the bar between the first and second sections.
    QSplitterHandle *handle = m_flashTarget->handle(1);
    QPalette pal = handle->palette();
    // Even counts paint green and odd ones the button colour. Counting down from 15, the last tick
    // (1) leaves the bar in the button colour.
    pal.setColor(QPalette::Window, m_flashCount % 2 == 0 ? QColor(Qt::green) : palette().color(QPalette::Button));
    handle->setPalette(pal);
    handle->setAutoFillBackground(true);
    handle->update();
    --m_flashCount;
}

void MainWindow::maximizeDaily()
{
    const int total = m_todoSplit->height();
    // Giving the to-do panel zero collapses it, since the splitter's children may collapse; the
    // calendars are then laid out for the new height.
    m_todoSplit->setSizes({total, 0});
    resizeCalendars();
    m_day->grid()->setFocus();
}

void MainWindow::maximizeTodos()
{
    const int total = m_todoSplit->height();
    m_todoSplit->setSizes({0, total});
    m_todo->grid()->setFocus();
}

// --- keyboard -------------------------------------------------------------

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Installed on the application, the filter sees every object's events. Keys are handled
        // only for widgets of this window, while it is active and no pop-up is open.
        if (widget && widget->window() == this && !QApplication::activePopupWidget() && isActiveWindow() &&
            handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::ToolTip && !Options::current().hints) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // With hints off in the options, each tooltip event of this window is swallowed.
        if (widget && widget->window() == this)
            return true; // fly-by hints off
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::handleKey(QKeyEvent *event)
{
    // Any modifier other than the keypad's leaves the key to the focused control, so Ctrl or Shift
    // arrows keep their usual meaning.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    RecordGridView *dayGrid = m_day->grid();
    const bool dayFocused = QApplication::focusWidget() == dayGrid;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape is swallowed in this window.
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // In the to-do grid, left and right move between cells. Anywhere else they move the day
        // back or forward and put focus on the day grid.
        if (QApplication::focusWidget() == m_todo->grid())
            return false;
        dayGrid->setFocus();
        m_calendars->moveDays(event->key() == Qt::Key_Left ? -1 : 1);
        return true;
    case Qt::Key_Up:
        if (!dayFocused)
            return false;
        // Up on the first row, or in an empty grid, goes to the same day one week earlier;
        // otherwise the grid moves its row.
        if (dayGrid->gridModel()->rowCount() == 0 || dayGrid->isFirstRow()) {
            m_calendars->moveDays(-7);
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (!dayFocused)
            return false;
        // Down leaves the grid to move rows while it has two or more rows and the current row is
        // not the last. Otherwise it goes one week later: with a single row, Down always does.
        if (dayGrid->gridModel()->rowCount() > 1 && !dayGrid->isLastRow())
            return false;
        m_calendars->moveDays(7);
        return true;
    default:
        return false;
    }
}

// --- other commands -------------------------------------------------------

void MainWindow::launchSibling(const QString &baseName)
{
    const QString path = joinPath(m_programFolder, baseName);
    // No arguments are passed; the sibling program is started independently of this one.
    if (!QProcess::startDetached(path, {}))
        showError(QStringLiteral("Couldn't open the program file \"") + path + QLatin1Char('"'));
}

void MainWindow::offerAlarmMonitor()
{
    SettingsStore &settings = SettingsStore::instance();
    // The checks run in order: the user's choice, an executable present, and no running copy
    // answering the ping. Any one failing ends the offer silently.
    if (!settings.read(MainSettings::OfferAlarmMonitor))
        return;
    const QString program = joinPath(m_programFolder, QStringLiteral("taskalrm"));
    if (!QFileInfo(program).isExecutable())
        return;
    SingleInstance monitor(QString::fromLatin1(SingleInstance::AlarmMonitorName), nullptr);
    if (monitor.notifyRunningCopy(QStringLiteral("ping")))
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Dayvault Professional"),
                    QStringLiteral("The alarm monitor is not running, so your alarms and new mail are not "
                                   "announced. Start it now?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("dlgOfferAlarmMonitor"));
    auto *never = new QCheckBox(QStringLiteral("&Do not offer this again"), &box);
    box.setCheckBox(never);
    if (box.exec() == QMessageBox::Yes)
        launchSibling(QStringLiteral("taskalrm"));
    // The "do not offer" box is honoured whatever the answer was.
    if (never->isChecked())
        settings.write(MainSettings::OfferAlarmMonitor, false);
}

void MainWindow::showHolidaysOfCell(MonthCalendar *calendar, int day, bool inMonth)
{
    // Only cells inside the shown month with a day number, and only while holidays are coloured,
    // open the list.
    if (!inMonth || day <= 0 || !Options::current().colorHolidays)
        return;
    if (!holidayName(calendar->date()).isEmpty())
        showHolidaysFor(calendar->date());
}

void MainWindow::showHolidaysFor(const QDate &date)
{
    // A hook set by the caller takes the place of the holiday window.
    if (m_hooks.showHolidays) {
        m_hooks.showHolidays(date);
        return;
    }
    if (m_data)
        HolidayCommands::showHolidays(this, *m_data, date);
}

// --- close ----------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    // m_closing makes the logout steps run once; a second close only accepts and closes the other
    // windows.
    if (!m_closing) {
        m_closing = true;
        // Logout: timers and the filter off, the hand-off file, the layouts.
        m_timers->setActive(m_flashTrigger, false);
        m_timers->setActive(m_clockTrigger, false);
        m_timers->setActive(m_broadcastTrigger, false);
        m_timers->setActive(m_popupTrigger, false);
        m_calendars->setDrawingEnabled(false);
        m_live->attach(nullptr);
        // The alarm file is written while the data module's tables are still open, before
        // closeAll.
        writeAlarmFile();
        if (m_data) {
            try {
                m_data->closeAll();
            } catch (const EngineError &e) {
                qCWarning(lcMainWindow) << "cancelling an open edit at close failed:" << e.message();
            }
        }
        saveWindowValues();
        // The logout hook runs last, after the layouts are saved.
        if (m_hooks.logout)
            m_hooks.logout();
    }
    event->accept();
    // The program ends with its main window: the help window and any other
    // window of ours close with it.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible())
            w->close();
    }
}

} // namespace dv
