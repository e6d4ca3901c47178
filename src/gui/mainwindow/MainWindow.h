#pragma once

#include "gui/mainwindow/GridCommands.h"
#include "gui/options/OptionsEffects.h"

#include <QDate>
#include <QMainWindow>
#include <QTime>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>

class QSplitter;
class QStatusBar;
class QLabel;

namespace dv {

struct AppContext;
class CalendarPanel;
class DataModule;
class DayMarker;
class DayPanel;
class DayPreview;
class LiveRefresh;
class MainMenus;
class MainToolbar;
class MonthCalendar;
class StatusNotices;
class TimerPool;
class TodoPanel;
class OptionsDialog;

// The program's main window: four month calendars with the navigator, the
// day panel, the to-do panel, the top toolbar, the status bar, the menus and
// the timer pool. Every command starts here.
//
// It is created before the data module and the options exist: creation
// touches no table. attachData() hands it the shared handles; the first
// showing finishes the start-up (settings, calendars on today, layouts).
class MainWindow : public QMainWindow, public OptionsEffects, public GridHost {
    Q_OBJECT
public:
    // What the window calls out to. The editors default to the program's
    // task and to-do editors once the data module is attached; tests put
    // their own in.
    struct Hooks {
        // Opens the task editor on tblEvents' current record (in edit or
        // insert state); completion mode when complete. True for OK.
        std::function<bool(QWidget *parent, bool complete)> editTask;
        // The same for the to-do editor on tblTodo's current record.
        std::function<bool(QWidget *parent, bool complete)> editTodo;
        // The logout stamp of the close sequence (errors are the hook's).
        std::function<void()> logout;
        // Closes the splash window.
        std::function<void()> closeSplash;
        // The broadcast check (every 30 seconds).
        std::function<void()> checkBroadcast;
        // The holiday display for a date ("Show Holidays"). Without one the
        // day's holidays are listed in a message.
        std::function<void(const QDate &)> showHolidays;
    };

    explicit MainWindow(QWidget *parent = nullptr);
    // As the start-up makes it: the data module and the options are taken
    // from the context at the first showing.
    explicit MainWindow(AppContext &context, QWidget *parent = nullptr);
    ~MainWindow() override;

    void setHooks(Hooks hooks);
    const Hooks &hooks() const { return m_hooks; }
    // The shared handles (after the data module was created); nullptr detaches.
    void attachData(DataModule *data);
    DataModule *data() const override { return m_data; }
    // The options dialog that lives for the whole run (its Options command).
    void setOptionsDialog(OptionsDialog *dialog);
    // Where the hand-off file goes (the PLANDEX data folder) and where the
    // sibling programs live.
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }
    QString dataFolder() const { return m_dataFolder; }
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }

    // Parts of the window.
    CalendarPanel *calendars() const { return m_calendars; }
    DayPanel *dayPanel() const { return m_day; }
    TodoPanel *todoPanel() const { return m_todo; }
    MainMenus *menus() const { return m_menus; }
    MainToolbar *toolbar() const { return m_toolbar; }
    TimerPool *timers() const { return m_timers; }
    DayPreview *preview() const { return m_preview; }
    GridCommands *commands() const { return m_commands; }
    // The standing notices of the status bar (database away, alarm file or
    // settings file not writable).
    StatusNotices *notices() const { return m_notices; }
    MonthCalendar *currentCalendar() const override;
    QDate currentDate() const override;
    // Makes the date the selected one, as a click on the calendars does.
    void showDate(const QDate &date);
    // The administrator's window, a sibling program; "Launch System
    // Utilities" is hidden while it is not installed.
    static constexpr const char *kSystemUtilitiesProgram = "dvadmin";

    // Operations other parts of the program call.
    void updateLabels(MonthCalendar *calendar) override;
    void colorAllCalendars(bool all) override;
    void refreshDatabases() override;
    void writeAlarmFile() override;
    void writeAlarmFileIfToday() override;
    void reloadDayGrid(const QVariantList &keepKey) override;
    void reloadTodoGrid(const QVariantList &keepKey) override;
    // Every list, calendar and title read again (the store reported a change).
    void reloadAfterOutsideChange();

    // The status bar's clock: the text it shows, and the wait for its next
    // tick (just after the minute turns).
    static int msecsToNextMinute(const QTime &now);
    QString statusText() const;

    // OptionsEffects: what the options dialog changes at once.
    void applySettings() override;
    void recolorCalendars(bool redisplayCurrentDay) override;
    void applyCalendarFont(const QFont &font) override;
    void applyGridFont(const QFont &font) override;

    // The maker's home page (Help menu, About box).

    bool confirmOption() const override { return m_confirm; }

    // GridHost: the rest of what the grid commands use.
    QWidget *hostWidget() override { return this; }
    Editor editor(bool task) const override { return task ? m_hooks.editTask : m_hooks.editTodo; }
    void repaintCalendar(MonthCalendar *calendar) override;
    void makeCalendarCurrent(MonthCalendar *calendar) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finishStartup();
    void showFilterState();
    void showMailWaiting(bool mailWaiting);
    void readSettings();
    void setSmallButtons(bool small);
    void resizeCalendars();
    // The day grid follows the current calendar's date; the to-do grid
    // shows all visible to-dos. Both keep the selected record when they can.
    void limitDayGrid(const QDate &date);
    // The events handle is limited to the selected day (the day grid's rows).
    bool dayGridLimited() const;
    // Window state kept between runs.
    void loadWindowValues();
    void saveWindowValues();
    void memorizeLayout();
    void restoreLayout();
    // Resize menu.
    void flashSplitter(QSplitter *target);
    void maximizeDaily();
    void maximizeTodos();
    void updateStatusClock();
    void takeContext();
    void installEditors();
    void applySplitPositions();
    void buildLayout();
    void connectCommands();
    void connectCalendars();
    void timerTriggered(int handle);
    void flashTick();
    void dayRowChanged(int row);
    bool handleKey(QKeyEvent *event);
    void setPopupSummary(bool on, bool save);
    void followReachability();
    void checkSettingsFile();
    void launchSibling(const QString &baseName);
    void offerAlarmMonitor();
    void showHolidaysFor(const QDate &date);
    void showHolidaysOfCell(MonthCalendar *calendar, int day, bool inMonth);
    QString holidayName(const QDate &date, QStringList *all = nullptr) const;

    Hooks m_hooks;
    AppContext *m_context = nullptr;
    DataModule *m_data = nullptr;
    OptionsDialog *m_options = nullptr;
    QString m_dataFolder;
    QString m_programFolder;

    MainMenus *m_menus = nullptr;
    MainToolbar *m_toolbar = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_clock = nullptr;
    QSplitter *m_calendarsSplit = nullptr;
    QSplitter *m_todoSplit = nullptr;
    CalendarPanel *m_calendars = nullptr;
    DayPanel *m_day = nullptr;
    TodoPanel *m_todo = nullptr;
    DayPreview *m_preview = nullptr;
    DayMarker *m_marker = nullptr;
    TimerPool *m_timers = nullptr;
    GridCommands *m_commands = nullptr;
    LiveRefresh *m_live = nullptr;
    StatusNotices *m_notices = nullptr;

    int m_flashTrigger = 0;
    int m_clockTrigger = 0;
    int m_broadcastTrigger = 0;
    int m_popupTrigger = 0;
    int m_splashTrigger = 0;
    QSplitter *m_flashTarget = nullptr;
    int m_flashCount = 0;
    std::array<int, 3> m_splitPositions{307, 280, 150}; // to-do, calendars, day notes
    bool m_firstStart = false;                          // no window size stored yet

    bool m_shadows = true;
    bool m_confirm = true;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace dv
