// Transfer out and Transfer in as the user gives them: the dialogs from the
// main window's menu, their checks, the file they write and what the main
// window shows afterwards.

#include "core/common/Prompter.h"
#include "core/transfer/Transfer.h"
#include "gui/common/FilePick.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/transfer/TransferDatePanel.h"
#include "gui/transfer/TransferInDialog.h"
#include "gui/transfer/TransferOutDialog.h"
#include "support/gui/ModalScript.h"
#include "support/gui/OfficeFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using dv::test::ModalScript;

namespace {

// One fixed date for every fixture and archive, so task dates, the dialog's default start and the
// one-day ranges all fall on the same day.
const QDate kToday(2026, 3, 11);

// Answers every file and folder dialog with the path, recording the requests.
struct FileAnswers {
    // Installs a handler for all file pickers that captures this, so the object must outlive every
    // pick it answers; the scoped instances in transferInRunsOnce are each destroyed before the
    // next one is made.
    explicit FileAnswers(QString path) : m_path(std::move(path))
    {
        setFilePickHandler([this](const FilePickRequest &r) {
            requests << r;
            return m_path;
        });
    }
    // Putting back an empty handler on destruction stops later picks from calling through the
    // captured pointer of a destroyed object.
    ~FileAnswers() { setFilePickHandler({}); }
    // Filled in call order, so a test can count picks (none proves a check refused the input
    // before asking) and read the first one's title, filters and folder flag.
    QList<FilePickRequest> requests;

private:
    QString m_path;
};

// Finds the button by object name; Q_ASSERT stops a debug build at once when a name is misspelt.
QPushButton *button(QWidget *dialog, const char *name)
{
    auto *b = dialog->findChild<QPushButton *>(QLatin1String(name));
    Q_ASSERT(b);
    return b;
}

// Reads the label's text at the moment of the call, so a test copies it before the dialog is
// closed.
QString statusOf(QWidget *dialog) { return dialog->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(); }

// An archive written by another office with these tasks.
QString archiveFrom(const QString &folder, const QStringList &subjects)
{
    // A second fixture with its own store, so the archive comes from a different office than the
    // one that merges it.
    OfficeFixture other(kToday);
    for (const QString &subject : subjects)
        other.addTask(kToday, QTime(9, 0), subject);
    // The to-do goes into the archive beside the tasks, which is why a merge of one subject
    // reports two added lines.
    other.addTodo(QStringLiteral("Laptop to-do"));
    Transfer::OutRequest request;
    request.folder = folder;
    request.userId = QStringLiteral("JD");
    // A one-day range on kToday covers each task added at 9:00 that day.
    request.from = request.to = kToday;
    const Transfer::OutResult result = Transfer::transferOut(other.store(), request);
    Q_ASSERT(result.ok);
    return result.archivePath;
}

} // namespace

// Each slot builds its own fixtures; the ModalScript step runs inside the dialog that the menu
// trigger opens, and checks after the trigger see the state left once that dialog has closed.
class TestTransferDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // From the menu: a reversed range is refused before any folder is
    // asked; OK writes <user>xfer.zip, tells where, and stays open.
    void transferOutFromTheMenu()
    {
        OfficeFixture office(kToday);
        office.addTask(kToday, QTime(9, 0), QStringLiteral("Payroll"));
        // This task falls on the next day, outside the one-day range, so the dry run below must
        // not list it.
        office.addTask(kToday.addDays(1), QTime(9, 0), QStringLiteral("Tomorrow"));
        office.addTodo(QStringLiteral("Order paper"));
        office.show();
        QTemporaryDir folder;
        FileAnswers files(folder.path());
        ScriptedPrompter prompter;
        QString status;
        ModalScript script({[&](QWidget *w) {
            auto *dialog = qobject_cast<TransferOutDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->findChild<QLabel *>("lblFilter")->text(), QStringLiteral("Filters not activated"));
            QCOMPARE(dialog->dates()->start(), kToday);
            // The end comes before the start, which the dialog must refuse before any folder pick.
            dialog->dates()->setDates(kToday, kToday.addDays(-1));
            button(dialog, "btOK")->click();
            QCOMPARE(prompter.texts(Prompter::Kind::Error),
                     QStringList{QStringLiteral("The ending date must be later than the starting date!")});
            QVERIFY(files.requests.isEmpty());

            dialog->dates()->setDates(kToday, kToday); // one day
            button(dialog, "btOK")->click();
            // After a good run the dialog stays open and idle, so the status label can still be
            // read.
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->isRunning());
            status = statusOf(dialog);
            // Queued so the dialog closes from its own event loop after this step returns, not
            // from inside the step.
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }});
        office.trigger(QStringLiteral("Transferout1"));
        // Each seen entry is the dialog's object name and window title joined by a colon.
        QCOMPARE(script.seen, QStringList{QStringLiteral("TfrmTransferOut:Transfer out")});
        QCOMPARE(files.requests.size(), 1);
        // The one pick asked for a folder, not a file.
        QVERIFY(files.requests.first().folder);

        // The expected name assumes the fixture's user id is ABC.
        const QString archive = QDir(folder.path()).filePath(QStringLiteral("ABCxfer.zip"));
        QVERIFY(QFile::exists(archive));
        // Only the archive is left in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("ABCxfer.zip")});
        QCOMPARE(status, QStringLiteral("Done ... ") + QDir::toNativeSeparators(archive));
        QCOMPARE(prompter.texts(Prompter::Kind::Info),
                 QStringList{QStringLiteral("Transfer file stored in \"") + QDir::toNativeSeparators(archive) +
                             QStringLiteral("\"\n Send this file to the external machine and run the Transfer In "
                                            "operation")});

        // What went out: the day's task and the to-do.
        Transfer::InRequest dry;
        // A dry run into an empty store reads the archive and lists its lines without merging
        // them.
        dry.archive = archive;
        dry.dryRun = true;
        OfficeFixture empty(kToday);
        const Transfer::InResult seen = Transfer::transferIn(empty.store(), dry);
        QVERIFY2(seen.ok, qPrintable(seen.error));
        QStringList subjects;
        for (const Transfer::Line &line : seen.added)
            subjects << line.subject;
        // The day's task comes before the to-do, and the next day's task is absent.
        QCOMPARE(subjects, (QStringList{QStringLiteral("Payroll"), QStringLiteral("Order paper")}));
    }

    // Transfer in: a refused file leaves OK for another try; a merged one
    // disables OK, shows Summary, and the main window shows the tasks.
    void transferInRunsOnce()
    {
        QTemporaryDir folder;
        // Besides the one task, this archive also carries the to-do that archiveFrom always adds.
        const QString good = archiveFrom(folder.path(), {QStringLiteral("From the laptop")});
        const QString bad = QDir(folder.path()).filePath(QStringLiteral("notes.zip"));
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A file with a .zip name that is not a zip, so the transfer refuses it after the
            // pick.
            f.write("not a zip file");
        }

        OfficeFixture office(kToday);
        office.show();
        QVERIFY(office.daySubjects().isEmpty());
        ScriptedPrompter prompter;
        QString summary;
        ModalScript script({[&](QWidget *w) {
            auto *dialog = qobject_cast<TransferInDialog *>(w);
            QVERIFY(dialog);
            QVERIFY(!dialog->findChild<QCheckBox *>("cbRestrict")->isChecked());
            QVERIFY(button(dialog, "btSummary")->isHidden());
            {
                // Scoped so this handler is gone before the next FileAnswers answers a different
                // path.
                FileAnswers files(bad);
                button(dialog, "btOK")->click();
                QCOMPARE(files.requests.size(), 1);
                QCOMPARE(files.requests.first().title, QStringLiteral("Zip transfer files from Dayvault Professional"));
                QCOMPARE(files.requests.first().filters, QStringLiteral("Zip transfer files|*.zip|All files|*.*"));
            }
            QCOMPARE(prompter.texts(Prompter::Kind::Error).size(), 1);
            // A refused file leaves OK enabled and nothing transferred, so the user can try again.
            QVERIFY(button(dialog, "btOK")->isEnabled());
            QVERIFY(!dialog->hasTransferred());

            // Restricting with a reversed range is refused before a file is asked.
            dialog->findChild<QCheckBox *>("cbRestrict")->setChecked(true);
            // Reversed dates only count while the restriction box is checked.
            dialog->dates()->setDates(kToday, kToday.addDays(-1));
            {
                FileAnswers files(good);
                button(dialog, "btOK")->click();
                QVERIFY(files.requests.isEmpty());
            }
            // Transfer in allows equal dates, unlike transfer out, as its message says.
            QCOMPARE(prompter.texts(Prompter::Kind::Error).last(),
                     QStringLiteral("The ending date must be later than or equal to the starting date!"));
            // Unchecked again so the next OK ignores the reversed dates.
            dialog->findChild<QCheckBox *>("cbRestrict")->setChecked(false);

            FileAnswers files(good);
            button(dialog, "btOK")->click();
            QVERIFY(dialog->hasTransferred());
            QVERIFY(!button(dialog, "btOK")->isEnabled());
            QVERIFY(!button(dialog, "btSummary")->isHidden());
            QCOMPARE(statusOf(dialog), QStringLiteral("Done .. click Summary for results"));
            // After a merge, accept asks for no file again; the pick count below stays at one.
            dialog->accept(); // a second OK does nothing
            QCOMPARE(files.requests.size(), 1);
            // Two lines: the task and the to-do from archiveFrom.
            QCOMPARE(dialog->result().added.size(), 2);
            // The summary is built here because the dialog is gone once the trigger returns.
            summary = Transfer::summaryText(dialog->result());
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }});
        office.trigger(QStringLiteral("TransferIn1"));
        QCOMPARE(script.seen, QStringList{QStringLiteral("TfrmTransferIn:Transfer in")});
        QVERIFY(summary.startsWith(QStringLiteral("Events added =============")));
        QVERIFY(summary.contains(QStringLiteral("   To-do : Laptop to-do")));
        // The main window was read again when the dialog closed.
        QCOMPARE(office.daySubjects(), QStringList{QStringLiteral("From the laptop")});
    }

    // The summary window shows the text read-only; Cancel closes it.
    void summaryWindow()
    {
        TransferSummaryDialog summary(QStringLiteral("Events added =============\n   one"));
        QCOMPARE(summary.objectName(), QStringLiteral("TfrmXferSummary"));
        QCOMPARE(summary.windowTitle(), QStringLiteral("Transfer Summary"));
        auto *text = summary.findChild<QPlainTextEdit *>("meSummary");
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->toPlainText(), QStringLiteral("Events added =============\n   one"));
        summary.show();
        // Cancel hides the summary window.
        button(&summary, "btCancel")->click();
        QVERIFY(!summary.isVisible());
    }
};

// QTEST_MAIN makes the application and runs each slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestTransferDialogs)
#include "tst_transferdialogs.moc"
