// The holiday list and the Edit Holiday dialog while the office's database
// server is stopped and started again under them: one notice for the
// outage, the program goes on, nothing typed is lost, and the list shows
// the truth again once the server is back.

#include "core/common/Prompter.h"
#include "core/datastore/Store.h"
#include "core/datastore/StoreReachability.h"
#include "core/datastore/Table.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/holidays/HolidayEditor.h"
#include "gui/holidays/HolidayFields.h"
#include "gui/holidays/HolidayList.h"
#include "support/FixedWorld.h"
#include "support/ModalScript.h"
#include "support/PrivatePgServer.h"
#include "support/TempSettings.h"
#include "support/TestRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>

using namespace dv;

namespace {

void addHoliday(Store &store, const QString &recno, const QString &name, const QDate &day)
{
    test::insertRow(store, QStringLiteral("taskhol"),
                    {{"Recno", recno},
                     {"Holiday", name},
                     {"Global", true},
                     {"Who", QStringLiteral("Everybody")},
                     {"Fixed", true},
                     {"FixStart", day},
                     {"FixEnd", day},
                     {"Imonth", day.month()},
                     {"MonthDay", day.day()}});
}

QStringList names(HolidayList &list)
{
    QStringList shown;
    for (int r = 0; r < list.model()->rowCount(); ++r)
        shown << list.model()->index(r, 0).data().toString();
    return shown;
}

void pick(HolidayList &list, const QString &name)
{
    const int row = int(names(list).indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    list.grid()->setCurrentIndex(list.model()->index(row, 0));
}

QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QLatin1String(name)); }

} // namespace

class TestHolidayOutage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listAndEditorSurviveAStoppedServer()
    {
        if (!test::PrivatePgServer::available())
            QSKIP("No PostgreSQL server for the tests");
        test::PrivatePgServer server;
        std::unique_ptr<Store> store = server.createStore();
        TempSettings settings;
        test::FixedWorld world(QDateTime(QDate(2026, 3, 11), QTime(10, 0)), QStringLiteral("ABC"));
        ScriptedPrompter prompter;
        addHoliday(*store, QStringLiteral("H1"), QStringLiteral("New Year's Day"), QDate(2026, 1, 1));
        addHoliday(*store, QStringLiteral("H2"), QStringLiteral("Team day"), QDate(2026, 3, 20));
        addHoliday(*store, QStringLiteral("H3"), QStringLiteral("Inventory"), QDate(2026, 7, 6));
        DataModule data(*store);
        data.openAll();
        store->watcher()->start();

        HolidayList list(data);
        list.show();
        pick(list, QStringLiteral("Team day"));
        const QString notice = StoreReachability::noticeText();

        // The server stops while Edit Holiday is open: Save tells the outage
        // once and keeps the dialog with everything typed; once the server
        // is back, Save stores it.
        bool editorChecked = false;
        test::ModalScript script({[&](QWidget *w) {
            auto *editor = qobject_cast<HolidayEditor *>(w);
            QVERIFY(editor);
            const auto close = qScopeGuard([editor] {
                if (editor->isVisible())
                    editor->reject();
            });
            editor->fields()->name->setText(QStringLiteral("Team outing"));
            server.stop();
            button(editor, "btOK")->click();
            button(editor, "btOK")->click();
            QCOMPARE(prompter.texts(Prompter::Kind::Error).join(" | "), notice);
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->fields()->name->text(), QStringLiteral("Team outing"));
            server.start();
            button(editor, "btOK")->click();
            QVERIFY2(!editor->isVisible(), qPrintable(prompter.texts().join(" | ")));
            editorChecked = true;
        }});
        button(&list, "btEdit")->click();
        QVERIFY(editorChecked);
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{notice});
        QTRY_COMPARE_WITH_TIMEOUT(names(list), (QStringList{"New Year's Day", "Team outing", "Inventory"}), 30000);
        {
            Table stored(*store, QStringLiteral("taskhol"));
            stored.open();
            QVERIFY(stored.findKey({3, QStringLiteral("H2")}));
            QCOMPARE(stored.asString("Holiday"), QStringLiteral("Team outing"));
            QCOMPARE(stored.state(), Table::State::Browse);
        }

        // Stopped under the list: a row change, Edit, Del and Clone each
        // meet the outage; it is told once and the window stays.
        prompter.clear();
        server.stop();
        pick(list, QStringLiteral("Inventory"));
        for (const char *name : {"btEdit", "btDel", "btClone", "btEdit"})
            button(&list, name)->click();
        QCOMPARE(prompter.texts(), QStringList{notice});
        QVERIFY(list.isVisible());

        // Back again: another workstation's changes show, and so does
        // everything that was there.
        server.start();
        std::unique_ptr<Store> other = openOfficeStore(server.settings());
        Table theirs(*other, QStringLiteral("taskhol"));
        theirs.open();
        QVERIFY(theirs.findKey({1, QStringLiteral("H1")}));
        theirs.remove();
        addHoliday(*other, QStringLiteral("H4"), QStringLiteral("Harvest"), QDate(2026, 9, 4));
        QTRY_COMPARE_WITH_TIMEOUT(names(list), (QStringList{"Team outing", "Inventory", "Harvest"}), 30000);
        QCOMPARE(prompter.texts(), QStringList{notice});
    }
};

QTEST_MAIN(TestHolidayOutage)
#include "tst_holidayoutage.moc"
