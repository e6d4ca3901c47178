#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QAction;
class QLabel;
class QStatusBar;
class QToolButton;
class QWidget;

namespace dv {

class DataModule;
class SettingsStore;
class FilterDialog;

// The main window's filter commands: "Activate Filter" (and the toolbar's
// filter button) shows the filter dialog without blocking the window;
// "Filter Information" shows the filter in words. Whenever the filter
// changes, every view is read again at once and the window shows the
// filter's state: the menu item and the button checked, the button's
// picture and caption, and a red note in the status bar naming what is
// filtered. The filter's category and user lists are read again when a
// category or a user changes, keeping the user's choices.
class FilterCommands : public QObject {
    Q_OBJECT
public:
    // What the commands need of the main window, and nothing more.
    struct Host {
        QWidget *window = nullptr;             // parent of the dialogs
        std::function<DataModule *()> data;    // nullptr until the data module exists
        std::function<void()> refreshViews;    // reread grids, calendars and titles
        std::function<void()> showFilterState; // the menu item's check and the button's look
        QStatusBar *statusBar = nullptr;       // gets the filter note
        // Whether the views may be reread now (no record in edit, no dialog
        // open); empty: always. Rereads caused by list changes wait for it.
        std::function<bool()> mayReread;
    };
    struct EntryPoints {
        QAction *activateFilter = nullptr; // checkable: checked while a filter is on
        QAction *filterInformation = nullptr;
        QToolButton *filterButton = nullptr; // runs activateFilter; shown pressed while a filter is on
    };

    FilterCommands(Host host, const EntryPoints &entries, QObject *parent);
    ~FilterCommands() override;

    // "Activate Filter": the filter dialog, not modal, made the first time.
    void activateFilter();
    // For the views that open the filter dialog modally (the year view, the
    // activity grid, the statistics): afterwards every view is read again
    // and the state shown. True when the dialog closed with OK.
    bool editFilterModally();
    void showFilterInformation();
    // The dialog (made on first use; nullptr while there is no filter).
    FilterDialog *dialog();

    // Applies a changed filter now: every view reread, the state shown.
    // Changes made in the dialog are applied a moment later (typing in the
    // subject box rereads once, not per key); this applies them at once.
    void applyFilter();
    void flush();
    // Shows the filter's state in the window (menu, button, status note).
    void showState();
    QLabel *statusNote() const { return m_note; }

    // Reads the category and user lists again (after a change to either
    // table), keeping the selections; views are reread when that changes
    // what a filter in force lets through.
    void refreshLists();
    // The store reported changes of these tables (from other workstations).
    void tablesChanged(const QStringList &tableNames);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Host m_host;
    EntryPoints m_entries;
    QPointer<FilterDialog> m_dialog;
    QLabel *m_note = nullptr;
    void applyFilterWhenIdle();

    QTimer m_pending;
    QTimer m_waitForIdle;
    bool m_showingState = false;
};

} // namespace dv
