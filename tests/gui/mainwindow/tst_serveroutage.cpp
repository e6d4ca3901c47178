// The main window while the office's database server is stopped and started
// again (a real PostgreSQL server of the test's own): no command lets an
// engine error out of its slot, the user sees one notice in the status bar
// for the whole outage (never a message box per click), and once the server
// is back every view shows the truth again without a click.
#include "core/common/Prompter.h"
#include "core/datastore/Store.h"
#include "core/datastore/StoreReachability.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/editing/TaskEditor.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StatusNotices.h"
#include "gui/mainwindow/TodoPanel.h"
#include "gui/search/BrowseWindow.h"
#include "gui/search/SearchWindow.h"
#include "support/FixedWorld.h"
#include "support/PrivatePgServer.h"
#include "support/TempSettings.h"
#include "support/TestRows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace dv;

namespace {

const QDate kToday(2026, 3, 11);

// The seconds the window may take to show the truth after the server is
// back: the change watcher looks every few seconds.
constexpr int kBackWithinMs = 20000;

// One workstation: a main window on a store of the private server, as the
// program runs it (settings in a temporary folder, user ABC, clock pinned).
class Desk {
public:
    explicit Desk(std::unique_ptr<Store> store)
        : m_world(QDateTime(kToday, QTime(10, 0)), QStringLiteral("ABC")), m_store(std::move(store))
    {
        FilterSettings::setInstance(&m_filter);
        m_data = std::make_unique<DataModule>(*m_store);
        installFilter(*m_data, &m_filter);
        m_data->openAll();
        m_window = std::make_unique<MainWindow>();
        m_window->setDataFolder(m_folder.path());
        m_window->attachData(m_data.get());
        // No editor opens in these tests.
        MainWindow::Hooks hooks = m_window->hooks();
        hooks.editTask = hooks.editTodo = [](QWidget *, bool) { return false; };
        m_window->setHooks(hooks);
    }
    ~Desk()
    {
        m_window.reset();
        m_data.reset();
        FilterSettings::setInstance(nullptr);
    }

    void show()
    {
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    MainWindow &window() { return *m_window; }
    Store &store() { return *m_store; }
    QStringList daySubjects()
    {
        QStringList list;
        RecordGridModel *m = m_window->dayPanel()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            list << m->fieldValue(r, QStringLiteral("Subject")).toString();
        return list;
    }
    QString notice() const { return m_window->notices()->text(StatusNotices::Kind::Store); }
    QLabel *noticeLabel() const { return m_window->notices()->label(); }

private:
    test::FixedWorld m_world;
    TempSettings m_settings;
    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    FilterSettings m_filter;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<MainWindow> m_window;
};

void addTask(Store &store, const QString &recno, const QString &subject)
{
    test::insertRow(store, TableNames::Events,
                    {{"Recno", recno},
                     {"Date", kToday},
                     {"Time", QTime(9, 0)},
                     {"Subject", subject},
                     {"Who", QStringLiteral("ABC;")}});
}

// Every message box the user saw says the program's notice of the outage.
bool onlyTheNotice(const ScriptedPrompter &prompter)
{
    const QStringList shown = prompter.texts();
    return shown.size() <= 1 && (shown.isEmpty() || shown.front() == StoreReachability::noticeText());
}

} // namespace

class TestServerOutage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::PrivatePgServer> m_server;
    int m_databases = 0;

    // A fresh store on the running server.
    std::unique_ptr<Store> freshStore()
    {
        if (!m_server->running())
            m_server->start();
        return m_server->createStore(Tables::shared(), QStringLiteral("dv_outage_%1").arg(++m_databases));
    }
    // The server is back, and the window has seen it.
    void restart(Desk &desk)
    {
        m_server->start();
        QTRY_VERIFY_WITH_TIMEOUT(StoreReachability::instance().reachable(), kBackWithinMs);
        QTRY_VERIFY_WITH_TIMEOUT(desk.notice().isEmpty(), kBackWithinMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!test::PrivatePgServer::available())
            QSKIP("No PostgreSQL server is configured for the tests.");
        m_server = std::make_unique<test::PrivatePgServer>();
    }
    void cleanupTestCase() { m_server.reset(); }

    // The day list that went empty while the server was away shows the
    // day's task again a few seconds after the server is back, with no
    // click; meanwhile the status bar says so, once, and then no more.
    void dayListBackAfterRestart()
    {
        auto store = freshStore();
        addTask(*store, QStringLiteral("task1"), QStringLiteral("Mine"));
        Desk desk(std::move(store));
        desk.show();
        QCOMPARE(desk.daySubjects(), QStringList{QStringLiteral("Mine")});
        QVERIFY(desk.notice().isEmpty());

        m_server->stop();
        ScriptedPrompter prompter;
        // The user goes to another day and back: both reads fail.
        CalendarPanel *calendars = desk.window().calendars();
        calendars->setCurrentDate(kToday.addDays(1));
        calendars->setCurrentDate(kToday);
        QCOMPARE(desk.daySubjects(), QStringList());
        desk.window().reloadTodoGrid({});
        QTRY_COMPARE(desk.notice(), StoreReachability::noticeText());
        QVERIFY(desk.noticeLabel()->isVisible());
        QCOMPARE(desk.noticeLabel()->textFormat(), Qt::PlainText);
        QVERIFY2(onlyTheNotice(prompter), qPrintable(prompter.texts().join(QLatin1Char('\n'))));

        m_server->start();
        QTRY_COMPARE_WITH_TIMEOUT(desk.daySubjects(), QStringList{QStringLiteral("Mine")}, kBackWithinMs);
        QTRY_VERIFY_WITH_TIMEOUT(desk.notice().isEmpty(), kBackWithinMs);
        QVERIFY(!desk.noticeLabel()->isVisible());
        QCOMPARE(desk.window().currentDate(), kToday);
        QVERIFY2(onlyTheNotice(prompter), qPrintable(prompter.texts().join(QLatin1Char('\n'))));
    }

    // Each command of the main window, given while the server is away:
    // nothing leaves the slot (an escaping error would end this test), the
    // user sees the outage notice at most once, and the window works again
    // when the server is back.
    void commandsWhileTheServerIsAway_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c : {"menEditTask", "menDelTask", "Markascompleted1", "MovetoTodo1", "NextTask1", "PriorTask1",
                              "Today1", "NextMonth1", "Searchdailytasks1", "Browse1", "tbAlarm1",
                              "Movetodotodailytask1", "Editexistingtodo1", "Deletetodo1", "Print1", "Filter1"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void commandsWhileTheServerIsAway()
    {
        QFETCH(QString, command);
        auto store = freshStore();
        addTask(*store, QStringLiteral("task1"), QStringLiteral("Mine"));
        addTask(*store, QStringLiteral("task2"), QStringLiteral("Yours"));
        test::insertRow(*store, TableNames::Todos,
                        {{"Recno", QStringLiteral("todo1")},
                         {"Subject", QStringLiteral("Order paper")},
                         {"Who", QStringLiteral("ABC;")}});
        test::insertRow(*store, TableNames::Events,
                        {{"Recno", QStringLiteral("later")},
                         {"Date", kToday.addDays(9)},
                         {"Time", QTime(9, 0)},
                         {"Subject", QStringLiteral("Later")},
                         {"Who", QStringLiteral("ABC;")}});
        Desk desk(std::move(store));
        desk.show();
        desk.window().dayPanel()->grid()->selectKey({QStringLiteral("task1")});
        desk.window().dayPanel()->grid()->setFocus();
        QCOMPARE(desk.window().todoPanel()->model()->rowCount(), 1);

        m_server->stop();
        ScriptedPrompter prompter;
        prompter.answer(true); // "Really delete ...?"
        // Dialogs the command opens are closed again.
        QTimer closer;
        closer.setInterval(50);
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (qobject_cast<QDialog *>(w) && w->isVisible())
                    w->hide();
            }
        });
        closer.start();
        if (command.startsWith(QLatin1String("tb"))) {
            auto *button = desk.window().dayPanel()->findChild<QToolButton *>(command);
            QVERIFY2(button, qPrintable(command));
            button->click();
        } else {
            QAction *a = desk.window().findChild<QAction *>(command);
            QVERIFY2(a && a->isEnabled(), qPrintable(command));
            a->trigger();
        }
        QTRY_COMPARE(desk.notice(), StoreReachability::noticeText());
        QVERIFY2(onlyTheNotice(prompter), qPrintable(prompter.texts().join(QLatin1Char('\n'))));
        closer.stop();

        // Nothing was lost or changed on the way.
        restart(desk);
        Table t(desk.store(), TableNames::Events);
        t.open();
        QVERIFY(t.findKey({QStringLiteral("task1")}));
        QTRY_COMPARE_WITH_TIMEOUT(desk.daySubjects().size() + desk.window().todoPanel()->model()->rowCount() > 0, true,
                                  kBackWithinMs);
    }

    // Search and Browse while the server is away say so (in the status line
    // and in the title), and find and list again once it is back.
    void searchAndBrowseWhileTheServerIsAway()
    {
        auto store = freshStore();
        addTask(*store, QStringLiteral("task1"), QStringLiteral("Lunch with Bob"));
        Desk desk(std::move(store));
        desk.show();
        desk.window().findChild<QAction *>(QStringLiteral("Searchdailytasks1"))->trigger();
        SearchWindow *search = desk.window().findChild<SearchWindow *>();
        QVERIFY(search && search->isVisible());

        m_server->stop();
        ScriptedPrompter prompter;
        search->showIn(SearchWindow::Mode::DailyTasks);
        search->findChild<QComboBox *>(QStringLiteral("txtSearch"))->setCurrentText(QStringLiteral("lunch"));
        search->findChild<QPushButton *>(QStringLiteral("btNext"))->click();
        QCOMPARE(search->statusText(), StoreReachability::noticeText());
        QVERIFY2(onlyTheNotice(prompter), qPrintable(prompter.texts().join(QLatin1Char('\n'))));

        restart(desk);
        search->findChild<QPushButton *>(QStringLiteral("btNext"))->click();
        QCOMPARE(search->statusText(), QStringLiteral("09:00 Lunch with Bob"));
        search->hide();

        // The browse list that could not be read says so in its title and
        // lists the tasks again once the server is back.
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            auto *b = qobject_cast<BrowseWindow *>(QApplication::activeModalWidget());
            QVERIFY(b);
            const auto close = qScopeGuard([b] { b->reject(); });
            QTRY_COMPARE(b->titleText(), QStringLiteral("Tasks - 1 total"));
            m_server->stop();
            b->refreshList();
            QCOMPARE(b->model()->rowCount(), 0);
            QCOMPARE(b->titleText(), StoreReachability::noticeText());
            m_server->start();
            QTRY_COMPARE_WITH_TIMEOUT(b->model()->rowCount(), 1, kBackWithinMs);
            QTRY_COMPARE_WITH_TIMEOUT(b->titleText(), QStringLiteral("Tasks - 1 total"), kBackWithinMs);
            ran = true;
        });
        desk.window().findChild<QAction *>(QStringLiteral("Browse1"))->trigger();
        QVERIFY(ran);
        QVERIFY2(onlyTheNotice(prompter), qPrintable(prompter.texts().join(QLatin1Char('\n'))));
        QTRY_VERIFY_WITH_TIMEOUT(desk.notice().isEmpty(), kBackWithinMs);
    }

    // The task editor's OK while the server is away: the user hears of it
    // once and the editor stays open with everything typed. Its record lock
    // went with the server: OK afterwards takes it again and saves when the
    // record is still as the editor found it; when another desk changed it
    // meanwhile, nothing is written over that change and the editor keeps
    // everything typed.
    void editorWhileTheServerIsAway_data()
    {
        QTest::addColumn<bool>("changedElsewhere");
        QTest::newRow("unchanged") << false;
        QTest::newRow("changed by another desk") << true;
    }
    void editorWhileTheServerIsAway()
    {
        QFETCH(bool, changedElsewhere);
        auto store = freshStore();
        const QString database = QStringLiteral("dv_outage_%1").arg(m_databases);
        addTask(*store, QStringLiteral("task1"), QStringLiteral("Mine"));
        Desk desk(std::move(store));
        desk.show();
        DataModule &data = *desk.window().data();
        QVERIFY(data.tblEvents.gotoKey({QStringLiteral("task1")}));
        data.tblEvents.edit();
        TaskEditor editor(data, &desk.window());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.edSubject->setText(QStringLiteral("Typed during the outage"));
        QTest::keyClick(editor.edSubject, Qt::Key_Period);

        m_server->stop();
        ScriptedPrompter prompter;
        editor.btOK->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.edSubject->text(), QStringLiteral("Typed during the outage."));
        QVERIFY2(onlyTheNotice(prompter), qPrintable(prompter.texts().join(QLatin1Char('\n'))));
        QTRY_COMPARE(desk.notice(), StoreReachability::noticeText());

        restart(desk);
        auto other = Store::open(m_server->settings(database), Tables::shared());
        if (changedElsewhere) {
            Table t(*other, TableNames::Events);
            t.open();
            QVERIFY(t.findKey({QStringLiteral("task1")}));
            t.edit();
            t.setValue(QStringLiteral("Subject"), QStringLiteral("Changed at the other desk"));
            QVERIFY(t.post());
        }
        prompter.clear();
        editor.btOK->click();
        Table t(*other, TableNames::Events);
        t.open();
        QVERIFY(t.findKey({QStringLiteral("task1")}));
        if (changedElsewhere) {
            QCOMPARE(prompter.texts(Prompter::Kind::Error),
                     QStringList{QStringLiteral("The lock on this record was lost; the record was not saved.")});
            QVERIFY(editor.isVisible());
            QCOMPARE(editor.edSubject->text(), QStringLiteral("Typed during the outage."));
            QCOMPARE(t.asString(QStringLiteral("Subject")), QStringLiteral("Changed at the other desk"));
            editor.reject();
        } else {
            QVERIFY2(prompter.texts().isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('\n'))));
            QVERIFY(!editor.isVisible());
            QCOMPARE(t.asString(QStringLiteral("Subject")), QStringLiteral("Typed during the outage."));
            // The lock taken again was given back with the save.
            QVERIFY(other->locks().isEmpty() || other->locks().front().stale);
        }
    }
};

QTEST_MAIN(TestServerOutage)
#include "tst_serveroutage.moc"
