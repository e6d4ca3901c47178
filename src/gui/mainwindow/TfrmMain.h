#pragma once

#include "gui/options/OptionsEffects.h"

#include <QMainWindow>

class QLabel;

namespace dv {

struct AppContext;

// A stand-in main window so the program runs from login to logout: it shows
// who is logged in and offers Options, Change password and Exit. The real
// main window (calendars, grids, commands) replaces it.
class TfrmMain : public QMainWindow, public OptionsEffects {
    Q_OBJECT
public:
    explicit TfrmMain(AppContext &context, QWidget *parent = nullptr);

    void OptionsClick();
    void ChangePasswordClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_context;
    QLabel *m_info = nullptr;
    bool m_shown = false;
};

} // namespace dv
