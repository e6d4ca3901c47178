#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace dv {

class DataModule;

// The planning views of the main window's menus: "Year calendar",
// "Activity grid", "Statistics", "Move tasks forward" and "System Info".
// Enables and connects what it is given; reaches the window only through
// the callbacks.
class PlanningCommands : public QObject {
    Q_OBJECT
public:
    struct EntryPoints {
        QAction *yearCalendar = nullptr;
        QAction *activityGrid = nullptr;
        QAction *statistics = nullptr;
        QAction *moveTasksForward = nullptr;
        QAction *systemInfo = nullptr;
    };
    struct Window {
        QWidget *widget = nullptr;
        std::function<DataModule *()> data;
        // The date selected in the main window's current calendar.
        std::function<QDate()> currentDate;
        // Makes a date the main window's selected date, as a click on its
        // calendars would.
        std::function<void(const QDate &)> pickDate;
        // The filter dialog, modal; afterwards every view of the main window
        // is read again and its filter state shown. True when confirmed.
        std::function<bool()> editFilter;
        // After tasks were changed here: the daily view reread, the
        // calendars recoloured and the alarm hand-off file written again.
        std::function<void()> tasksChanged;
        // Where the program and its data are (the data folder is empty on
        // a database server).
        std::function<QString()> programFolder;
        std::function<QString()> dataFolder;
    };

    PlanningCommands(Window window, const EntryPoints &entries, QObject *parent);

    void showYearCalendar();
    void showActivityGrid();
    void showStatistics();
    void moveTasksForward();
    void showSystemInfo();

private:
    Window m_window;
};

} // namespace dv
