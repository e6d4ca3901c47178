// The editors from the keyboard alone: every button in the tab order, the
// dialog boxes opened by key, Enter running the same checks as OK, and typed
// dates and times that read as nothing refused rather than dropped.
#include "EditorFixture.h"

#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/TaskEditor.h"
#include "gui/editing/TodoEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace dv;
using namespace dv::test;

namespace {

const QDate kDay(2026, 3, 20);

// Shows the dialog as the active window so key presses reach its focus.
void showActive(QDialog &dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// The object name of the next modal dialog to open, which is then closed.
class ModalWatch {
public:
    ModalWatch()
    {
        QTimer::singleShot(0, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                m_name = w->objectName();
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
            }
        });
    }
    QString name() const { return m_name; }

private:
    QString m_name;
};

QWidget *child(QWidget &dialog, const char *name)
{
    auto *w = dialog.findChild<QWidget *>(QLatin1String(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

} // namespace

class TestEditorKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tabReachesEveryButton()
    {
        EditorFixture f(QStringLiteral("sqlite"));
        f.dm.tblEvents.append();
        f.dm.tblEvents.setValue("Date", kDay);
        TaskEditor task(f.dm);
        showActive(task);
        // Each "..." button comes right after its box in the tab order.
        const QList<QPair<const char *, const char *>> pairs = {
            {"edWho", "btWho"}, {"cbCategory", "SpeedButton3"}, {"edSubject", "btSubject"}};
        for (const auto &[box, button] : pairs) {
            child(task, box)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(button));
        }
        task.reject();
    }

    // While the category box's completion list is open, the keys typed go
    // on into the box: End moves to the end of the text and the next letter
    // is typed, none taken by the list. The keys are given to the open list
    // first, as the desktop hands them to an open pop-up.
    void categoryCompletionKeepsTheKeys_data()
    {
        QTest::addColumn<bool>("todo");
        QTest::newRow("task editor") << false;
        QTest::newRow("to-do editor") << true;
    }
    void categoryCompletionKeepsTheKeys()
    {
        QFETCH(bool, todo);
        EditorFixture f(QStringLiteral("sqlite"));
        for (const char *name : {"Meeting", "Memo", "Office"}) {
            f.dm.tblCat.append();
            f.dm.tblCat.setValue("Category", QString::fromLatin1(name));
            QVERIFY(f.dm.tblCat.post());
        }
        std::unique_ptr<QDialog> editor;
        if (todo) {
            f.dm.tblTodo.append();
            editor = std::make_unique<TodoEditor>(f.dm);
        } else {
            f.dm.tblEvents.append();
            f.dm.tblEvents.setValue("Date", kDay);
            editor = std::make_unique<TaskEditor>(f.dm);
        }
        showActive(*editor);
        auto *box = editor->findChild<QComboBox *>("cbCategory");
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), "Me");
        QAbstractItemView *list = box->completer()->popup();
        QTRY_VERIFY(list->isVisible());
        box->lineEdit()->setCursorPosition(0);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(box->lineEdit()->cursorPosition(), 2);
        QTest::keyClick(list, Qt::Key_M);
        QCOMPARE(box->currentText(), QString("Mem"));
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_X);
        QCOMPARE(box->currentText(), QString("xMem"));
        // The focus moving on with the list open (Alt-letter of the subject)
        // closes it: the next letter goes to the subject, not the box.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), "Me");
        QTRY_VERIFY(list->isVisible());
        auto *subject = editor->findChild<QWidget *>("edSubject");
        subject->setFocus(Qt::ShortcutFocusReason);
        QVERIFY(!list->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
        QCOMPARE(box->currentText(), QString("Me"));
        QVERIFY(QApplication::focusWidget() == subject || subject->isAncestorOf(QApplication::focusWidget()));
        editor->reject();
    }

    void pickKeysOpenTheDialogs_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Who, Alt+Down") << "edWho" << int(Qt::Key_Down) << int(Qt::AltModifier) << "frmWho";
        QTest::newRow("Who, F4") << "edWho" << int(Qt::Key_F4) << int(Qt::NoModifier) << "frmWho";
        QTest::newRow("Who, plain Down does nothing")
            << "edWho" << int(Qt::Key_Down) << int(Qt::NoModifier) << QString();
        QTest::newRow("Subject, F4") << "edSubject" << int(Qt::Key_F4) << int(Qt::NoModifier) << "frmCategory";
        QTest::newRow("Date, F4") << "edDate" << int(Qt::Key_F4) << int(Qt::NoModifier) << "frmPickDate";
    }
    void pickKeysOpenTheDialogs()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, dialog);
        EditorFixture f(QStringLiteral("sqlite"));
        f.dm.tblEvents.append();
        f.dm.tblEvents.setValue("Date", kDay);
        TaskEditor task(f.dm);
        showActive(task);
        QWidget *w = child(task, qPrintable(box));
        w->setFocus();
        ModalWatch watch;
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::processEvents();
        QCOMPARE(watch.name(), dialog);
        task.reject();
    }

    // Enter in a one-line box presses OK, so the OK checks run: here the
    // private question for a task of someone else.
    void enterRunsTheOkChecks()
    {
        EditorFixture f(QStringLiteral("sqlite"));
        Table &t = f.dm.tblEvents;
        t.append();
        t.setValue("Date", kDay);
        t.setValue("Who", "CD;");
        t.setValue("Private", true);
        const QString recno = t.asString("Recno");
        TaskEditor task(f.dm);
        showActive(task);
        child(task, "edSubject")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question),
                 QStringList{"If you mark this task as private, since you are not on the Who list,  it will "
                             "disappear from your view.  Really continue?"});
        QVERIFY(task.isVisible());
        QVERIFY(!f.stored("dayvault", recno));
    }

    void unreadableTypedValuesAreRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("todo");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " task date")) << e << false << "edDate"
                                                        << "31/13/zz"
                                                        << "\"31/13/zz\" is not a valid date.";
            QTest::newRow(qPrintable(e + " task date emptied")) << e << false << "edDate"
                                                                << ""
                                                                << "Please enter a date.";
            QTest::newRow(qPrintable(e + " task time")) << e << false << "cdTime"
                                                        << "25:99 xm"
                                                        << "\"25:99 xm\" is not a valid time.";
            QTest::newRow(qPrintable(e + " to-do completion date, on its page")) << e << true << "cbCompleteDate"
                                                                                 << "someday"
                                                                                 << "\"someday\" is not a valid date.";
        }
    }
    void unreadableTypedValuesAreRefused()
    {
        QFETCH(QString, engine);
        QFETCH(bool, todo);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString recno = todo ? f.addTodo({{"Subject", "Call"}, {"Done", true}, {"DoneDate", kDay}})
                                   : f.addTask({{"Subject", "Audit"}, {"Date", kDay}, {"Time", QTime(9, 0)}});
        std::unique_ptr<RecordEditorBase> editor;
        if (todo) {
            f.editTodo(recno);
            editor = std::make_unique<TodoEditor>(f.dm);
        } else {
            f.editTask(recno);
            editor = std::make_unique<TaskEditor>(f.dm);
        }
        showActive(*editor);
        auto *picker = editor->findChild<PickerBox *>(box);
        QVERIFY(picker);
        // The user types over the box, leaves it and saves with Enter.
        editor->pages->setCurrentWidget(todo ? editor->tabComplete : editor->tabTask);
        picker->setFocus();
        picker->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(picker, Qt::Key_Delete);
        else
            QTest::keyClicks(picker, typed);
        editor->pages->setCurrentWidget(editor->tabTask);
        QTest::keyClick(editor->findChild<QLineEdit *>("edSubject"), Qt::Key_Return);

        QCOMPARE(f.prompter.texts(Prompter::Kind::Error), QStringList{message});
        QVERIFY(editor->isVisible());
        QCOMPARE(picker->text(), typed);
        QVERIFY(editor->pages->currentWidget()->isAncestorOf(picker));
        QCOMPARE(QApplication::focusWidget(), picker);
        // The stored record still holds what it held.
        auto stored = f.stored(todo ? "tasknone" : "dayvault", recno);
        QVERIFY(stored);
        if (todo)
            QCOMPARE(stored->asDate("DoneDate"), kDay);
        else {
            QCOMPARE(stored->asDate("Date"), kDay);
            QCOMPARE(stored->asTime("Time"), QTime(9, 0));
        }
        editor->reject();
    }
};

QTEST_MAIN(TestEditorKeyboard)
#include "tst_editorkeyboard.moc"
