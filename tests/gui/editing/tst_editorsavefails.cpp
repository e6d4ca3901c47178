// A save the store refuses (here another workstation took the new record's
// key first): the engine's message shows, the editor stays open with
// everything typed, and nothing is stored until the user saves again or
// cancels.
#include "EditorFixture.h"

#include "gui/editing/TaskEditor.h"
#include "gui/editing/TodoEditor.h"

#include <QLineEdit>

using namespace dv;
using namespace dv::test;

class TestEditorSaveFails : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyTakenElsewhere_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("todo");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " task")) << e << false;
            QTest::newRow(qPrintable(e + " to-do")) << e << true;
        }
    }
    void keyTakenElsewhere()
    {
        QFETCH(QString, engine);
        QFETCH(bool, todo);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const QString table = todo ? QStringLiteral("tasknone") : QStringLiteral("dayvault");
        Table &record = todo ? f.dm.tblTodo : f.dm.tblEvents;
        record.append();
        if (!todo)
            record.setValue("Date", QDate(2026, 3, 20));
        const QString recno = record.asString("Recno");
        std::unique_ptr<RecordEditorBase> editor;
        if (todo)
            editor = std::make_unique<TodoEditor>(f.dm);
        else
            editor = std::make_unique<TaskEditor>(f.dm);
        editor->show();
        auto *subject = editor->findChild<QLineEdit *>("edSubject");
        QTest::keyClicks(subject, "Quarterly figures");
        QTest::keyClick(subject, Qt::Key_Tab);

        // Another workstation saves a record under the same key first.
        auto other = f.ts.openAnother();
        Table theirs(*other, table);
        theirs.open();
        theirs.append();
        theirs.setValue("Recno", recno);
        theirs.setValue("Subject", "Theirs");
        if (!todo)
            theirs.setValue("Date", QDate(2026, 3, 21));
        QVERIFY(theirs.post());

        editor->accept();
        const QStringList errors = f.prompter.texts(Prompter::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(!errors[0].isEmpty(), "the engine's message");
        QVERIFY(editor->isVisible());
        QCOMPARE(subject->text(), QString("Quarterly figures"));
        QCOMPARE(record.state(), Table::State::Insert);
        QCOMPARE(record.asString("Subject"), QString("Quarterly figures"));
        QCOMPARE(f.stored(table, recno)->asString("Subject"), QString("Theirs"));
        QCOMPARE(f.count(table), 1);

        // Cancel leaves the store as the other workstation left it.
        editor->reject();
        QCOMPARE(f.count(table), 1);
    }
};

QTEST_MAIN(TestEditorSaveFails)
#include "tst_editorsavefails.moc"
