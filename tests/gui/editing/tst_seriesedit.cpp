// Editing one task of a repeating series in the task editor: the notes and
// every other field carry over to the series on Yes, and a member in use at
// another workstation keeps its values while the user is told its date.
#include "EditorFixture.h"

#include "core/editing/TaskTexts.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/editing/TaskEditor.h"
#include "support/TestRows.h"

using namespace dv;
using namespace dv::test;

namespace {

struct Series {
    QString master, second, third;
};

// Three weekly "Team meeting" tasks from 1 April 2026, one series.
Series addSeries(EditorFixture &f)
{
    Series s;
    s.master = addTaskWithRules(f.dm, QDate(2026, 4, 1), QTime(9, 0), "Team meeting");
    f.editTask(s.master);
    f.dm.tblEvents.setValue("MasterRecno", s.master);
    f.dm.tblEvents.post();
    s.second = addTaskWithRules(f.dm, QDate(2026, 4, 8), QTime(9, 0), "Team meeting", s.master);
    s.third = addTaskWithRules(f.dm, QDate(2026, 4, 15), QTime(9, 0), "Team meeting", s.master);
    return s;
}

// The second task's notes typed in the editor, saved with OK, the series
// question answered.
void editNotesOfSecond(EditorFixture &f, const Series &s, bool applyToAll)
{
    f.editTask(s.second);
    TaskEditor d(f.dm);
    d.show();
    QTest::keyClicks(d.edNotes, "Agenda: budget");
    f.prompter.answer(applyToAll);
    d.accept();
    QVERIFY(!d.isVisible());
}

} // namespace

class TestSeriesEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notesCarryOverOnYes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("applyToAll");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " yes")) << e << true;
            QTest::newRow(qPrintable(e + " no")) << e << false;
        }
    }
    void notesCarryOverOnYes()
    {
        QFETCH(QString, engine);
        QFETCH(bool, applyToAll);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        const Series s = addSeries(f);
        editNotesOfSecond(f, s, applyToAll);
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question),
                 QStringList{"Apply changes to this task to ALL of the similar repeating tasks?"});
        QVERIFY(f.prompter.texts(Prompter::Kind::Error).isEmpty());
        const QList<QPair<QString, QDate>> members = {
            {s.master, QDate(2026, 4, 1)}, {s.second, QDate(2026, 4, 8)}, {s.third, QDate(2026, 4, 15)}};
        for (const auto &[recno, date] : members) {
            auto t = f.stored("dayvault", recno);
            QVERIFY(t);
            QCOMPARE(t->asDate("Date"), date);
            const bool changed = applyToAll || recno == s.second;
            QCOMPARE(TaskTexts::plainNotes(t->asString("Description")),
                     changed ? QString("Agenda: budget") : QString());
        }
    }

    void memberInUseElsewhereIsReported_data() { addEngineRows(); }
    void memberInUseElsewhereIsReported()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        f.ts.store().setIdentity("AB", "WORKSTATION1");
        const Series s = addSeries(f);
        // Another workstation is editing the third meeting.
        auto other = f.ts.openAnother();
        other->setIdentity("CD", "WORKSTATION2");
        Table theirs(*other, "dayvault");
        theirs.open();
        QVERIFY(theirs.findKey({s.third}));
        theirs.edit();

        editNotesOfSecond(f, s, true);
        const QStringList errors = f.prompter.texts(Prompter::Kind::Error);
        QCOMPARE(errors.size(), 1);
        const QStringList lines = errors.first().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("The tasks of the series on these dates were not updated: "),
                 qPrintable(lines[0]));
        QVERIFY2(lines[0].contains("15") && lines[0].contains("2026"), qPrintable(lines[0]));
        QVERIFY2(!lines[0].contains("01") && !lines[0].contains("08"), qPrintable(lines[0]));
        QCOMPARE(lines[1], QString("Record locked by CD on WORKSTATION2."));
        // The first and second meetings carry the notes, the third kept its own.
        QCOMPARE(TaskTexts::plainNotes(f.stored("dayvault", s.master)->asString("Description")), "Agenda: budget");
        QCOMPARE(TaskTexts::plainNotes(f.stored("dayvault", s.second)->asString("Description")), "Agenda: budget");
        QCOMPARE(TaskTexts::plainNotes(f.stored("dayvault", s.third)->asString("Description")), QString());
        theirs.cancel();
    }
};

QTEST_MAIN(TestSeriesEdit)
#include "tst_seriesedit.moc"
