/*
 * Exercises the category and subject picker dialog on each storage engine: jumping by first
 * letter, adding, renaming and deleting entries, refusing duplicates, and coping with entries that
 * another workstation deleted or added. Every test builds an EditorFixture, fills the shared table
 * with addEntries, and then drives the dialog directly or through its grid and buttons.
 * ScriptedInput takes the place of the input boxes, and the fixture's prompter answers the
 * questions. Results are read back through a separate table handle with entries, and from the grid
 * with shown, so the store and the screen are each checked on their own.
 */
#include "EditorFixture.h"

#include "core/datastore/Store.h"
#include "core/filters/FilterSettings.h"
#include "gui/common/InputQuery.h"
#include "gui/editing/CategoryPicker.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <deque>

using namespace dv;
using namespace dv::test;

namespace {

// Answers the input boxes from a queue (Cancel when empty) and records them.
class ScriptedInput {
public:
    // Every input box is logged as "title|prompt|value", using the preset text from before the
    // answer, so a test can check which box opened and what it offered.
    ScriptedInput()
    {
        setInputQueryHandler([this](const QString &title, const QString &prompt, QString &value) {
            asked << title + u'|' + prompt + u'|' + value;
            if (answers.empty())
                return false;
            value = answers.front();
            answers.pop_front();
            return true;
        });
    }
    // Installs an empty handler so the lambda that captured this is no longer the one in place
    // after the object goes away.
    ~ScriptedInput() { setInputQueryHandler({}); }
    std::deque<QString> answers;
    QStringList asked;
};

// Each post is checked with QVERIFY, which on failure returns from this helper only, but the test
// is still marked failed. first() puts the handle back on the first record after the appends.
void addEntries(Table &t, const QString &field, const QStringList &entries)
{
    for (const QString &e : entries) {
        t.append();
        t.setValue(field, e);
        QVERIFY(t.post());
    }
    t.first();
}

// Reads through a fresh handle on the same store, so the list shows what is stored, whatever
// record or edit the shared handle is on.
QStringList entries(Table &t, const QString &field)
{
    QStringList list;
    Table copy(t.store(), t.def().name);
    copy.open();
    for (; !copy.eof(); copy.next())
        list << copy.asString(field);
    return list;
}

// Picks the entry in the grid, as a click does.
void pick(CategoryPicker &dialog, const QString &text)
{
    auto *grid = dialog.findChild<QTableView *>("grid");
    // Looks for an exact display match in column 0, starting at row 0 and taking at most one hit.
    const QModelIndexList found =
        grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    grid->setCurrentIndex(found.front());
}

QStringList shown(CategoryPicker &dialog)
{
    auto *grid = dialog.findChild<QTableView *>("grid");
    QStringList list;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        list << grid->model()->index(r, 0).data().toString();
    return list;
}

bool buttonsEnabled(CategoryPicker &dialog)
{
    bool all = true;
    // All five buttons must be enabled. Tests call this after a refusal to show the dialog was not
    // left disabled.
    for (const char *name : {"btAdd", "btDel", "btEdit", "btOK", "btCancel"})
        all = all && dialog.findChild<QPushButton *>(name)->isEnabled();
    return all;
}

} // namespace

class TestCategory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jumpByFirstLetter_data() { addEngineRows(); }
    void jumpByFirstLetter()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        addEntries(f.dm.tblCat, "Category", {"Admin", "Billing", "Birthday", "Calls", "X"});
        CategoryPicker dialog(f.dm.tblCat, false);
        dialog.show();
        QCOMPARE(dialog.currentText(), QString("Admin"));
        // Pressing B again moves from Billing to Birthday and then back to Billing. X has only one
        // entry, so a second X stays on it.
        const QList<QPair<QChar, QString>> steps{{'B', "Billing"}, {'B', "Birthday"}, {'B', "Billing"},
                                                 {'C', "Calls"},   {'X', "X"},        {'X', "X"}};
        for (const auto &[typed, expected] : steps) {
            QTest::keyClick(dialog.findChild<QTableView *>("grid"), typed.toLatin1());
            QCOMPARE(dialog.currentText(), expected);
        }
    }

    void addEditDelete_data() { addEngineRows(); }
    void addEditDelete()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        ScriptedInput input;
        // The task is given category "Calls" so the test can later show that renaming the entry
        // does not touch the stored task.
        const QString recno = f.addTask({{"Category", "Calls"}});
        addEntries(f.dm.tblCat, "Category", {"Admin", "Calls"});
        CategoryPicker dialog(f.dm.tblCat, false);
        dialog.show();

        input.answers = {"Meetings"};
        dialog.addEntry();
        // The Add box has no preset text, which is why the logged line ends with "|".
        QCOMPARE(input.asked.takeFirst(), QString("Add a new entry|Entry:|"));
        QCOMPARE(entries(f.dm.tblCat, "Category"), (QStringList{"Admin", "Calls", "Meetings"}));
        // The new entry is stamped with "AB", the user the fixture logs in.
        QCOMPARE(f.dm.tblCat.asString("AddWho"), QString("AB"));

        // An empty answer changes nothing.
        input.answers = {""};
        dialog.addEntry();
        // Still three entries, so the empty answer added nothing.
        QCOMPARE(f.count("taskctgy"), 3);

        pick(dialog, "Calls");
        input.answers = {"Phone calls"};
        dialog.editEntry();
        // takeLast, because the empty-answer add also logged a box. The Edit box comes preset with
        // the picked entry, "Calls".
        QCOMPARE(input.asked.takeLast(), QString("Edit an existing entry|Entry:|Calls"));
        QCOMPARE(entries(f.dm.tblCat, "Category"), (QStringList{"Admin", "Meetings", "Phone calls"}));
        QCOMPARE(f.stored("dayvault", recno)->asString("Category"), QString("Calls"));

        // The first delete is answered No and changes nothing. The second is answered Yes. Both
        // ask the same question.
        f.prompter.answer(false);
        dialog.deleteEntry();
        QCOMPARE(f.count("taskctgy"), 3);
        f.prompter.answer(true);
        dialog.deleteEntry();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question), (QStringList{"Really delete?", "Really delete?"}));
        QCOMPARE(f.count("taskctgy"), 2);
        QVERIFY(buttonsEnabled(dialog));
    }

    void keysAndFilterRefresh_data() { addEngineRows(); }
    void keysAndFilterRefresh()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        ScriptedInput input;
        int refreshed = 0;
        // Counts notifications. Each successful add, edit or delete below raises it by exactly
        // one.
        CategoryPicker::setCategoriesChangedHandler([&] { ++refreshed; });
        FilterSettings filter; // nothing filtered
        FilterSettings::setInstance(&filter);
        addEntries(f.dm.tblCat, "Category", {"Admin"});
        CategoryPicker dialog(f.dm.tblCat, false);
        dialog.show();
        auto *grid = dialog.findChild<QTableView *>("grid");
        input.answers = {"Calls"};
        // The grid is sent key releases only: Insert adds, Shift+Return edits and Delete deletes.
        QTest::keyRelease(grid, Qt::Key_Insert);
        QCOMPARE(entries(f.dm.tblCat, "Category"), (QStringList{"Admin", "Calls"}));
        QCOMPARE(refreshed, 1);
        input.answers = {"Billing"};
        QTest::keyRelease(grid, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(input.asked.last().startsWith("Edit an existing entry|Entry:|"));
        QCOMPARE(refreshed, 2);
        f.prompter.answer(true);
        QTest::keyRelease(grid, Qt::Key_Delete);
        QCOMPARE(f.count("taskctgy"), 1);
        QCOMPARE(refreshed, 3);
        // With a filter on too: the filter keeps its choice by the texts.
        filter.categoryFilter = true;
        input.answers = {"Dues"};
        dialog.addEntry();
        QCOMPARE(refreshed, 4);
        // Both the handler and the instance are static and point at locals of this test, so they
        // are reset before it returns.
        FilterSettings::setInstance(nullptr);
        CategoryPicker::setCategoriesChangedHandler({});
    }

    // Another workstation deletes an entry this list still shows; the user
    // picks it: Edit and Delete say so, reread the list and change nothing
    // else (never the entry the handle was on before).
    void staleEntryIsNotReplaced_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("subject");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        // Gives four rows per engine: two tables, each with the Edit and the Delete button.
        for (const QString &e : engines()) {
            for (const char *action : {"btEdit", "btDel"}) {
                QTest::newRow(qPrintable(e + " category " + action))
                    << e << false << action << "This category was deleted at another workstation.";
                QTest::newRow(qPrintable(e + " subject " + action))
                    << e << true << action << "This subject was deleted at another workstation.";
            }
        }
    }
    void staleEntryIsNotReplaced()
    {
        QFETCH(QString, engine);
        QFETCH(bool, subject);
        QFETCH(QString, action);
        QFETCH(QString, message);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        ScriptedInput input;
        Table &table = subject ? f.dm.tblSubject : f.dm.tblCat;
        const QString field = subject ? "Subject" : "Category";
        addEntries(table, field, {"Admin", "Calls"});
        CategoryPicker dialog(table, subject);
        dialog.show();
        QCOMPARE(dialog.currentText(), QString("Admin"));

        // A second connection to the same store stands for another workstation.
        auto other = f.ts.openAnother();
        Table theirs(*other, table.def().name);
        theirs.open();
        QVERIFY(theirs.findKey({"Calls"}));
        theirs.remove();

        pick(dialog, "Calls");
        input.answers = {"Renamed"};
        // Answers are queued so that any box or question that wrongly opened would be taken, and
        // the checks below would see it logged.
        f.prompter.answer(true);
        dialog.findChild<QPushButton *>(action)->click();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Error), QStringList{message});
        QVERIFY2(input.asked.isEmpty(), "no input box for an entry that is gone");
        QVERIFY2(f.prompter.texts(Prompter::Kind::Question).isEmpty(), "no question for an entry that is gone");
        QCOMPARE(entries(table, field), QStringList{"Admin"});
        QCOMPARE(shown(dialog), QStringList{"Admin"});
        // The handle is back in Browse, with no half-done edit or delete left open.
        QCOMPARE(table.state(), Table::State::Browse);
        QVERIFY(buttonsEnabled(dialog));
    }

    // The list follows what other workstations change and keeps the entry
    // the user picked.
    void followsOtherDesks_data() { addEngineRows(); }
    void followsOtherDesks()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        addEntries(f.dm.tblCat, "Category", {"Admin", "Calls", "Dues"});
        // The watcher is what brings the other connection's changes into this dialog, hence the
        // polled comparison with a 15-second limit below.
        f.ts.store().watcher()->start();
        CategoryPicker dialog(f.dm.tblCat, false);
        dialog.show();
        pick(dialog, "Calls");

        auto other = f.ts.openAnother();
        Table theirs(*other, "taskctgy");
        theirs.open();
        QVERIFY(theirs.findKey({"Admin"}));
        theirs.remove();
        theirs.append();
        theirs.setValue("Category", "Billing");
        QVERIFY(theirs.post());

        // Admin was removed and Billing added, and the grid lists them in sorted order.
        QTRY_COMPARE_WITH_TIMEOUT(shown(dialog), (QStringList{"Billing", "Calls", "Dues"}), 15000);
        QCOMPARE(dialog.pickedText(), QString("Calls"));
        QCOMPARE(dialog.currentText(), QString("Calls"));
        QVERIFY(f.prompter.texts().isEmpty());
    }

    // Entries with markup characters show as typed and are chosen as typed.
    void hostileEntriesShowAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << "<b>Team & Day";
        QTest::newRow("italic") << "<i>x</i>";
        QTest::newRow("line break") << "a<br>b";
        QTest::newRow("entity") << "&amp;";
    }
    void hostileEntriesShowAsTyped()
    {
        QFETCH(QString, name);
        // Runs on sqlite only. The markup cases do not depend on the engine.
        EditorFixture f(QStringLiteral("sqlite"));
        addEntries(f.dm.tblCat, "Category", {"Admin", name});
        CategoryPicker dialog(f.dm.tblCat, false);
        dialog.show();
        QVERIFY(shown(dialog).contains(name));
        pick(dialog, name);
        // Answering No keeps the entry. The question is plain text with no entry name in it, and
        // accepting still returns the name exactly as typed.
        f.prompter.answer(false);
        dialog.deleteEntry();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Question), QStringList{"Really delete?"});
        dialog.accept();
        QCOMPARE(dialog.chosen(), name);
    }

    void deleteOnEmptyListAsksNothing_data() { addEngineRows(); }
    void deleteOnEmptyListAsksNothing()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        ScriptedInput input;
        // The table is empty, so Delete and Edit have nothing to act on and must open neither a
        // question nor an input box.
        CategoryPicker dialog(f.dm.tblCat, false);
        dialog.show();
        dialog.deleteEntry();
        dialog.editEntry();
        QVERIFY(f.prompter.texts().isEmpty());
        QVERIFY(input.asked.isEmpty());
    }

    void duplicates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("subject");
        QTest::addColumn<QString>("message");
        for (const QString &e : engines()) {
            QTest::newRow(qPrintable(e + " category"))
                << e << false << "Unable to save: There is a duplicate category.";
            QTest::newRow(qPrintable(e + " subject")) << e << true << "Unable to save: There is a duplicate subject.";
        }
    }
    void duplicates()
    {
        QFETCH(QString, engine);
        QFETCH(bool, subject);
        QFETCH(QString, message);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        ScriptedInput input;
        Table &table = subject ? f.dm.tblSubject : f.dm.tblCat;
        const QString field = subject ? "Subject" : "Category";
        addEntries(table, field, {"Admin", "Calls"});
        CategoryPicker dialog(table, subject);
        dialog.show();
        // "Calls" already exists. The add is refused with a warning and the table is left in
        // Browse with both entries, not in a pending insert.
        input.answers = {"Calls"};
        dialog.addEntry();
        QCOMPARE(f.prompter.texts(Prompter::Kind::Warning), QStringList{message});
        QCOMPARE(entries(table, field), (QStringList{"Admin", "Calls"}));
        QCOMPARE(table.state(), Table::State::Browse);
        QVERIFY(buttonsEnabled(dialog));
        // Renaming onto an existing entry is refused the same way.
        pick(dialog, "Admin");
        input.answers = {"Calls"};
        dialog.editEntry();
        // The rename onto "Calls" gives a second warning of the same kind.
        QCOMPARE(f.prompter.texts(Prompter::Kind::Warning).size(), 2);
        QCOMPARE(entries(table, field), (QStringList{"Admin", "Calls"}));
    }

    void chooserModes_data() { addEngineRows(); }
    void chooserModes()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        EditorFixture f(engine);
        addEntries(f.dm.tblSubject, "Subject", {"Lunch", "Staff meeting"});
        // true opens the dialog on the subject table, which changes the column header and the
        // descriptor checked below.
        CategoryPicker dialog(f.dm.tblSubject, true);
        dialog.setTitle("Edit Subject Popup");
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Edit Subject Popup"));
        // The descriptor is compared as one tab-separated string.
        QCOMPARE(dialog.columnDescriptor(), QString("Subject\t100\tSubject\tF"));
        auto *grid = dialog.findChild<QTableView *>("grid");
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("Subject"));
        QAction *print = grid->findChild<QAction *>("mnuPrint");
        QVERIFY(print && print->isEnabled());
        // Row 1 is "Staff meeting" because the two subjects sort in that order.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QCOMPARE(dialog.currentText(), QString("Staff meeting"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen(), QString("Staff meeting"));
    }
};

QTEST_MAIN(TestCategory)
#include "tst_category.moc"
