/*
 * Checks that what another process changes in the shared store reaches an open main window with no
 * action on this side. The test program doubles as that other workstation: secondWorkstation
 * starts this same executable with DV_SECOND_WORKSTATION and DV_OPERATION set, and in that child
 * initTestCase makes one change through runSecondWorkstation and exits before any test slot runs.
 * Each operation is one child run, and "change" and "delete" act on the record "remote1" that
 * "add" wrote, so they must follow it. The parent then polls for up to ten seconds until the
 * window shows the result.
 */
#include "core/alarms/AlxFile.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/LiveRefresh.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/TodoPanel.h"
#include "support/OfficeFixture.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace dv;

namespace {
const QDate kToday(2001, 3, 14);

// The second workstation: this test program started again with
// DV_SECOND_WORKSTATION set to an SQLite data folder or a PostgreSQL URL,
// doing one change through a store of its own and ending.
void runSecondWorkstation()
{
    const QString where = qEnvironmentVariable("DV_SECOND_WORKSTATION");
    AliasSettings settings;
    settings.name = QStringLiteral("PLANDEX");
    settings.path = where;
    if (where.startsWith(QLatin1String("postgresql://")))
        settings = *AliasConfig::parsePostgresUrl(settings.name, where);
    const QString op = qEnvironmentVariable("DV_OPERATION");
    std::unique_ptr<Store> store = openOfficeStore(settings);
    // The child posts as DEF at desk2, an identity apart from the window's own, so the change
    // really comes from elsewhere.
    store->setIdentity(QStringLiteral("DEF"), QStringLiteral("desk2"));
    Table t(*store, op.contains(QLatin1String("todo")) ? QStringLiteral("tasknone") : QStringLiteral("dayvault"));
    t.open();
    // The added task is at 11:00, after the window's own 9:00 task, so it is listed second; the
    // "change" check below reads value(1) for that reason.
    if (op == QLatin1String("add")) {
        t.append();
        t.setValue("Recno", QStringLiteral("remote1"));
        t.setValue("Date", kToday);
        t.setValue("Time", QTime(11, 0));
        t.setValue("Who", QStringLiteral("Everybody"));
        t.setValue("Subject", QStringLiteral("Added at desk 2"));
        t.post();
    } else if (op == QLatin1String("change")) {
        // If "remote1" is not found nothing is written and the child still exits with 0, so the
        // parent notices only when its wait runs out.
        if (t.findKey({QStringLiteral("remote1")})) {
            t.edit();
            t.setValue("Subject", QStringLiteral("Changed at desk 2"));
            t.post();
        }
    } else if (op == QLatin1String("delete")) {
        if (t.findKey({QStringLiteral("remote1")}))
            t.remove();
    } else if (op == QLatin1String("alarm")) {
        t.append();
        t.setValue("Recno", QStringLiteral("remotealarm"));
        t.setValue("Date", kToday);
        t.setValue("Time", QTime(15, 0));
        // Who is "ABC;", the window's user, so the alarm belongs to this workstation and its line
        // in the alarm file starts with ABC.
        t.setValue("Who", QStringLiteral("ABC;"));
        t.setValue("Subject", QStringLiteral("Alarm set at desk 2"));
        t.setValue("Alarm", true);
        t.setValue("AlarmDate", kToday);
        t.setValue("AlarmTime", QTime(14, 45));
        t.post();
    } else if (op == QLatin1String("addtodo")) {
        t.append();
        t.setValue("Recno", QStringLiteral("remotetodo"));
        t.setValue("Who", QStringLiteral("Everybody"));
        t.setValue("Subject", QStringLiteral("To-do from desk 2"));
        t.post();
    }
}

// True only if the child ends within 60 seconds, normally and with exit code 0; a timeout makes
// waitForFinished return false.
bool secondWorkstation(const QString &folder, const QString &operation)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DV_SECOND_WORKSTATION"), folder);
    env.insert(QStringLiteral("DV_OPERATION"), operation);
    p.setProcessEnvironment(env);
    // No arguments are passed, so the child runs the whole test object, and its initTestCase is
    // what catches the variable.
    p.start(QCoreApplication::applicationFilePath(), {});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

// What another workstation changes shows in the open main window without
// any action here, keeping the selected day and row.
class TestLiveSharing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // initTestCase is the first slot QTest runs, so the child makes its change and leaves
        // through std::exit(0) before any fixture or window is built; that exit code is what
        // secondWorkstation checks.
        if (qEnvironmentVariableIsSet("DV_SECOND_WORKSTATION")) {
            runSecondWorkstation();
            std::exit(0);
        }
    }

    void changesFromAnotherProcessShow_data() { test::addEngineRows(); }
    void changesFromAnotherProcessShow()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        office.addTask(kToday, QTime(9, 0), QStringLiteral("Mine"));
        office.show();
        RecordGridView &grid = office.dayGrid();
        // The first row is selected here so the test can show that the refreshes below keep it.
        grid.selectKey({}, 0);
        const QVariantList selected = grid.currentKey();
        // The child must open the fixture's own store: a URL for PostgreSQL, the data folder
        // otherwise.
        const QString folder =
            office.storeSettings().isPostgres() ? office.storeSettings().postgresUrl() : office.storeSettings().path;

        QVERIFY(secondWorkstation(folder, QStringLiteral("add")));
        // The macro keeps the event loop running while it polls for up to 10000 ms, which gives
        // the window time to notice the change.
        QTRY_COMPARE_WITH_TIMEOUT(office.daySubjects(),
                                  (QStringList{QStringLiteral("Mine"), QStringLiteral("Added at desk 2")}), 10000);
        QCOMPARE(grid.currentKey(), selected);
        QCOMPARE(office.window().currentDate(), kToday);
        QVERIFY(office.window().dayPanel()->lblDate()->text().contains(QStringLiteral("Today")));

        QVERIFY(secondWorkstation(folder, QStringLiteral("change")));
        QTRY_COMPARE_WITH_TIMEOUT(office.daySubjects().value(1), QStringLiteral("Changed at desk 2"), 10000);

        QVERIFY(secondWorkstation(folder, QStringLiteral("delete")));
        QTRY_COMPARE_WITH_TIMEOUT(office.daySubjects(), QStringList{QStringLiteral("Mine")}, 10000);
        // After the remote row is deleted, the selection is still on the window's own task.
        QCOMPARE(grid.currentKey(), selected);

        QVERIFY(secondWorkstation(folder, QStringLiteral("addtodo")));
        QTRY_COMPARE_WITH_TIMEOUT(office.window().todoPanel()->model()->rowCount(), 1, 10000);
    }

    // An alarm entered at another workstation reaches this workstation's
    // alarm file, where its alarm monitor reads it, without any action here.
    void alarmFromAnotherProcessReachesTheAlarmFile_data() { test::addEngineRows(); }
    void alarmFromAnotherProcessReachesTheAlarmFile()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(kToday, QTime(10, 0), engine);
        office.show();
        const AliasSettings &settings = office.storeSettings();
        const QString file = QDir(office.dataFolder()).filePath(AlxFile::fileName());
        // Removed first so the wait below passes only once the file has been written again after
        // the remote alarm.
        QFile::remove(file);
        const QString where = settings.isPostgres() ? settings.postgresUrl() : settings.path;
        QVERIFY(secondWorkstation(where, QStringLiteral("alarm")));
        // Re-read on every poll; an absent or unreadable file gives an empty string, so the wait
        // simply goes on.
        const auto content = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // The record key stands between tabs, and each entry ends in a CR-LF pair.
        QTRY_VERIFY_WITH_TIMEOUT(content().contains(QStringLiteral("\tremotealarm\t")), 10000);
        QVERIFY(content().startsWith(QStringLiteral("ABC\t")));
        QVERIFY(content().contains(QStringLiteral("Alarm set at desk 2\r\n")));
    }

    void noReloadWhileEditing()
    {
        OfficeFixture office(kToday);
        const QString key = office.addTask(kToday, QTime(9, 0), QStringLiteral("Mine"));
        office.show();
        Table &events = office.data().tblEvents;
        QVERIFY(events.gotoKey({key}));
        events.edit(); // as an editor does
        // Only the folder path is passed here, never a PostgreSQL URL.
        QVERIFY(secondWorkstation(office.storeSettings().path, QStringLiteral("add")));
        // The window has heard of the change and holds it back.
        const LiveRefresh *live = office.window().findChild<LiveRefresh *>();
        QVERIFY(live);
        QTRY_VERIFY_WITH_TIMEOUT(live->pending(), 10000);
        // While the events table is being edited the change stays pending and the day grid still
        // lists only the window's own task.
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("Mine")});
        QCOMPARE(events.state(), Table::State::Edit);
        // Ending the edit releases the held refresh, and the second task then appears.
        events.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(office.daySubjects().size(), 2, 10000);
    }
};

QTEST_MAIN(TestLiveSharing)
#include "tst_livesharing.moc"
