#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace dv {

class DataModule;

// The main window's Print commands: the daily-task and to-do lists' "Print"
// menu items and printer buttons open the report choice and then the preview
// (or a PDF file). Enables and connects what it is given.
class ReportCommands : public QObject {
    Q_OBJECT
public:
    struct EntryPoints {
        QAction *dailyPrint = nullptr;
        QAction *todoPrint = nullptr;
        QAbstractButton *dailyButton = nullptr;
        QAbstractButton *todoButton = nullptr;
    };

    ReportCommands(QWidget *window, std::function<DataModule *()> data, const EntryPoints &entries, QObject *parent);

    // The report choice for daily tasks (false) or to-dos (true).
    void printList(bool todos);

private:
    QWidget *m_window;
    std::function<DataModule *()> m_data;
};

} // namespace dv
