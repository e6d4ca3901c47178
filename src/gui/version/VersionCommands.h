#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace dv {

// The Help menu's About, home page and Version Check commands, and the
// three-month reminder to check, shown once the window it is given has
// first appeared.
class VersionCommands : public QObject {
    Q_OBJECT
public:
    struct Actions {
        QAction *about = nullptr;
        QAction *homePage = nullptr;
        QAction *versionCheck = nullptr;
    };
    VersionCommands(QWidget *window, const Actions &actions, QObject *parent = nullptr);

    // The reminder: the first time ever it only notes today; more than 90
    // days after the last check or reminder it tells the user and notes
    // today.
    static void remindIfDue();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAbout();
    void showHomePage();
    void checkVersion();

    QWidget *m_window;
};

} // namespace dv
