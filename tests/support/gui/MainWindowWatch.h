#pragma once

// Watches the main window while keys are typed into another window: a key
// meant for that window must never run a command of the main window nor
// open one of its menus.
//
//   dv::test::MainWindowWatch watch(office.window());
//   QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
//   QCOMPARE(watch.commandsRun(), QStringList());
//   QVERIFY(!watch.menuOpened());

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace dv::test {

class MainWindowWatch {
public:
    explicit MainWindowWatch(QMainWindow &window) : m_window(window)
    {
        for (QAction *a : window.findChildren<QAction *>()) {
            if (a->objectName().isEmpty())
                continue;
            m_connections << QObject::connect(a, &QAction::triggered,
                                              [this, name = a->objectName()] { m_commands << name; });
        }
    }
    ~MainWindowWatch()
    {
        for (const QMetaObject::Connection &c : std::as_const(m_connections))
            QObject::disconnect(c);
    }
    MainWindowWatch(const MainWindowWatch &) = delete;
    MainWindowWatch &operator=(const MainWindowWatch &) = delete;

    // The object names of the main window's actions that ran.
    QStringList commandsRun() const { return m_commands; }
    // Whether one of the main window's menus is open (or its menu bar took
    // the keyboard); closes it again.
    bool menuOpened()
    {
        bool opened = false;
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            opened = true;
            menu->close();
        }
        if (QMenuBar *bar = m_window.menuBar(); bar && bar->activeAction()) {
            opened = true;
            bar->setActiveAction(nullptr);
        }
        return opened;
    }

private:
    QMainWindow &m_window;
    QStringList m_commands;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace dv::test
