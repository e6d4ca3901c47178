#include "gui/mainwindow/TfrmMain.h"

#include "core/alarms/AlxFile.h"
#include "core/common/Clock.h"
#include "core/common/PathHelpers.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/DataModule.h"
#include "core/datastore/Store.h"
#include "core/filters/FilterAccepts.h"
#include "core/holidays/HolidayFinder.h"
#include "core/mainwindow/DayMarking.h"
#include "core/mainwindow/DayNavigation.h"
#include "core/mainwindow/DayPreviewLines.h"
#include "core/mainwindow/DayTitle.h"
#include "core/mainwindow/GridColumns.h"
#include "core/startup/DisplayFormats.h"
#include "core/options/Options.h"
#include "core/startup/SettingsStore.h"
#include "gui/common/HelpWindow.h"
#include "gui/editing/TfrmCategory.h"
#include "gui/editing/TfrmEditNonTask.h"
#include "gui/editing/TfrmEditTask.h"
#include "gui/common/TitleLabel.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayMarker.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/DayPreview.h"
#include "gui/mainwindow/GridCommands.h"
#include "gui/mainwindow/LiveRefresh.h"
#include "gui/mainwindow/MainMenus.h"
#include "gui/mainwindow/MainToolbar.h"
#include "gui/mainwindow/MonthCalendar.h"
#include "gui/mainwindow/RecordGridModel.h"
#include "gui/mainwindow/RecordGridView.h"
#include "gui/mainwindow/TimerPool.h"
#include "gui/mainwindow/TodoPanel.h"
#include "gui/options/TfrmOptions.h"
#include "gui/startup/AppContext.h"
#include "gui/startup/TfrmNewPassword.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

namespace dv {

namespace {
const QString kOptions = QStringLiteral("Options");
const QString kMain = QStringLiteral("Main");
const char *const kHomePage = "https://www.brennick.com/";

// The commands whose screens later parts of the program bring: shown with
// their captions and shortcuts, disabled until those parts connect them.
const char *const kLaterCommands[] = {
    "Browse1", "PublishCalendarasWebPage1", "menYear", "Activitygrid1", "Filter1", "FilterInformation1",
    "Searchdailytasks1", "Searchtodos1", "Movetasksforward1", "Transferout1", "TransferIn1", "Categories1",
    "Holidays1", "Statistics1", "Changepassword1", "BroadcastMessage1", "menDayvaultEmail", "SystemInfo1",
    "VersionCheck1", "Print1", "Print2", "vCalendar1",
};
} // namespace

// --- creation ---------------------------------------------------------------

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Dayvault Professional"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/main/app.svg")));
    m_programFolder = QCoreApplication::applicationDirPath();
    buildLayout();
    connectCommands();
    connectCalendars();
    loadWindowValues();
    // Centred on the screen.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    UpdateStatusClock();

    m_timers = new TimerPool(this);
    m_flashTrigger = m_timers->add(40);
    m_clockTrigger = m_timers->add(60000);
    m_broadcastTrigger = m_timers->add(30000);
    m_popupTrigger = m_timers->add(120);
    m_timers->setActive(m_flashTrigger, false);
    connect(m_timers, &TimerPool::triggered, this, &TfrmMain::TimerPoolAllTriggers);

    ResizeTaskButtons(false);
    // The window sees every key before the focused control.
    qApp->installEventFilter(this);
}

TfrmMain::TfrmMain(AppContext &context, QWidget *parent)
    : TfrmMain(parent)
{
    m_context = &context;
    if (!context.programFolder.isEmpty())
        m_programFolder = context.programFolder;
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
    if (m_calendars)
        m_calendars->setCellPainter(nullptr);
    delete m_marker;
}

void TfrmMain::buildLayout()
{
    m_menus = new MainMenus(this);
    m_toolbar = new MainToolbar(this);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_status);

    m_split2 = new QSplitter(Qt::Vertical, this);
    m_split2->setObjectName(QStringLiteral("split2"));
    m_split2->setHandleWidth(2);
    m_split1 = new QSplitter(Qt::Horizontal, m_split2);
    m_split1->setObjectName(QStringLiteral("split1"));
    m_split1->setHandleWidth(2);
    m_calendars = new CalendarPanel(m_split1);
    m_calendars->setObjectName(QStringLiteral("calendarPanel"));
    m_calendars->setMinimumWidth(60);
    m_day = new DayPanel(m_split1);
    m_split1->addWidget(m_calendars);
    m_split1->addWidget(m_day);
    m_todo = new TodoPanel(m_split2);
    m_split2->addWidget(m_split1);
    m_split2->addWidget(m_todo);
    m_split2->setChildrenCollapsible(true);
    // Sections may be made as small as the user drags them: the splitter
    // positions, not the panels' natural sizes, decide.
    for (QWidget *w : {static_cast<QWidget *>(m_calendars), static_cast<QWidget *>(m_day),
                       static_cast<QWidget *>(m_todo), static_cast<QWidget *>(m_split1)})
        w->setMinimumSize(1, 1);
    setCentralWidget(m_split2);

    m_preview = new DayPreview(m_day);
    m_marker = new DayMarker(*m_calendars);
    m_calendars->setCellPainter(m_marker);
    m_calendars->setPopupMenu(m_menus->popPopup());
    m_calendars->setFontSizeSource([] { return std::optional<int>(Options::current().calendarFont.pointSize()); });

    // Off-screen notes box the export commands read descriptions through.
    auto *placeHolder = new QTextEdit(this);
    placeHolder->setObjectName(QStringLiteral("rtfPlaceHolder"));
    placeHolder->setGeometry(-1500, -1500, 100, 100);
    placeHolder->hide();

    m_day->grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_day->grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menus->popupDaily()->popup(m_day->grid()->viewport()->mapToGlobal(p)); });
    m_todo->grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_todo->grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menus->popupTodo()->popup(m_todo->grid()->viewport()->mapToGlobal(p)); });
    m_day->model()->setColumns(designDayColumns());
    m_todo->model()->setColumns(designTodoColumns());

    m_commands = new GridCommands(*this);
    m_live = new LiveRefresh(*this);

    // Resizing either splitter lays the calendars out again.
    connect(m_split1, &QSplitter::splitterMoved, this, [this] { resizeCalendars(); });
    connect(m_split2, &QSplitter::splitterMoved, this, [this] { resizeCalendars(); });
}

void TfrmMain::connectCommands()
{
    auto on = [this](const char *name, auto &&fn) {
        if (QAction *a = m_menus->action(QLatin1String(name)))
            connect(a, &QAction::triggered, this, std::forward<decltype(fn)>(fn));
    };
    for (const char *name : kLaterCommands) {
        if (QAction *a = m_menus->action(QLatin1String(name)))
            a->setEnabled(false);
    }
    m_day->button(QStringLiteral("ToolButton9"))->setEnabled(false);
    m_todo->button(QStringLiteral("ToolButton11"))->setEnabled(false);

    // File.
    on("Exit1", [this] { close(); });
    on("Options1", [this] {
        if (!m_options)
            return;
        m_options->exec();
        ReadSettings();
    });
    on("menAlarmLaunch", [this] { launchSibling(QStringLiteral("taskalrm")); });
    on("menSysUtil", [this] { launchSibling(QStringLiteral("taskutil")); });
    m_menus->action(QStringLiteral("Options1"))->setEnabled(false);

    // Edit: the senders of the day commands put the focus on the day grid,
    // those of the to-do commands on the to-do grid.
    auto dayFocus = [this] { m_day->grid()->setFocus(); };
    auto todoFocus = [this] { m_todo->grid()->setFocus(); };
    on("menInsertNewTask", [this] { m_commands->addTask(); });
    on("menInsertTodo", [this] { m_commands->addTodo(); });
    on("menEditTask", [this, dayFocus] {
        dayFocus();
        m_commands->editOrComplete(false);
    });
    on("Editexistingtodo1", [this, todoFocus] {
        todoFocus();
        m_commands->editOrComplete(false);
    });
    on("menDelTask", [this] { m_commands->deleteTask(); });
    on("Deletetodo1", [this] { m_commands->deleteTodo(); });
    on("Markascompleted1", [this, dayFocus] {
        dayFocus();
        m_commands->editOrComplete(true);
    });
    on("Markascompleted2", [this, todoFocus] {
        todoFocus();
        m_commands->editOrComplete(true);
    });
    on("MovetoTodo1", [this] { m_commands->copyTaskToTodo(true); });
    on("CopytoTodo1", [this] { m_commands->copyTaskToTodo(false); });
    on("Movetodotodailytask1", [this] { m_commands->copyTodoToTask(true); });
    on("Copytodotodailytask1", [this] { m_commands->copyTodoToTask(false); });
    on("Addcolumn1", [this] { m_commands->addColumn(); });
    on("Deletecolumn1", [this] { m_commands->deleteColumn(); });

    // Navigate.
    auto accepts = [](const RecordView &r) { return FilterAccepts(&r); };
    on("NextTask1", [this, accepts] {
        if (m_data && CurrentCalendar())
            m_calendars->setCurrentDate(goForward(m_data->tblSearch, currentDate(), accepts));
    });
    on("PriorTask1", [this, accepts] {
        if (m_data && CurrentCalendar())
            m_calendars->setCurrentDate(goBack(m_data->tblSearch, currentDate(), accepts));
    });
    on("NextMonth1", [this] { m_calendars->nextMonth(); });
    on("PriorMonth1", [this] { m_calendars->priorMonth(); });
    on("NextYear1", [this] { m_calendars->nextYear(); });
    on("PriorYear1", [this] { m_calendars->priorYear(); });
    on("Today1", [this] { m_calendars->today(Clock::today()); });

    // Resize.
    on("N4monthCalendars1", [this] { flashSplitter(m_split1); });
    on("DaytoTodoEvents1", [this] { flashSplitter(m_split2); });
    on("DailyEventsNotes1", [this] { flashSplitter(splitDay()); });
    on("Maximizecalendars1", [this] { maximizeDaily(); });
    on("Maximizetodos1", [this] { maximizeTodos(); });
    on("Smalltoolbarbuttons1", [this] { ResizeTaskButtons(true); });
    on("Largetoolbarbuttons1", [this] { ResizeTaskButtons(false); });
    on("Memorizescreensizepositions1", [this] { Memorize(); });
    on("Recovermemorizedscreensizepositions1", [this] { Restore(); });

    // Help.
    on("Help2", [] { HelpWindow::showTopic(QStringLiteral("Welcome")); });
    on("About1", [this] { showAbout(); });
    on("BrennickHomePage1", [] {
        if (!QDesktopServices::openUrl(QUrl(QLatin1String(kHomePage))))
            ShowError(QStringLiteral("Couldn't open web browser for home page"));
    });

    // Calendar pop-up.
    on("memPopupEnable", [this] { setPopupSummary(true, true); });
    on("memPopupDisable", [this] { setPopupSummary(false, true); });

    // Toolbar buttons run the commands of their menu items.
    const struct {
        const char *button, *action;
    } bindings[] = {
        {"tbToday", "Today1"},      {"tbSearch", "Searchdailytasks1"},    {"tbFilter", "Filter1"},
        {"tbBrowse", "Browse1"},    {"tbWeb", "PublishCalendarasWebPage1"}, {"tbBroadcast", "BroadcastMessage1"},
        {"tbMail", "menDayvaultEmail"}, {"tbOpts", "Options1"},          {"tbHoliday", "Holidays1"},
        {"tbHelp", "Help2"},        {"tbExit", "Exit1"},
    };
    for (const auto &b : bindings)
        m_toolbar->bind(QLatin1String(b.button), m_menus->action(QLatin1String(b.action)));

    auto bindSmall = [this](QToolButton *button, const char *action) {
        QAction *a = m_menus->action(QLatin1String(action));
        connect(button, &QToolButton::clicked, a, &QAction::trigger);
        button->setEnabled(a->isEnabled());
        connect(a, &QAction::enabledChanged, button, &QToolButton::setEnabled);
    };
    bindSmall(m_day->button(QStringLiteral("tbAdd1")), "menInsertNewTask");
    bindSmall(m_day->button(QStringLiteral("tbEdit1")), "menEditTask");
    bindSmall(m_day->button(QStringLiteral("tbDel1")), "menDelTask");
    bindSmall(m_day->button(QStringLiteral("tbDone1")), "Markascompleted1");
    bindSmall(m_todo->button(QStringLiteral("tbAdd2")), "menInsertTodo");
    bindSmall(m_todo->button(QStringLiteral("tbEdit2")), "Editexistingtodo1");
    bindSmall(m_todo->button(QStringLiteral("tbDel2")), "Deletetodo1");
    bindSmall(m_todo->button(QStringLiteral("tbDone2")), "Markascompleted2");
    connect(m_day->button(QStringLiteral("tbAlarm1")), &QToolButton::clicked, this,
            [this] { m_commands->toggleAlarm(); });

    // The editors come from the editing part of the program.
    for (const char *name : {"menInsertNewTask", "menEditTask", "Markascompleted1", "menInsertTodo",
                             "Editexistingtodo1", "Markascompleted2"})
        m_menus->action(QLatin1String(name))->setEnabled(false);

    // Grids.
    connect(m_day->grid(), &RecordGridView::currentRowChanged, this, &TfrmMain::dayRowChanged);
    connect(m_day->grid(), &QAbstractItemView::doubleClicked, m_menus->action(QStringLiteral("menEditTask")),
            &QAction::trigger);
    connect(m_day, &DayPanel::notesDoubleClicked, m_menus->action(QStringLiteral("menEditTask")), &QAction::trigger);
    connect(m_day, &DayPanel::titleDoubleClicked, m_menus->action(QStringLiteral("Today1")), &QAction::trigger);
    connect(m_todo->grid(), &QAbstractItemView::doubleClicked, m_menus->action(QStringLiteral("Editexistingtodo1")),
            &QAction::trigger);
    connect(m_todo->grid(), &RecordGridView::titleClicked, m_commands, &GridCommands::sortTodos);
}

void TfrmMain::connectCalendars()
{
    connect(m_calendars, &CalendarPanel::currentDateChanged, this, [this](const QDate &date) {
        limitDayGrid(date);
        UpdateLabels(CurrentCalendar());
    });
    connect(m_calendars, &CalendarPanel::calendarClicked, this, [this] {
        m_day->grid()->setFocus();
        m_preview->hidePanel();
    });
    connect(m_calendars, &CalendarPanel::cellDoubleClicked, this,
            [this](MonthCalendar *cal, int day, int, bool inMonth) { cal2CellDblClick(cal, day, inMonth); });
    connect(m_day->sbHoliday(), &QToolButton::clicked, this, [this] { showHolidaysFor(currentDate()); });
    connect(m_calendars, &CalendarPanel::mouseMovedOver, this, [this](MonthCalendar *cal, const QPoint &p) {
        m_preview->calendarMouseMove(cal, p, Options::current().popupSummary);
    });
    connect(m_calendars, &CalendarPanel::dragOverCalendar, this,
            [this](MonthCalendar *, QObject *source, const QPoint &, bool *accept) {
                *accept = source == m_day->grid();
            });
    connect(m_calendars, &CalendarPanel::droppedOnCalendar, this,
            [this](MonthCalendar *cal, QObject *, const QPoint &p) { m_commands->dropOnCalendar(cal, p); });

    m_preview->holidayLines = [this](const QDate &date) {
        QStringList list;
        holidayName(date, &list);
        return DayPreviewLines::holidayLines(list);
    };
    m_preview->taskLines = [this](const QDate &date) {
        if (!m_data)
            return QStringList();
        try {
            return DayPreviewLines::taskLines(m_data->tblSearch, date,
                                              [](const RecordView &r) { return FilterAccepts(&r); });
        } catch (const EngineError &) {
            return QStringList();
        }
    };
    m_preview->holidayBackground = [] { return Options::current().holidayBack; };
    m_preview->holidayText = [] { return Options::current().holidayText; };
    m_marker->setAccepts([](const RecordView &r) { return FilterAccepts(&r); });
}

QString TfrmMain::holidayName(const QDate &date, QStringList *all) const
{
    if (!m_data || !m_data->tblHoliday.isOpen())
        return QString();
    try {
        return FindHolidays(m_data->tblHoliday, CurrentUserId(), all == nullptr, all, date);
    } catch (const EngineError &) {
        return QString();
    }
}

void TfrmMain::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
    const bool tasks = bool(m_hooks.editTask);
    const bool todos = bool(m_hooks.editTodo);
    for (const char *name : {"menInsertNewTask", "menEditTask", "Markascompleted1"})
        m_menus->action(QLatin1String(name))->setEnabled(tasks);
    for (const char *name : {"menInsertTodo", "Editexistingtodo1", "Markascompleted2"})
        m_menus->action(QLatin1String(name))->setEnabled(todos);
}

void TfrmMain::attachData(DataModule *data)
{
    m_data = data;
    if (data)
        installEditors();
    m_day->model()->setTable(data ? &data->tblEvents : nullptr);
    m_todo->model()->setTable(data ? &data->qryTodo : nullptr);
    m_marker->setColorHandle(data ? &data->tblColorEvents : nullptr);
    m_marker->setHolidayHandle(data ? &data->tblHoliday : nullptr);
    m_live->attach(data ? data->store().watcher() : nullptr);
    if (data && m_shown)
        reloadAfterOutsideChange();
}

// The task and to-do editors, and the category list, on the shared handles.
// Hooks set by the caller (tests) are kept.
void TfrmMain::installEditors()
{
    Hooks hooks = m_hooks;
    if (!hooks.editTask) {
        hooks.editTask = [this](QWidget *parent, bool complete) {
            TfrmEditTask dialog(*m_data, parent);
            dialog.setCompletionMode(complete);
            dialog.setContactDbAvailable(m_context && m_context->contactDbAvailable);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    if (!hooks.editTodo) {
        hooks.editTodo = [this](QWidget *parent, bool complete) {
            TfrmEditNonTask dialog(*m_data, parent);
            dialog.setCompletionMode(complete);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    setHooks(std::move(hooks));
    QAction *categories = m_menus->action(QStringLiteral("Categories1"));
    if (!categories->isEnabled()) {
        categories->setEnabled(true);
        connect(categories, &QAction::triggered, this, [this] {
            if (!m_data)
                return;
            TfrmCategory dialog(m_data->tblCat, false, this);
            dialog.exec();
        });
    }
}

void TfrmMain::setOptionsDialog(TfrmOptions *dialog)
{
    m_options = dialog;
    m_menus->action(QStringLiteral("Options1"))->setEnabled(dialog != nullptr);
}

QSplitter *TfrmMain::splitDay() const { return m_day->splitDay(); }
MonthCalendar *TfrmMain::CurrentCalendar() const { return m_calendars->currentCalendar(); }
QDate TfrmMain::currentDate() const { return m_calendars->currentDate(); }

// --- first showing ------------------------------------------------------

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::takeContext()
{
    // The start-up made the data module and the options after this window.
    if (!m_context)
        return;
    m_dataFolder = m_context->dataFolder;
    if (m_context->dataModule && m_context->dataModule != m_data)
        attachData(m_context->dataModule);
    if (m_context->options)
        setOptionsDialog(m_context->options);
    if (m_context->dataModule) {
        QAction *password = m_menus->action(QStringLiteral("Changepassword1"));
        password->setEnabled(true);
        connect(password, &QAction::triggered, this, [this] {
            TfrmNewPassword dialog(m_context->dataModule->tblUsers, this);
            dialog.exec();
        });
    }
}

void TfrmMain::FormShow()
{
    takeContext();
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    m_menus->action(QStringLiteral("menSysUtil"))
        ->setVisible(QFileInfo::exists(JoinPath(m_programFolder, QStringLiteral("taskutil"))));
    m_menus->action(QStringLiteral("menAlarmLaunch"))
        ->setVisible(QFileInfo::exists(JoinPath(m_programFolder, QStringLiteral("taskalrm"))));

    SettingsStore &settings = SettingsStore::instance();
    settings.writeString(kOptions, QStringLiteral("ProgramPath"), program);
    settings.writeString(kOptions, QStringLiteral("DataPath"), m_dataFolder);

    // Four-digit years and month numbers, times without seconds, for the whole run.
    DisplayFormats::adjustOnce();
    ReadSettings();

    applySplitPositions();
    m_marker->setOptionsReady(true);
    m_calendars->start(Clock::today());
    CurrentCalendar()->setFocus();
    resizeCalendars();

    AdjustFilterIcons();

    QStringList day = designDayColumns();
    settings.RestoreGridLayout(kMain, QStringLiteral("GridDay"), day);
    m_day->model()->setColumns(day);
    m_commands->setAvailableDayFields(
        m_data ? AvailableDayFields(m_data->tblEvents.def(), day) : QStringList());
    QStringList todo = designTodoColumns();
    settings.RestoreGridLayout(kMain, QStringLiteral("GridNonDay"), todo);
    m_todo->model()->setColumns(todo);

    UpdateStatusClock();
    reloadDayGrid({});
    reloadTodoGrid({});
    UpdateLabels(CurrentCalendar());
    m_day->grid()->setFocus();

    HelpWindow::install();
    if (m_splashShowing && !m_splashTrigger)
        m_splashTrigger = m_timers->add(4000);
}

// --- settings -------------------------------------------------------------

void TfrmMain::ReadSettings()
{
    SettingsStore &settings = SettingsStore::instance();
    m_shadows = settings.readBool(kOptions, QStringLiteral("Shadows"), true);
    m_confirm = settings.readBool(kOptions, QStringLiteral("Confirm"), true);
    const bool small = settings.readBool(kOptions, QStringLiteral("SmallButtons"), false);
    ApplySettings();
    if (small)
        ResizeTaskButtons(true);
    setPopupSummary(Options::current().popupSummary, false);
    applyGridFont(Options::current().gridFont);
}

void TfrmMain::ApplySettings()
{
    ApplyTitleShadow(m_day->lblDate(), m_shadows);
    ApplyTitleShadow(m_day->lblWho(), m_shadows);
    ApplyTitleShadow(m_todo->title(), m_shadows);
    m_calendars->setFirstDayOfWeek(Options::current().weekStartsSunday ? Qt::Sunday : Qt::Monday);
    if (m_shown)
        UpdateLabels(CurrentCalendar());
}

void TfrmMain::recolorCalendars(bool redisplayCurrentDay)
{
    ColorAllCalendars(true);
    if (redisplayCurrentDay)
        m_day->grid()->viewport()->update();
}

void TfrmMain::applyCalendarFont(const QFont &font) { m_calendars->applyCalendarFont(font); }

void TfrmMain::applyGridFont(const QFont &font)
{
    m_day->grid()->setGridFont(font);
    m_todo->grid()->setGridFont(font);
    m_day->memWhat()->setFont(font);
}

void TfrmMain::setPopupSummary(bool on, bool save)
{
    Options::current().popupSummary = on;
    m_menus->action(QStringLiteral("memPopupEnable"))->setChecked(on);
    m_menus->action(QStringLiteral("memPopupDisable"))->setChecked(!on);
    m_timers->setActive(m_popupTrigger, on);
    if (!on)
        m_preview->hidePanel();
    if (save) {
        // The same choice as the options dialog's, kept for the next start.
        SettingsStore::instance().writeBool(kOptions, QStringLiteral("qPopup"), on);
        if (m_options)
            m_options->options().popupSummary = on;
    }
}

void TfrmMain::ResizeTaskButtons(bool small)
{
    m_toolbar->ResizeTaskButtons(small);
    m_menus->action(QStringLiteral("Smalltoolbarbuttons1"))->setChecked(small);
    m_menus->action(QStringLiteral("Largetoolbarbuttons1"))->setChecked(!small);
}

void TfrmMain::AdjustFilterIcons()
{
    const bool active = FilterIsActive();
    m_toolbar->setFilterState(active);
    m_menus->action(QStringLiteral("Filter1"))->setChecked(active);
}

void TfrmMain::AdjustMailboxIcons(bool mailWaiting) { m_toolbar->setMailState(mailWaiting); }

// --- day title, calendars and grids ----------------------------------------

void TfrmMain::UpdateLabels(MonthCalendar *calendar)
{
    int todos = 0;
    int tasks = 0;
    QString holiday;
    int holidays = 0;
    const QDate date = currentDate();
    if (m_data) {
        try {
            todos = m_data->tblTodo.isOpen() ? m_data->tblTodo.recordCount() : 0;
            tasks = m_data->tblEvents.isOpen() ? m_data->tblEvents.recordCount() : 0;
            holiday = holidayName(date);
            if (!holiday.isEmpty())
                holidays = CountHolidays(m_data->tblHoliday, CurrentUserId(), date);
        } catch (const EngineError &) {
        }
    }
    m_todo->title()->setText(DayTitle::todoTitle(todos));
    if (!calendar || calendar != CurrentCalendar())
        return;
    m_day->setTitles(DayTitle::dateLine(tasks, date), DayTitle::userLine(CurrentUserId(), holiday), holidays,
                     m_shadows);
}

void TfrmMain::ColorAllCalendars(bool all) { m_calendars->colorAllCalendars(all); }

void TfrmMain::resizeCalendars() { m_calendars->resizeCalendars(); }

void TfrmMain::limitDayGrid(const QDate &date)
{
    if (m_data && m_data->tblEvents.isOpen() && date.isValid()) {
        try {
            m_data->tblEvents.setRange(date, date);
        } catch (const EngineError &e) {
            ShowError(e.message());
        }
    }
    reloadDayGrid({});
}

void TfrmMain::reloadDayGrid(const QVariantList &keepKey)
{
    const int row = m_day->grid()->currentRowIndex();
    try {
        m_day->model()->reload();
    } catch (const EngineError &e) {
        m_day->model()->clear();
        ShowError(e.message());
    }
    m_day->grid()->selectKey(keepKey, keepKey.isEmpty() ? 0 : row);
}

void TfrmMain::reloadTodoGrid(const QVariantList &keepKey)
{
    const int row = m_todo->grid()->currentRowIndex();
    try {
        if (m_data && m_data->qryTodo.isOpen())
            m_data->qryTodo.refresh();
        m_todo->model()->reload();
    } catch (const EngineError &e) {
        m_todo->model()->clear();
        ShowError(e.message());
    }
    m_todo->grid()->selectKey(keepKey, keepKey.isEmpty() ? 0 : row);
}

void TfrmMain::RefreshDatabases()
{
    if (m_data) {
        try {
            m_data->tblEvents.refresh();
            m_data->tblTodo.refresh();
        } catch (const EngineError &) {
        }
    }
    reloadDayGrid(m_day->grid()->currentKey());
    reloadTodoGrid(m_todo->grid()->currentKey());
    UpdateLabels(CurrentCalendar());
}

void TfrmMain::reloadAfterOutsideChange()
{
    if (m_data) {
        try {
            for (Table *t : {&m_data->tblEvents, &m_data->tblTodo, &m_data->tblSearch, &m_data->tblColorEvents,
                             &m_data->tblHoliday}) {
                if (t->isOpen())
                    t->refresh();
            }
        } catch (const EngineError &) {
        }
    }
    reloadDayGrid(m_day->grid()->currentKey());
    reloadTodoGrid(m_todo->grid()->currentKey());
    ColorAllCalendars(true);
    UpdateLabels(CurrentCalendar());
}

void TfrmMain::dayRowChanged(int row)
{
    if (!m_data || row < 0) {
        m_day->showNotes(QString(), false);
        return;
    }
    try {
        if (m_data->tblEvents.state() == Table::State::Browse && m_data->tblEvents.gotoKey(m_day->grid()->currentKey()))
            m_day->showNotes(m_data->tblEvents.asMemo(QStringLiteral("Description")),
                             m_data->tblEvents.asBoolean(QStringLiteral("Done")));
    } catch (const EngineError &) {
        m_day->showNotes(QString(), false);
    }
}

void TfrmMain::WriteOutAlxFile()
{
    if (m_data)
        dv::WriteOutAlxFile(*m_data, m_dataFolder);
}

void TfrmMain::WriteOutAlxFileIfToday()
{
    if (currentDate() == Clock::today())
        WriteOutAlxFile();
}

// --- timers ---------------------------------------------------------------

void TfrmMain::TimerPoolAllTriggers(int handle)
{
    if (handle == m_flashTrigger) {
        flashTick();
    } else if (handle == m_clockTrigger) {
        UpdateStatusClock();
    } else if (handle == m_broadcastTrigger) {
        if (m_hooks.checkBroadcast)
            m_hooks.checkBroadcast();
    } else if (handle == m_splashTrigger) {
        m_timers->setActive(m_splashTrigger, false);
        if (m_hooks.closeSplash)
            m_hooks.closeSplash();
    } else if (handle == m_popupTrigger) {
        m_preview->tick(Options::current().popupSummary);
    }
}

QString TfrmMain::statusText() const
{
    const QDateTime now = Clock::now();
    return QStringLiteral("Today is ") + QLocale().toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ')
        + DisplayFormats::timeText(now.time());
}

void TfrmMain::UpdateStatusClock() { m_status->showMessage(statusText()); }

// --- Resize menu ----------------------------------------------------------

void TfrmMain::flashSplitter(QSplitter *target)
{
    m_flashTarget = target;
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
    if (screen && screen->geometry().contains(global))
        QCursor::setPos(global);
}

void TfrmMain::flashTick()
{
    if (m_flashCount < 1 || !m_flashTarget) {
        m_timers->setActive(m_flashTrigger, false);
        m_flashCount = 0;
        return;
    }
    QSplitterHandle *handle = m_flashTarget->handle(1);
    QPalette pal = handle->palette();
    pal.setColor(QPalette::Window, m_flashCount % 2 == 0 ? QColor(Qt::green) : palette().color(QPalette::Button));
    handle->setPalette(pal);
    handle->setAutoFillBackground(true);
    handle->update();
    --m_flashCount;
}

void TfrmMain::maximizeDaily()
{
    const int total = m_split2->height();
    m_split2->setSizes({total, 0});
    resizeCalendars();
    m_day->grid()->setFocus();
}

void TfrmMain::maximizeTodos()
{
    const int total = m_split2->height();
    m_split2->setSizes({0, total});
    m_todo->grid()->setFocus();
}

// --- keyboard -------------------------------------------------------------

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this && !QApplication::activePopupWidget() && isActiveWindow()
            && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::ToolTip && !Options::current().hints) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this)
            return true; // fly-by hints off
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::handleKey(QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    RecordGridView *dayGrid = m_day->grid();
    const bool dayFocused = QApplication::focusWidget() == dayGrid;
    switch (event->key()) {
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (QApplication::focusWidget() == m_todo->grid())
            return false;
        dayGrid->setFocus();
        m_calendars->moveDays(event->key() == Qt::Key_Left ? -1 : 1);
        return true;
    case Qt::Key_Up:
        if (!dayFocused)
            return false;
        if (dayGrid->gridModel()->rowCount() == 0 || dayGrid->isFirstRow()) {
            m_calendars->moveDays(-7);
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (!dayFocused)
            return false;
        if (dayGrid->gridModel()->rowCount() > 1 && !dayGrid->isLastRow())
            return false;
        m_calendars->moveDays(7);
        return true;
    default:
        return false;
    }
}

// --- other commands -------------------------------------------------------

void TfrmMain::launchSibling(const QString &baseName)
{
    const QString path = JoinPath(m_programFolder, baseName);
    if (!QProcess::startDetached(path, {}))
        ShowError(QStringLiteral("Couldn't open the program file \"") + path + QLatin1Char('"'));
}

void TfrmMain::cal2CellDblClick(MonthCalendar *calendar, int day, bool inMonth)
{
    if (!inMonth || day <= 0 || !Options::current().colorHolidays)
        return;
    if (!holidayName(calendar->date()).isEmpty())
        showHolidaysFor(calendar->date());
}

void TfrmMain::showHolidaysFor(const QDate &date)
{
    if (m_hooks.showHolidays) {
        m_hooks.showHolidays(date);
        return;
    }
    QStringList holidays;
    holidayName(date, &holidays);
    if (!holidays.isEmpty())
        ShowInfo(DisplayFormats::dateText(date) + QStringLiteral("\n\n") + holidays.join(QLatin1Char('\n')).replace(QLatin1Char('\t'), QStringLiteral(" - ")));
}

void TfrmMain::showAbout()
{
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("How to contact us"));
    box.setIconPixmap(QIcon(QStringLiteral(":/icons/main/app.svg")).pixmap(48, 48));
    box.setText(QStringLiteral("<b>Dayvault Professional</b><br>Version %1").arg(QLatin1String(DV_VERSION_TEXT)));
    box.setInformativeText(QStringLiteral("Brennick Corporation<br><a href=\"%1\">%1</a>").arg(QLatin1String(kHomePage)));
    box.setTextFormat(Qt::RichText);
    box.addButton(QMessageBox::Ok);
    QPushButton *home = box.addButton(QStringLiteral("Brennick Home Page"), QMessageBox::ActionRole);
    box.exec();
    if (box.clickedButton() == home && !QDesktopServices::openUrl(QUrl(QLatin1String(kHomePage))))
        ShowError(QStringLiteral("Couldn't open web browser for home page"));
}

// --- close ----------------------------------------------------------------

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        // Logout: timers and the filter off, the hand-off file, the layouts.
        m_timers->setActive(m_flashTrigger, false);
        m_timers->setActive(m_clockTrigger, false);
        m_timers->setActive(m_broadcastTrigger, false);
        m_timers->setActive(m_popupTrigger, false);
        m_calendars->setDrawingEnabled(false);
        m_live->attach(nullptr);
        if (m_data)
            m_data->setViewFilterActive(false);
        WriteOutAlxFile();
        if (m_data) {
            try {
                m_data->closeAll();
            } catch (const EngineError &) {
            }
        }
        saveWindowValues();
        if (m_hooks.logout)
            m_hooks.logout();
    }
    event->accept();
}

} // namespace dv
