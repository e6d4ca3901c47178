#pragma once

#include <QDate>
#include <QObject>
#include <QVariantList>
#include <functional>

class QAction;
class QWidget;

namespace dv {

class DataModule;
class SearchWindow;

// The main window's Search and Browse commands: "Search daily tasks" (and
// the toolbar's Search button), "Search to-do's" and "Browse daily events"
// (and the Browse button). The search dialog is made on first use and kept,
// so its position and texts stay for the run. Enables and connects what it
// is given; reaches the window only through the callbacks.
class SearchCommands : public QObject {
    Q_OBJECT
public:
    struct EntryPoints {
        QAction *searchTasks = nullptr;
        QAction *searchTodos = nullptr;
        QAction *browse = nullptr;
    };
    struct Window {
        QWidget *widget = nullptr;
        std::function<DataModule *()> data;
        // Moves the calendar to the date and selects the task in the day grid.
        std::function<void(const QDate &date, const QVariantList &key)> showTask;
        // Selects the to-do in the to-do list.
        std::function<void(const QVariantList &key)> showTodo;
        // The key of the to-do list's current row (empty when none).
        std::function<QVariantList()> currentTodo;
    };

    SearchCommands(Window window, const EntryPoints &entries, QObject *parent);

    void searchTasks();
    void searchTodos();
    void browse();
    SearchWindow *searchDialog() const { return m_search; }

private:
    SearchWindow *ensureSearch();

    Window m_window;
    SearchWindow *m_search = nullptr;   // owned by the window
    DataModule *m_searchData = nullptr; // whose store the dialog reads
};

} // namespace dv
