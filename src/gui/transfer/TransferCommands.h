#pragma once

#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace dv {

class DataModule;

// File > Transfer to/from another computer: "Transfer out" writes the
// transfer file of a date range's tasks and the to-dos, "Transfer in" merges
// one into this store. Enables and connects what it is given; reaches the
// window only through the callbacks.
class TransferCommands : public QObject {
    Q_OBJECT
public:
    struct EntryPoints {
        QAction *transferOut = nullptr;
        QAction *transferIn = nullptr;
    };
    struct Window {
        QWidget *widget = nullptr;
        std::function<DataModule *()> data;
        // The filter dialog, modal; afterwards the main window's views are
        // read again and its filter state shown. True when confirmed.
        std::function<bool()> editFilter;
        // Every view read again (after a transfer in).
        std::function<void()> refreshViews;
    };

    TransferCommands(Window window, const EntryPoints &entries, QObject *parent);

    void transferOut();
    void transferIn();

private:
    Window m_window;
};

} // namespace dv
