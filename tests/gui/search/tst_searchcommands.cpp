// The Search dialog and the Browse Tasks list in the main window: the
// enabling rule, the status line, hits moving the window, the stored
// position; the browse list's total, orders, OK and the report preview.
#include "core/records/DataModule.h"
#include "core/startup/SettingsStore.h"
#include "gui/common/HistoryComboBox.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/TfrmMain.h"
#include "gui/search/TfrmBrowse.h"
#include "gui/search/TfrmSearch.h"
#include "support/OfficeFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace dv;

namespace {

const QDate kToday(2026, 3, 11);

TfrmSearch *visibleSearchDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<TfrmSearch *>(w); s && s->isVisible())
            return s;
    return nullptr;
}

void setText(TfrmSearch *s, const QString &text) { s->findChild<HistoryComboBox *>("txtSearch")->setCurrentText(text); }

void click(TfrmSearch *s, const char *button) { s->findChild<QPushButton *>(button)->click(); }

QString status(TfrmSearch *s) { return s->findChild<QLabel *>("StatusBar1")->text(); }

// Runs fn on the browse list once it is up, then closes it with OK or Cancel.
void withBrowse(OfficeFixture &office, const std::function<void(TfrmBrowse *)> &fn, bool ok = false)
{
    QTimer::singleShot(0, [&] {
        auto *b = qobject_cast<TfrmBrowse *>(QApplication::activeModalWidget());
        QVERIFY(b);
        fn(b);
        b->findChild<QPushButton *>(ok ? "btOK" : "btCancel")->click();
    });
    office.trigger("Browse1");
}

// The title once the background count is in.
QString totalTitle(TfrmBrowse *b)
{
    QSignalSpy counted(b, &TfrmBrowse::totalCounted);
    if (!b->totalKnown() && !counted.wait(10000))
        return QStringLiteral("no total");
    return b->titleText();
}

QStringList gridSubjects(TfrmBrowse *b)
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
        TfrmSearch *s = visibleSearchDialog();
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
            [](TfrmBrowse *b) {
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
        withBrowse(office, [](TfrmBrowse *b) {
            QCOMPARE(totalTitle(b), QString("Tasks - 2 total"));
            QCOMPARE(gridSubjects(b), (QStringList{"Beta", "Beta"}));
        });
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
            auto *b = qobject_cast<TfrmBrowse *>(QApplication::activeModalWidget());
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
};

QTEST_MAIN(TestSearchCommands)
#include "tst_searchcommands.moc"
