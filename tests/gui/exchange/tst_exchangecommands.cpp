// The main window's export, import and publishing commands, through its menus.

#include "core/common/Prompter.h"
#include "gui/common/FilePick.h"
#include "gui/mainwindow/MainToolbar.h"
#include "gui/mainwindow/MainWindow.h"
#include "support/gui/ModalScript.h"
#include "support/gui/OfficeFixture.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace dv;
using dv::test::ModalScript;

namespace {

const QDate kToday(2026, 3, 11);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers every file dialog with the path, recording the titles asked.
struct FileAnswers {
    explicit FileAnswers(QString path) : m_path(std::move(path))
    {
        setFilePickHandler([this](const FilePickRequest &r) {
            titles << r.title;
            return m_path;
        });
    }
    ~FileAnswers() { setFilePickHandler({}); }
    QStringList titles;

private:
    QString m_path;
};

const auto accept = [](QWidget *w) {
    QMetaObject::invokeMethod(qobject_cast<QDialog *>(w), "accept", Qt::QueuedConnection);
};
const auto reject = [](QWidget *w) {
    QMetaObject::invokeMethod(qobject_cast<QDialog *>(w), "reject", Qt::QueuedConnection);
};

} // namespace

class TestExchangeCommands : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    // vCalendar writes the selected task; on an empty day it asks nothing.
    void vCalendarOfTheSelectedTask()
    {
        // Every test builds its own OfficeFixture on the same fixed day, so the day selected at
        // start and the tasks on it depend only on what the test adds.
        OfficeFixture office(kToday);
        office.show();
        // m_dir is shared by all test functions of this object, and files stay until it is
        // destroyed, so each test writes to a file name of its own.
        const QString path = m_dir.filePath(QStringLiteral("task.vcs"));
        // Must be in place before the trigger, since the command asks for its path through the
        // file pick handler that FileAnswers installs.
        FileAnswers files(path);
        // With no task on the selected day the command neither opens a file dialog nor writes a
        // file, as the next two checks require.
        office.trigger(QStringLiteral("vCalendar1"));
        QVERIFY(files.titles.isEmpty());
        QVERIFY(!QFile::exists(path));

        office.addTask(kToday, QTime(9, 30), QStringLiteral("Payroll"));
        // The task goes into the store behind the window's back, so the window is told to reload;
        // without it daySubjects would still be empty and the export would again ask nothing.
        office.window().reloadAfterOutsideChange();
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("Payroll")});
        office.trigger(QStringLiteral("vCalendar1"));
        // Exactly one file dialog was asked for, with the save title, on the second trigger only.
        QCOMPARE(files.titles, QStringList{QStringLiteral("Save vCalendar File")});
        const QByteArray text = readAll(path);
        // QVERIFY2 prints the file text on failure; the lines must end in CRLF as the calendar
        // format uses.
        QVERIFY2(text.startsWith("BEGIN:VCALENDAR\r\n"), text.constData());
        QVERIFY2(text.contains("SUMMARY:Payroll\r\n"), text.constData());
        QVERIFY(office.window().statusBar()->currentMessage().startsWith(QStringLiteral("vCalendar written to ")));
    }

    // The whole calendar, and a range chosen in the date-range dialog.
    void iCalendarOfTheCalendarAndOfARange()
    {
        OfficeFixture office(kToday);
        office.addTask(kToday, QTime(9, 0), QStringLiteral("In March"));
        // The second task lies two months later, so it counts in the whole-calendar export but
        // falls outside the month offered for the range export.
        office.addTask(kToday.addMonths(2), QTime(9, 0), QStringLiteral("In May"));
        office.show();
        const QString path = m_dir.filePath(QStringLiteral("calendar.ics"));
        FileAnswers files(path);

        office.trigger(QStringLiteral("menExportIcsAll"));
        // Counting BEGIN:VEVENT counts the events written, one per task.
        QCOMPARE(readAll(path).count("BEGIN:VEVENT"), 2);
        // The status message shows the path with the platform's native separators, so the
        // expectation converts it the same way.
        QCOMPARE(office.window().statusBar()->currentMessage(),
                 QStringLiteral("2 tasks written to ") + QDir::toNativeSeparators(path));

        // The range offered is the month of the selected date.
        ModalScript script({accept});
        office.trigger(QStringLiteral("menExportIcsRange"));
        QCOMPARE(script.seen, QStringList{QStringLiteral("frmDateRange:Select a range of dates")});
        // The range export overwrites the same file, so only one event is left in it.
        const QByteArray text = readAll(path);
        QCOMPARE(text.count("BEGIN:VEVENT"), 1);
        QVERIFY(text.contains("SUMMARY:In March"));
    }

    // Import: the file, the range for repeating events, the preview; the
    // tasks show at once. Cancel in the preview adds nothing.
    void importThroughThePreview()
    {
        OfficeFixture office(kToday);
        office.show();
        const QString path = m_dir.filePath(QStringLiteral("in.ics"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A minimal one-event file with CRLF line ends, timed on the fixture's day so the imported
        // task shows on the selected day.
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                "BEGIN:VEVENT\r\nUID:one@example.com\r\nDTSTAMP:20260301T000000Z\r\n"
                "DTSTART:20260311T140000Z\r\nDTEND:20260311T150000Z\r\nSUMMARY:From the phone\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n");
        f.close();
        FileAnswers files(path);
        // Records the messages the import gives, so the Info text can be read back below.
        ScriptedPrompter prompter;

        {
            // First run accepts the first dialog and cancels the second, the preview; the block
            // scope ends this script before the second run sets its own.
            ModalScript script({accept, reject});
            office.trigger(QStringLiteral("menImportIcs"));
            QCOMPARE(script.seen.size(), 2);
            // The second dialog seen must be the preview, object name frmIcsImport.
            QVERIFY(script.seen.at(1).startsWith(QStringLiteral("frmIcsImport:")));
        }
        // Cancelling the preview leaves the day empty.
        QVERIFY(office.daySubjects().isEmpty());

        ModalScript script({accept, accept});
        office.trigger(QStringLiteral("menImportIcs"));
        // last() because the file was asked for once per run; the title of the latest request is
        // the import one.
        QCOMPARE(files.titles.last(), QStringLiteral("Import iCalendar File"));
        // One new event: 1 added, none updated, none left as they were.
        QCOMPARE(prompter.texts(Prompter::Kind::Info),
                 QStringList{QStringLiteral("1 added, 0 updated, 0 left as they were.")});
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("From the phone")});
    }

    // "Publish calendar as web page" and the Web button open the dialog.
    void publishOpensTheWebDialog()
    {
        OfficeFixture office(kToday);
        office.show();
        // Two rejects: one for the dialog opened from the menu, one for the dialog opened from the
        // toolbar button.
        ModalScript script({reject, reject});
        office.trigger(QStringLiteral("PublishCalendarasWebPage1"));
        // The toolbar button is found by its object name and must be enabled, or click would do
        // nothing.
        QToolButton *web = office.window().toolbar()->button(QStringLiteral("tbWeb"));
        QVERIFY(web->isEnabled());
        web->click();
        QCOMPARE(script.seen.size(), 2);
        for (const QString &seen : script.seen)
            QVERIFY2(seen.startsWith(QStringLiteral("frmWebCal:Publish Monthly Calendar as HTML")), qPrintable(seen));
    }
};

// QTEST_MAIN makes the application and runs the private slots in order; the moc include is needed
// because the Q_OBJECT class lives in this cpp file.
QTEST_MAIN(TestExchangeCommands)
#include "tst_exchangecommands.moc"
