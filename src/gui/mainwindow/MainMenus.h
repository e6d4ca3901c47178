#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace dv {

// The main window's menus, every item with its caption, control name and
// shortcut, and the three pop-up menus (day grid, to-do grid, calendars).
// Items are QActions named after their controls ("Browse1", "menYear", ...);
// the window connects them. Commands whose screens the program does not
// have yet stay disabled.
class MainMenus : public QObject {
    Q_OBJECT
public:
    explicit MainMenus(QMainWindow *window);

    QAction *action(const QString &name) const; // nullptr when unknown
    QMenu *popupDaily() const { return m_popupDaily; }
    QMenu *popupTodo() const { return m_popupTodo; }
    QMenu *popPopup() const { return m_popPopup; }
    // The day grid's and to-do grid's pop-up items (named popDay..., popTodo...).
    QAction *popupAction(const QString &name) const { return action(name); }
    QList<QAction *> allActions() const { return m_actions.values(); }

private:
    QAction *add(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut = {});
    QAction *addPopup(QMenu *menu, const QString &name, const QString &caption, const QString &mirrors);
    void buildMenuBar(QMainWindow *window);
    void buildPopups(QMainWindow *window);

    QHash<QString, QAction *> m_actions;
    QMenu *m_popupDaily = nullptr;
    QMenu *m_popupTodo = nullptr;
    QMenu *m_popPopup = nullptr;
};

} // namespace dv
