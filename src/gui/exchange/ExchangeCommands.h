#pragma once

#include <QDate>
#include <QObject>
#include <QVariantList>
#include <functional>

class QAction;
class QWidget;

namespace dv {

class DataModule;

// The main window's export and publishing commands: the day grid's
// Export > vCalendar and iCalendar items, File > Export and import (an
// iCalendar file of the selected task, of a range of dates or of the whole
// calendar as the filter shows it, and the import of one), and "Publish
// calendar as web page" with the Web button. Enables and connects what it is
// given; reaches the window only through the callbacks.
class ExchangeCommands : public QObject {
    Q_OBJECT
public:
    struct EntryPoints {
        QAction *exportVCalendar = nullptr;
        QAction *exportICalendarTask = nullptr;
        QAction *exportICalendarRange = nullptr;
        QAction *exportICalendarAll = nullptr;
        QAction *importICalendar = nullptr;
        QAction *publishWebPage = nullptr;
    };
    struct Window {
        QWidget *widget = nullptr;
        std::function<DataModule *()> data;
        // The date selected in the current calendar.
        std::function<QDate()> currentDate;
        // The key of the day grid's selected task (empty when the day has none).
        std::function<QVariantList()> currentTask;
        // Every view read again (after an import).
        std::function<void()> refreshViews;
        // A line for the status bar ("... written to ...").
        std::function<void(const QString &)> showStatus;
    };

    ExchangeCommands(Window window, const EntryPoints &entries, QObject *parent);

    void exportVCalendar();
    enum class Scope { SelectedTask, DateRange, WholeCalendar };
    void exportICalendar(Scope scope);
    void importICalendar();
    void publishWebPage();

private:
    Window m_window;
};

} // namespace dv
