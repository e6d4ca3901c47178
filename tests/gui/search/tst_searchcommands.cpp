// The Search dialog and the Browse Tasks list in the main window: the
// enabling rule, the status line, hits moving the window, the stored
// position; the browse list's total, orders, OK and the report preview;
// keys typed in either acting there and never in the main window; a task
// deleted at another workstation; errors shown where the user looks.
#include "core/common/Prompter.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/HistoryComboBox.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/TodoPanel.h"
#include "gui/search/BrowseWindow.h"
#include "gui/search/SearchWindow.h"
#include "support/MainWindowWatch.h"
#include "support/OfficeFixture.h"
#include "support/TempSettings.h"
#include "support/TestRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace dv;

namespace {

const QDate kToday(2026, 3, 11);

SearchWindow *visibleSearchDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<SearchWindow *>(w); s && s->isVisible())
            return s;
    return nullptr;
}

void setText(SearchWindow *s, const QString &text)
{
    s->findChild<HistoryComboBox *>("txtSearch")->setCurrentText(text);
}

void click(SearchWindow *s, const char *button) { s->findChild<QPushButton *>(button)->click(); }

QString status(SearchWindow *s) { return s->findChild<QLabel *>("StatusBar1")->text(); }

// The subjects and names a user may type, none of them markup to the program.
void addHostileNames()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bold tag") << "<b>Team & Day";
    QTest::newRow("image tag") << "<img src=\"x\">Party";
    QTest::newRow("entity") << "Fish &amp; Chips";
    QTest::newRow("mnemonic") << "&Urgent call";
    QTest::newRow("html document") << "<html><body><h1>Big</h1></body></html>";
}

// Runs fn on the browse list once it is up, then closes it with OK or Cancel.
void withBrowse(OfficeFixture &office, const std::function<void(BrowseWindow *)> &fn, bool ok = false)
{
    QTimer::singleShot(0, [&] {
        auto *b = qobject_cast<BrowseWindow *>(QApplication::activeModalWidget());
        QVERIFY(b);
        fn(b);
        b->findChild<QPushButton *>(ok ? "btOK" : "btCancel")->click();
    });
    office.trigger("Browse1");
}

// The title once the background count is in.
QString totalTitle(BrowseWindow *b)
{
    QSignalSpy counted(b, &BrowseWindow::totalCounted);
    if (!b->totalKnown() && !counted.wait(10000))
        return QStringLiteral("no total");
    return b->titleText();
}

QStringList gridSubjects(BrowseWindow *b)
{
    QStringList out;
    for (int r = 0; r < b->model()->rowCount(); ++r)
        out << b->model()->fieldValue(r, "Subject").toString();
    return out;
}

} // namespace

class TestSearchCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchDialog_data() { dv::test::addEngineRows(); }
    void searchDialog()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        office.addTask(QDate(2026, 4, 2), QTime(9, 30), "Lunchtime talk");
        office.addTask(QDate(2026, 5, 7), QTime(12, 0), "Lunch with Bob");
        office.addTask(QDate(2026, 6, 1), QTime(8, 0), "Hidden lunch", true);
        office.filter().excludeDone = true;
        office.show();
        office.trigger("Searchdailytasks1");
        SearchWindow *s = visibleSearchDialog();
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QString("Search for text within daily tasks"));
        QVERIFY(s->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!s->isModal());

        // Both "Search what?" boxes off: the four buttons are disabled.
        auto *subject = s->findChild<QCheckBox *>("cbSubject");
        auto *memo = s->findChild<QCheckBox *>("cbMemo");
        subject->setChecked(false);
        memo->setChecked(false);
        for (const char *b : {"btFirst", "btNext", "btPrior", "btLast"})
            QVERIFY(!s->findChild<QPushButton *>(b)->isEnabled());
        memo->setChecked(true);
        for (const char *b : {"btFirst", "btNext", "btPrior", "btLast"})
            QVERIFY(s->findChild<QPushButton *>(b)->isEnabled());
        subject->setChecked(true);

        // A hit moves the calendar and the day grid and shows time and subject.
        setText(s, "lunch");
        click(s, "btNext");
        QCOMPARE(status(s), QString("09:30 Lunchtime talk"));
        QCOMPARE(office.window().currentDate(), QDate(2026, 4, 2));
        QCOMPARE(office.daySubjects(), QStringList{"Lunchtime talk"});
        s->findChild<QCheckBox *>("cbWhole")->setChecked(true);
        click(s, "btNext");
        QCOMPARE(status(s), QString("12:00 Lunch with Bob"));
        QCOMPARE(office.window().currentDate(), QDate(2026, 5, 7));
        // The done task is filtered out: past the last match, NOT FOUND,
        // and the window stays where it was.
        click(s, "btNext");
        QCOMPARE(status(s), QString("NOT FOUND"));
        QCOMPARE(office.window().currentDate(), QDate(2026, 5, 7));
        click(s, "btFirst");
        QCOMPARE(status(s), QString("12:00 Lunch with Bob"));

        // The text went to the history; Cancel hides and keeps the position.
        QCOMPARE(office.settings().readString("txtSearch", "txtSearch_Item0"), QString("lunch"));
        s->move(40, 50);
        click(s, "btCancel");
        QVERIFY(!s->isVisible());
        QCOMPARE(office.settings().readInteger(QString(), "SearchLeft", -1), s->x());
        QCOMPARE(office.settings().readInteger(QString(), "SearchTop", -1), s->y());

        // To-do mode: the caption, and a hit shows the subject.
        office.addTodo("Order lunch");
        office.trigger("Searchtodos1");
        QCOMPARE(s->windowTitle(), QString("Search for text within to-do's"));
        s->findChild<QCheckBox *>("cbWhole")->setChecked(false);
        click(s, "btFirst");
        QCOMPARE(status(s), QString("Order lunch"));
        s->hide();
    }

    void browse_data() { dv::test::addEngineRows(); }
    void browse()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        office.addTask(QDate(2026, 4, 2), QTime(9, 30), "Beta");
        office.addTask(QDate(2026, 3, 2), QTime(15, 0), "Alpha");
        office.addTask(QDate(2026, 3, 1), QTime(8, 0), "Beta");
        office.addTask(QDate(2026, 2, 1), QTime(8, 0), "Done already", true);
        office.filter().excludeDone = true;
        office.show();

        withBrowse(
            office,
            [](BrowseWindow *b) {
                QCOMPARE(b->windowTitle(), QString("Browse Tasks"));
                QCOMPARE(totalTitle(b), QString("Tasks - 3 total"));
                QCOMPARE(gridSubjects(b), (QStringList{"Beta", "Alpha", "Beta"}));
                b->grid()->titleClicked("Subject");
                QCOMPARE(b->orderClause(),
                         QString("order by dayvault.\"Subject\", dayvault.\"date\", dayvault.\"time\""));
                QCOMPARE(gridSubjects(b), (QStringList{"Alpha", "Beta", "Beta"}));
                QCOMPARE(b->model()->fieldValue(1, "Date").toDate(), QDate(2026, 3, 1));
                b->grid()->titleClicked("Description"); // nothing happens
                QCOMPARE(gridSubjects(b), (QStringList{"Alpha", "Beta", "Beta"}));
                b->grid()->selectKey(b->model()->keyAt(2), 2);
            },
            true);
        // OK moved the calendar to the chosen task's day.
        QCOMPARE(office.window().currentDate(), QDate(2026, 4, 2));
        QCOMPARE(office.daySubjects(), QStringList{"Beta"});

        // A filter the engine cannot answer whole (a whole word): counted
        // through the residual test.
        office.filter().subjectFilter = true;
        office.filter().subjectText = "beta";
        office.filter().subjectWholeWord = true;
        withBrowse(office, [](BrowseWindow *b) {
            QCOMPARE(totalTitle(b), QString("Tasks - 2 total"));
            QCOMPARE(gridSubjects(b), (QStringList{"Beta", "Beta"}));
        });
    }

    // The browse list sorts from the keyboard as well (Alt+S opens the Sort
    // menu, whose entries have letters of their own), the sorted column's
    // title shows the direction, and the same column again turns the order
    // round.
    void browseSortsBothWays_data() { dv::test::addEngineRows(); }
    void browseSortsBothWays()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        office.addTask(QDate(2026, 4, 2), QTime(9, 30), "Beta");
        office.addTask(QDate(2026, 3, 2), QTime(15, 0), "Alpha");
        office.addTask(QDate(2026, 3, 1), QTime(8, 0), "Gamma");
        office.show();
        withBrowse(office, [](BrowseWindow *b) {
            QHeaderView *header = b->grid()->horizontalHeader();
            const auto columnOf = [b](const QString &field) {
                for (int c = 0; c < b->model()->columnCount(); ++c)
                    if (b->model()->fieldOfColumn(c).compare(field, Qt::CaseInsensitive) == 0)
                        return c;
                return -1;
            };
            QApplication::setActiveWindow(b);
            QVERIFY(QTest::qWaitForWindowActive(b));
            b->grid()->setFocus();
            QStringList order{b->grid()->objectName()};
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                order << QApplication::focusWidget()->objectName();
            }
            QCOMPARE(order, (QStringList{"dbGridBrowse", "btSort", "btOK", "btCancel", "btSummary", "btDetails"}));
            QVERIFY(header->isSortIndicatorShown());
            QCOMPARE(header->sortIndicatorSection(), columnOf("Date"));
            QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
            QCOMPARE(gridSubjects(b), (QStringList{"Gamma", "Alpha", "Beta"}));
            b->grid()->titleClicked("Date");
            QCOMPARE(gridSubjects(b), (QStringList{"Beta", "Alpha", "Gamma"}));
            QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
            QVERIFY(b->sortReversed());

            QApplication::setActiveWindow(b);
            QVERIFY(QTest::qWaitForWindowActive(b));
            // By keyboard: Alt+S opens the Sort menu (inside the key press or
            // just after it), S there sorts by Subject.
            QStringList entries;
            bool chosen = false;
            QTimer poll;
            poll.setInterval(10);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                poll.stop();
                for (QAction *a : menu->actions())
                    entries << a->text();
                QTest::keyClick(menu, Qt::Key_S);
                chosen = true;
            });
            poll.start();
            b->grid()->setFocus();
            QTest::keyClick(b->grid(), Qt::Key_S, Qt::AltModifier);
            QTRY_VERIFY(chosen);
            QCOMPARE(entries.mid(0, 3), (QStringList{"&Date\t(descending)", "&Time", "&Subject"}));
            QCOMPARE(gridSubjects(b), (QStringList{"Alpha", "Beta", "Gamma"}));
            QCOMPARE(header->sortIndicatorSection(), columnOf("Subject"));
            QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
            b->grid()->titleClicked("Subject");
            QCOMPARE(gridSubjects(b), (QStringList{"Gamma", "Beta", "Alpha"}));
            QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
            // Another column starts the right way round.
            b->grid()->titleClicked("Time");
            QCOMPARE(gridSubjects(b), (QStringList{"Gamma", "Beta", "Alpha"}));
            QCOMPARE(header->sortIndicatorSection(), columnOf("Time"));
            QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        });
    }

    // The to-do search steps through the to-dos as the to-do list shows
    // them: in the order the list was last sorted in, from the row the user
    // is on, and each hit selects its row in the list.
    void todoSearchFollowsTheList_data() { dv::test::addEngineRows(); }
    void todoSearchFollowsTheList()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        const auto addTodo = [&](const char *recno, const char *subject, const char *category, const char *priority) {
            test::insertRow(office.store(), QStringLiteral("tasknone"),
                            {{"Recno", recno},
                             {"Subject", subject},
                             {"Who", "ABC;"},
                             {"Category", category},
                             {"Priority", priority}});
        };
        addTodo("t1", "Lunch one", "Alpha", "3 - Med");
        addTodo("t2", "Lunch two", "Beta", "1 - Urgent");
        addTodo("t3", "Lunch three", "Gamma", "2 - High");
        office.show();
        office.todoGrid().titleClicked("priority");
        office.todoGrid().selectKey({"t3"});
        office.trigger("Searchtodos1");
        SearchWindow *s = visibleSearchDialog();
        QVERIFY(s);
        setText(s, "lunch");
        // From the current row on, which is tested first.
        click(s, "btNext");
        QCOMPARE(status(s), QString("Lunch three"));
        QCOMPARE(office.todoGrid().currentKey(), QVariantList{"t3"});
        click(s, "btNext");
        QCOMPARE(status(s), QString("Lunch one"));
        QCOMPARE(office.todoGrid().currentKey(), QVariantList{"t1"});
        click(s, "btNext");
        QCOMPARE(status(s), QString("NOT FOUND"));
        // The user moves in the list: the search goes on from there.
        office.todoGrid().selectKey({"t2"});
        click(s, "btNext");
        QCOMPARE(status(s), QString("Lunch two"));
        click(s, "btPrior");
        QCOMPARE(status(s), QString("NOT FOUND"));
        click(s, "btLast");
        QCOMPARE(status(s), QString("Lunch one"));
        // Sorted anew: First is the first row of the new order.
        office.todoGrid().titleClicked("category");
        click(s, "btFirst");
        QCOMPARE(status(s), QString("Lunch one"));
        click(s, "btNext");
        QCOMPARE(status(s), QString("Lunch two"));
        QCOMPARE(office.todoGrid().currentKey(), QVariantList{"t2"});
        s->hide();
    }

    // Summary previews the report over the list in its order.
    void browseSummary()
    {
        OfficeFixture office(kToday);
        office.addTask(QDate(2026, 4, 2), QTime(9, 30), "Beta");
        office.show();
        QStringList seen;
        bool clicked = false;
        // Two timers: the one that clicked waits inside the preview's loop.
        QTimer browsePoll, previewPoll;
        browsePoll.setInterval(20);
        previewPoll.setInterval(20);
        QObject::connect(&browsePoll, &QTimer::timeout, [&] {
            auto *b = qobject_cast<BrowseWindow *>(QApplication::activeModalWidget());
            if (!b)
                return;
            if (!clicked) {
                clicked = true;
                b->findChild<QPushButton *>("btSummary")->click();
            } else {
                b->reject();
            }
        });
        QObject::connect(&previewPoll, &QTimer::timeout, [&] {
            if (auto *p = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
                seen << p->windowTitle();
                p->reject();
            }
        });
        browsePoll.start();
        previewPoll.start();
        office.trigger("Browse1");
        QCOMPARE(seen, QStringList{"Daily Task Summary"});
    }

    // Keys typed in the Search window do the Search window's things: Enter
    // presses its default button, Delete edits its text, its Alt letters
    // press its buttons and boxes; none of them runs a command of the main
    // window or opens one of its menus (the window is not a tool window,
    // whose keys Qt passes on to its parent's shortcuts).
    void searchWindowKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("target"); // what reacts: a button or box clicked, "focus:<name>" or ""
        const int alt = Qt::AltModifier;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "btNext";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "btNext";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "";
        QTest::newRow("Alt+F") << int(Qt::Key_F) << alt << "btFirst";
        QTest::newRow("Alt+N") << int(Qt::Key_N) << alt << "btNext";
        QTest::newRow("Alt+P") << int(Qt::Key_P) << alt << "btPrior";
        QTest::newRow("Alt+L") << int(Qt::Key_L) << alt << "btLast";
        QTest::newRow("Alt+C") << int(Qt::Key_C) << alt << "cbCase";
        QTest::newRow("Alt+W") << int(Qt::Key_W) << alt << "cbWhole";
        QTest::newRow("Alt+U") << int(Qt::Key_U) << alt << "cbSubject";
        QTest::newRow("Alt+M") << int(Qt::Key_M) << alt << "cbMemo";
        QTest::newRow("Alt+A") << int(Qt::Key_A) << alt << "focus:txtSearch";
        // The main window's own Alt letters (menus and commands): nothing.
        for (const auto &[key, name] : {std::pair{Qt::Key_E, "Alt+E"},
                                        {Qt::Key_S, "Alt+S"},
                                        {Qt::Key_H, "Alt+H"},
                                        {Qt::Key_X, "Alt+X"},
                                        {Qt::Key_D, "Alt+D"},
                                        {Qt::Key_T, "Alt+T"},
                                        {Qt::Key_R, "Alt+R"}})
            QTest::newRow(name) << int(key) << alt << "";
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "";
        QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "";
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << "";
    }
    void searchWindowKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, target);
        OfficeFixture office(kToday);
        office.addTask(kToday, QTime(9, 0), "Payroll");
        office.addTodo("Order paper");
        office.show();
        int editorCalls = 0;
        MainWindow::Hooks hooks = office.window().hooks();
        hooks.editTask = hooks.editTodo = [&](QWidget *, bool) {
            ++editorCalls;
            return false;
        };
        office.window().setHooks(hooks);
        office.todoGrid().selectKey({}, 0);
        office.trigger("Searchdailytasks1");
        SearchWindow *s = visibleSearchDialog();
        QVERIFY(s);
        QApplication::setActiveWindow(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        setText(s, "no such text");
        if (target.startsWith("focus:"))
            s->findChild<QCheckBox *>("cbCase")->setFocus(); // the letter brings it back
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == s);

        QSignalSpy *spy = nullptr;
        std::unique_ptr<QSignalSpy> owner;
        if (auto *b = s->findChild<QAbstractButton *>(target)) {
            owner = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
            spy = owner.get();
        }
        test::MainWindowWatch watch(office.window());
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (spy)
            QTRY_COMPARE(spy->count(), 1); // a mnemonic clicks with a short animation

        QCOMPARE(watch.commandsRun(), QStringList());
        QVERIFY(!watch.menuOpened());
        QCOMPARE(editorCalls, 0);
        QVERIFY(office.window().isVisible());
        QCOMPARE(office.daySubjects(), QStringList{"Payroll"});
        QCOMPARE(office.window().todoPanel()->model()->rowCount(), 1);
        if (target.startsWith("focus:")) {
            auto *box = s->findChild<HistoryComboBox *>(target.mid(6));
            QVERIFY(QApplication::focusWidget() == box || QApplication::focusWidget() == box->lineEdit());
        }
        if (target.startsWith("bt")) // a search ran
            QCOMPARE(status(s), QString("NOT FOUND"));
        s->hide();
    }

    // The browse list is modal: Enter chooses the task, Delete and the Alt
    // letters do nothing, and none reaches the main window.
    void browseKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("chooses");
        const int alt = Qt::AltModifier;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << false;
        QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << false;
        for (const auto &[k, name] : {std::pair{Qt::Key_F, "Alt+F"},
                                      {Qt::Key_E, "Alt+E"},
                                      {Qt::Key_N, "Alt+N"},
                                      {Qt::Key_M, "Alt+M"},
                                      {Qt::Key_H, "Alt+H"},
                                      {Qt::Key_X, "Alt+X"},
                                      {Qt::Key_D, "Alt+D"},
                                      {Qt::Key_T, "Alt+T"}})
            QTest::newRow(name) << int(k) << alt << false;
    }
    void browseKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, chooses);
        OfficeFixture office(kToday);
        const QString beta = office.addTask(QDate(2026, 4, 2), QTime(9, 30), "Beta");
        office.addTask(kToday, QTime(9, 0), "Payroll");
        office.show();
        office.dayGrid().setFocus();
        test::MainWindowWatch watch(office.window());
        bool closed = true;
        QTimer::singleShot(0, [&] {
            auto *b = qobject_cast<BrowseWindow *>(QApplication::activeModalWidget());
            QVERIFY(b);
            QVERIFY(QTest::qWaitForWindowActive(b));
            b->grid()->selectKey({beta});
            b->grid()->setFocus();
            QTest::keyClick(b->grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            closed = !b->isVisible();
            if (!closed)
                b->reject();
        });
        office.trigger("Browse1");
        QCOMPARE(closed, chooses);
        QCOMPARE(watch.commandsRun(), QStringList{"Browse1"});
        QVERIFY(!watch.menuOpened());
        QCOMPARE(office.window().currentDate(), chooses ? QDate(2026, 4, 2) : kToday);
        Table t(office.store(), "dayvault");
        t.open();
        QCOMPARE(t.recordCount(), 2);
    }

    // OK on a task that another workstation deleted while the list was
    // open: the user is told, the list is read again without it, the list
    // stays open and the main window moves nowhere. A task another
    // workstation moved is found on its new day.
    void browseChoosesByKey_data() { dv::test::addEngineRows(); }
    void browseChoosesByKey()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        const QString gone = office.addTask(QDate(2026, 4, 2), QTime(9, 30), "Gone");
        const QString moved = office.addTask(QDate(2026, 4, 3), QTime(9, 30), "Moved");
        office.show();
        ScriptedPrompter prompter;
        auto other = openOfficeStore(office.storeSettings());
        withBrowse(
            office,
            [&](BrowseWindow *b) {
                QCOMPARE(gridSubjects(b), (QStringList{"Gone", "Moved"}));
                b->grid()->selectKey({gone});
                {
                    Table t(*other, "dayvault");
                    t.open();
                    QVERIFY(t.findKey({gone}));
                    t.remove();
                    QVERIFY(t.findKey({moved}));
                    t.edit();
                    t.setValue("Date", QDate(2026, 5, 20));
                    t.post();
                }
                b->findChild<QPushButton *>("btOK")->click();
                QVERIFY(b->isVisible());
                QCOMPARE(prompter.texts(Prompter::Kind::Error),
                         QStringList{"This task was deleted at another workstation."});
                QCOMPARE(gridSubjects(b), QStringList{"Moved"});
                QCOMPARE(office.window().currentDate(), kToday);
                // The remaining task, picked by its key: on the day it has now.
                b->grid()->selectKey({moved});
            },
            true);
        QCOMPARE(office.window().currentDate(), QDate(2026, 5, 20));
        QCOMPARE(office.dayGrid().currentKey(), QVariantList{moved});
    }

    // The open list follows what another workstation changes.
    void browseFollowsOtherWorkstations_data() { dv::test::addEngineRows(); }
    void browseFollowsOtherWorkstations()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        office.addTask(QDate(2026, 4, 2), QTime(9, 30), "Alpha");
        office.show();
        auto other = openOfficeStore(office.storeSettings());
        other->setIdentity("DEF", "desk2");
        withBrowse(office, [&](BrowseWindow *b) {
            QCOMPARE(totalTitle(b), QString("Tasks - 1 total"));
            test::insertRow(*other, "dayvault",
                            {{"Recno", QString("remote1")},
                             {"Date", QDate(2026, 4, 1)},
                             {"Time", QTime(8, 0)},
                             {"Subject", QString("From desk 2")},
                             {"Who", QString("Everybody")}});
            QTRY_COMPARE_WITH_TIMEOUT(gridSubjects(b), (QStringList{"From desk 2", "Alpha"}), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(b->titleText(), QString("Tasks - 2 total"), 10000);
        });
    }

    // The search cannot be opened: the status line says why and keeps
    // saying it (it is not cleared as the window shows).
    void searchOpenErrorIsShown_data() { dv::test::addEngineRows(); }
    void searchOpenErrorIsShown()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine, {Tables::contact()}); // a store without the tasks
        TempSettings settings;
        SearchWindow s(ts.store(), {});
        s.showIn(SearchWindow::Mode::DailyTasks);
        QVERIFY2(!s.statusText().isEmpty(), "the open error was cleared");
        const QString error = s.statusText();
        setText(&s, "lunch");
        click(&s, "btNext");
        QCOMPARE(s.statusText(), error);
        s.hide();
    }

    // The background count fails: the title says so instead of staying at
    // "counting..." for ever.
    void browseCountErrorIsShown()
    {
        OfficeFixture office(kToday);
        office.addTask(QDate(2026, 4, 2), QTime(9, 30), "Alpha");
        office.show();
        // The count opens the store anew and finds no database file; the
        // list reads through the connection it has.
        const QString file = Store::sqliteFileName(office.storeSettings().path);
        QVERIFY(QFile::rename(file, file + ".away"));
        const auto back = qScopeGuard([&] { QFile::rename(file + ".away", file); });
        withBrowse(office, [&](BrowseWindow *b) {
            QSignalSpy failed(b, &BrowseWindow::countFailed);
            QVERIFY(failed.count() > 0 || failed.wait(10000));
            QCOMPARE(gridSubjects(b), QStringList{"Alpha"});
            QVERIFY2(b->titleText().startsWith("Tasks - the total cannot be counted: "), qPrintable(b->titleText()));
            QVERIFY(!b->totalKnown());
        });
    }

    // A hit's subject shows in the status line as typed, never as markup.
    void searchStatusShowsSubjectsAsTyped_data() { addHostileNames(); }
    void searchStatusShowsSubjectsAsTyped()
    {
        QFETCH(QString, name);
        OfficeFixture office(kToday);
        office.addTask(QDate(2026, 4, 2), QTime(9, 30), name);
        office.show();
        office.trigger("Searchdailytasks1");
        SearchWindow *s = visibleSearchDialog();
        QVERIFY(s);
        s->findChild<QCheckBox *>("cbMemo")->setChecked(false);
        setText(s, name.mid(1, 4));
        click(s, "btFirst");
        auto *label = s->findChild<QLabel *>("StatusBar1");
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), "09:30 " + name);
        s->hide();
    }
};

QTEST_MAIN(TestSearchCommands)
#include "tst_searchcommands.moc"
