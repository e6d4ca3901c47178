#include "EditorFixture.h"

#include "core/editing/EditTexts.h"
#include "core/editing/TaskTexts.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/editing/SpinButtons.h"
#include "gui/editing/TfrmEditTask.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

using namespace dv;
using namespace dv::test;

namespace {

const QDate kDay(2026, 3, 20);

void whenModal(std::function<void(QDialog *)> act)
{
    QTimer::singleShot(0, [act] { act(qobject_cast<QDialog *>(QApplication::activeModalWidget())); });
}

} // namespace

class TestTaskEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holidayQuestion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("newTask");
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("abOnHoliday");
        QTest::addColumn<QString>("question");
        const QString cd = TaskTexts::holidayQuestion("CD", "Vacation");
        const QString ab = TaskTexts::holidayQuestion("AB", "Holiday of AB");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " new, the assignee on holiday named")) << e << true << "AB;CD;" << false << cd;
            QTest::newRow(qPrintable(e + " new, the first of two named")) << e << true << "CD;AB;" << true << cd;
            QTest::newRow(qPrintable(e + " new, Everybody means the current user")) << e << true << "Everybody" << true << ab;
            QTest::newRow(qPrintable(e + " existing task asks nothing")) << e << false << "AB;CD;" << true << QString();
            QTest::newRow(qPrintable(e + " new, nobody on holiday")) << e << true << "GH;" << true << QString();
        }
    }
    void holidayQuestion()
    {
        QFETCH(QString, engine);
        QFETCH(bool, newTask);
        QFETCH(QString, who);
        QFETCH(bool, abOnHoliday);
        QFETCH(QString, question);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.addHoliday("Vacation", "CD;EF;", kDay);
        f.addHoliday("Holiday of AB", "AB;", abOnHoliday ? kDay : kDay.addDays(1));
        f.addHoliday("Vacation of GH", "GH;", kDay.addDays(1));
        Table &t = f.dm.tblEvents;
        if (newTask) {
            t.append();
        } else {
            f.editTask(f.addTask({{"Subject", "x"}}));
        }
        t.setValue("Who", who);
        t.setValue("Date", kDay);
        t.setValue("Subject", "Audit");
        const QString recno = t.asString("Recno");

        TfrmEditTask dialog(f.dm);
        dialog.show();
        dialog.PageControl1->setCurrentWidget(dialog.tabComplete);
        f.prompter.answer(false);
        dialog.btOKClick();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question),
                 question.isEmpty() ? QStringList() : QStringList{question});
        if (question.isEmpty()) {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(f.stored("dayvault", recno)->asString("Subject"), QString("Audit"));
            return;
        }
        // No: the dialog stays open on the Task page, nothing saved.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.PageControl1->currentWidget(), dialog.tabTask);
        QCOMPARE(t.state(), Table::State::Insert);
        QVERIFY(!f.stored("dayvault", recno));
        f.prompter.answer(true);
        dialog.btOKClick();
        QVERIFY(!dialog.isVisible());
        QVERIFY(f.stored("dayvault", recno));
    }

    void privateQuestion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("asks");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " not listed")) << e << "CD;" << true;
            QTest::newRow(qPrintable(e + " Everybody")) << e << "Everybody" << false;
            QTest::newRow(qPrintable(e + " listed")) << e << "CD;AB;" << false;
        }
    }
    void privateQuestion()
    {
        QFETCH(QString, engine);
        QFETCH(QString, who);
        QFETCH(bool, asks);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTask({{"Who", who}, {"Subject", "Plan"}});
        f.editTask(recno);
        TfrmEditTask dialog(f.dm);
        dialog.show();
        QTest::mouseClick(dialog.cbPrivate, Qt::LeftButton);
        f.prompter.answer(false);
        dialog.btOKClick();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question),
                 asks ? QStringList{TaskTexts::privateQuestion()} : QStringList());
        QCOMPARE(dialog.isVisible(), asks);
        QCOMPARE(f.stored("dayvault", recno)->asBoolean("Private"), !asks);
        if (asks)
            QCOMPARE(f.dm.tblEvents.state(), Table::State::Edit);
    }

    void subjectFromNotes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("subject");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " first line")) << e << "Call Bob\nabout the audit" << "Call Bob";
            QTest::newRow(qPrintable(e + " empty notes")) << e << "" << "";
        }
    }
    void subjectFromNotes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, notes);
        QFETCH(QString, subject);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.dm.tblEvents.append();
        const QString recno = f.dm.tblEvents.asString("Recno");
        TfrmEditTask dialog(f.dm);
        dialog.show();
        QCOMPARE(dialog.lblTitle->text(), QString("Adding new task"));
        dialog.richEd->setPlainText(notes);
        dialog.btOKClick();
        QVERIFY(!dialog.isVisible());
        const auto stored = f.stored("dayvault", recno);
        QCOMPARE(stored->asString("Subject"), subject);
        QCOMPARE(TaskTexts::plainNotes(stored->asString("Description")), notes);
    }

    void completionModeSavesAtOnce_data() { addEngineRows(); }
    void completionModeSavesAtOnce()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTask({{"Subject", "Report"}});
        f.editTask(recno);
        TfrmEditTask dialog(f.dm);
        dialog.setCompletionMode(true);
        bool savedWhenShown = false;
        whenModal([&](QDialog *d) {
            const auto stored = f.stored("dayvault", recno);
            savedWhenShown = stored->asBoolean("Done") && stored->asString("DoneWho") == "AB;" &&
                             stored->asDate("DoneDate") == kNow.date();
            QCOMPARE(dialog.PageControl1->currentWidget(), dialog.tabComplete);
            QVERIFY(dialog.pnlComplete->isVisible());
            static_cast<TfrmEditTask *>(d)->btCancelClick();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(savedWhenShown);
        QVERIFY(f.stored("dayvault", recno)->asBoolean("Done"));
    }

    void seriesQuestion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("yes");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " No saves one task")) << e << false;
            QTest::newRow(qPrintable(e + " Yes updates the series")) << e << true;
        }
    }
    void seriesQuestion()
    {
        QFETCH(QString, engine);
        QFETCH(bool, yes);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        QStringList keys;
        for (int i = 0; i < 3; ++i)
            keys << f.addTask({{"Subject", "Weekly"}, {"Date", kDay.addDays(7 * i)}, {"Time", QTime(9, 0)}});
        for (const QString &k : keys) {
            f.editTask(k);
            f.dm.tblEvents.setValue("MasterRecno", keys.first());
            f.dm.tblEvents.post();
        }
        f.editTask(keys.at(1));
        TfrmEditTask dialog(f.dm);
        dialog.show();
        dialog.edSubject->clear();
        QTest::keyClicks(dialog.edSubject, "Weekly review");
        f.prompter.answer(yes);
        dialog.btOKClick();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question), QStringList{TaskTexts::seriesQuestion()});
        for (int i = 0; i < 3; ++i) {
            const auto stored = f.stored("dayvault", keys.at(i));
            const bool changed = yes || i == 1;
            QCOMPARE(stored->asString("Subject"), changed ? QString("Weekly review") : QString("Weekly"));
            QCOMPARE(stored->asDate("Date"), kDay.addDays(7 * i));
        }
    }

    void spinnersStopAtZero_data() { addEngineRows(); }
    void spinnersStopAtZero()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTask({{"Duration", 3}, {"AlarmLeadMin", 7}, {"Alarm", true}});
        f.editTask(recno);
        f.dm.tblEvents.post(); // browsing: the spinner puts it back into edit
        TfrmEditTask dialog(f.dm);
        dialog.show();
        QTest::mouseClick(dialog.spnDurTodo->downButton(), Qt::LeftButton);
        QCOMPARE(f.dm.tblEvents.state(), Table::State::Edit);
        QCOMPARE(f.dm.tblEvents.asInteger("Duration"), 0);
        QCOMPARE(dialog.edDuration->text(), QString("0 min"));
        dialog.OvcSpinner1Click(false);
        dialog.OvcSpinner1Click(false);
        QCOMPARE(f.dm.tblEvents.asInteger("AlarmLeadMin"), 0);
        dialog.spnDurTodoClick(true);
        dialog.spnDurTodoClick(true);
        QCOMPARE(dialog.edDuration->text(), QString("10 min"));
    }

    void cloneKeepsStamps_data() { addEngineRows(); }
    void cloneKeepsStamps()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        Clock::setFixed(QDateTime(QDate(2026, 1, 5), QTime(8, 15)));
        const QString recno = f.addTask({{"Subject", "Original"}, {"MasterRecno", "series-key"}, {"Duration", 30}});
        Clock::setFixed(kNow);
        f.editTask(recno);
        TfrmEditTask dialog(f.dm);
        dialog.show();
        dialog.Clone1Click();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Info), QStringList{"Task was cloned"});
        QCOMPARE(f.count("dayvault"), 2);
        QCOMPARE(dialog.task().asString("Recno"), recno);
        QVERIFY(dialog.isVisible());

        Table all(f.ts.store(), "dayvault");
        all.open();
        const auto original = f.stored("dayvault", recno);
        for (; !all.eof(); all.next()) {
            if (all.asString("Recno") == recno)
                continue;
            QCOMPARE(all.asString("MasterRecno"), QString());
            QCOMPARE(all.asString("Subject"), QString("Original"));
            QCOMPARE(all.asInteger("Duration"), 30);
            for (const char *field : {"AddDate", "AddTime", "From", "EditDate", "EditTime", "EditWho"})
                QCOMPARE(all.value(field), original->value(field));
            QCOMPARE(all.asDate("AddDate"), QDate(2026, 1, 5));
        }
    }

    void repeatOfCompletedTaskAsksFirst_data() { addEngineRows(); }
    void repeatOfCompletedTaskAsksFirst()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTask({{"Subject", "Backup"}, {"Done", true}});
        f.editTask(recno);
        TfrmEditTask dialog(f.dm);
        dialog.show();
        QVERIFY(dialog.btRepeat->isEnabled());
        QVERIFY(dialog.Repeat1->isEnabled());
        QVERIFY(!dialog.Print1->isEnabled());
        dialog.edSubject->end(false);
        QTest::keyClicks(dialog.edSubject, " tapes");
        f.prompter.answer(false);
        dialog.btRepeatClick();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question), QStringList{"Really repeat a completed task?"});
        // The pending change was saved first; no series was made.
        QCOMPARE(f.stored("dayvault", recno)->asString("Subject"), QString("Backup tapes"));
        QCOMPARE(f.count("dayvault"), 1);
        QCOMPARE(f.dm.tblEvents.state(), Table::State::Browse);
    }

    void clipboardOfPlainTask_data() { addEngineRows(); }
    void clipboardOfPlainTask()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = f.addTask({{"Subject", "Budget"}, {"Who", "AB;"}, {"Date", kDay}, {"Time", QTime(9, 30)}});
        f.editTask(recno);
        TfrmEditTask dialog(f.dm);
        dialog.show();
        dialog.richEd->setPlainText("Bring figures\nand coffee");
        dialog.Sendtasktoclipboard1Click();
        QCOMPARE(f.dm.tblEvents.state(), Table::State::Browse);
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.first(), "Task scheduled for " + EditTexts::dateText(kDay) + " " + EditTexts::timeText(QTime(9, 30)));
        QCOMPARE(lines.mid(lines.size() - 3), (QStringList{"Notes:", "   Bring figures", "   and coffee"}));
        QVERIFY(!lines.contains("Contact:"));
    }
};

QTEST_MAIN(TestTaskEditor)
#include "tst_taskeditor.moc"
