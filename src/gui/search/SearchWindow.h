#pragma once

#include "core/search/TextSearch.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace dv {

class EngineError;
class HistoryComboBox;
class Store;

// "Search for text": a small tool window that stays on top of the main
// window without blocking it, stepping through the daily tasks (by date and
// time) or the to-dos (in the to-do list's order, from its current row) that
// the filter accepts, looking for a
// text in the subject and in the notes as the user sees them. Each hit moves
// the main window to the record. The keys typed here act here only (Enter
// presses Next, the Alt letters its own buttons), never in the main window.
class SearchWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { DailyTasks, Todos };
    // What a hit moves: the calendar and the day grid to a task (its date
    // and key), or the to-do list to a to-do (its key).
    struct Target {
        std::function<void(const QDate &date, const QVariantList &key)> showTask;
        std::function<void(const QVariantList &key)> showTodo;
        // The to-do list's order (its fields) and its current row (the
        // to-do's key, empty when none): the to-do search steps through the
        // to-dos as the list shows them, from the row the user is on.
        std::function<QStringList()> todoOrder;
        std::function<QVariantList()> currentTodo;
    };

    SearchWindow(Store &store, Target target, QWidget *parent = nullptr);
    ~SearchWindow() override;

    // Shows the dialog in a mode, back on the first record.
    void showIn(Mode mode);
    Mode mode() const { return m_mode; }
    SearchOptions options() const;
    QString statusText() const;

    // The buttons' action.
    void search(SearchStep step);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void updateButtons();
    void showError(const EngineError &e);
    // Opens the search over the mode's table; false (the status line says
    // why) when the store cannot be read.
    bool openSearch();
    QStringList todoOrder() const;
    void followTodoList(SearchStep step);
    void savePosition();
    void restorePosition();

    Store &m_store;
    Target m_target;
    Mode m_mode = Mode::DailyTasks;
    std::unique_ptr<TextSearch> m_search;
    HistoryComboBox *m_text = nullptr;
    QCheckBox *m_case = nullptr, *m_whole = nullptr, *m_subject = nullptr, *m_memo = nullptr;
    QPushButton *m_first = nullptr, *m_next = nullptr, *m_prior = nullptr, *m_last = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace dv
