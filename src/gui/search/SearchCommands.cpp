#include "gui/search/SearchCommands.h"

#include "core/records/DataModule.h"
#include "gui/common/Guarded.h"
#include "gui/search/BrowseWindow.h"
#include "gui/search/SearchWindow.h"

#include <QAction>

namespace dv {

SearchCommands::SearchCommands(Window window, const EntryPoints &entries, QObject *parent)
    : QObject(parent), m_window(std::move(window))
{
    const auto wire = [this](QAction *action, void (SearchCommands::*fn)()) {
        if (!action)
            return;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, guardedSlot([this, fn] { (this->*fn)(); }));
    };
    wire(entries.searchTasks, &SearchCommands::searchTasks);
    wire(entries.searchTodos, &SearchCommands::searchTodos);
    wire(entries.browse, &SearchCommands::browse);
}

SearchWindow *SearchCommands::ensureSearch()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return nullptr;
    if (m_search && m_searchData != data) {
        // Another data module (after a new login): the dialog read the old one's store.
        delete m_search;
        m_search = nullptr;
    }
    if (!m_search) {
        // The to-do search follows the list: its order as last sorted.
        const auto todoOrder = [data] { return data->qryTodo.orderBy(); };
        m_search = new SearchWindow(
            data->store(), {m_window.showTask, m_window.showTodo, todoOrder, m_window.currentTodo}, m_window.widget);
        m_searchData = data;
    }
    return m_search;
}

void SearchCommands::searchTasks()
{
    if (SearchWindow *s = ensureSearch())
        s->showIn(SearchWindow::Mode::DailyTasks);
}

void SearchCommands::searchTodos()
{
    if (SearchWindow *s = ensureSearch())
        s->showIn(SearchWindow::Mode::Todos);
}

void SearchCommands::browse()
{
    DataModule *data = m_window.data ? m_window.data() : nullptr;
    if (!data)
        return;
    QDate date;
    QVariantList key;
    {
        BrowseWindow dialog(*data, m_window.widget);
        if (dialog.exec() != QDialog::Accepted)
            return;
        date = dialog.chosenDate();
        key = dialog.chosenKey();
    }
    // The calendar moves to the task's day, and the day grid selects the
    // task the user picked.
    if (m_window.showTask && date.isValid())
        m_window.showTask(date, key);
}

} // namespace dv
