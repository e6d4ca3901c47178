// The holiday list, the Edit Holiday dialog, the wizard, the Show Holidays
// dialog and the import, on real stores.

#include "core/common/DateFormats.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"
#include "core/holidays/IcsHolidays.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/FilePick.h"
#include "gui/common/MonthCalendar.h"
#include "gui/common/ShowHolidaysDialog.h"
#include "gui/common/TableFollower.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/DatePickerDialog.h"
#include "gui/holidays/HolidayEditor.h"
#include "gui/holidays/HolidayFields.h"
#include "gui/holidays/HolidayImportDialog.h"
#include "gui/holidays/HolidayList.h"
#include "gui/holidays/HolidayWizard.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "support/FixedWorld.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"
#include "support/TempSettings.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <deque>

using namespace dv;

namespace {

const QDate kToday(2026, 3, 11);

using test::ModalScript;

// A store, its data module and the settings and world of one test.
struct Office {
    // Members are built in declaration order, not initializer order: settings, world, prompter,
    // then the store. That way the DataModule made here in the body opens its tables on a store
    // that already exists, and destruction runs backwards, dropping the module before the store.
    // The world pins the clock at 10:00 on kToday and carries "ABC", which later shows up as
    // AddWho on the rows the screens add.
    explicit Office(const QString &engine) : world(QDateTime(kToday, QTime(10, 0)), QStringLiteral("ABC")), ts(engine)
    {
        data = std::make_unique<DataModule>(ts.store());
        // Every table is opened before any screen is built, since the list, editor and wizard
        // below all take their tables from this module.
        data->openAll();
    }
    // Writes a fixed-date row straight into taskhol, past the screens. An empty who makes the
    // holiday global, for "Everybody"; any other value gives a user-only holiday with Global
    // false. Imonth and MonthDay come from the start date, so a holiday starting 6 July gets
    // Imonth 7, the month half of the keys the tests find rows by. AddDate is never set here, and
    // AddWho is always "XY".
    void addHoliday(const QString &recno, const QString &name, const QDate &start, const QDate &end,
                    const QString &who = QString())
    {
        test::insertRow(ts.store(), QStringLiteral("taskhol"),
                        {{"Recno", recno},
                         {"Holiday", name},
                         {"Global", who.isEmpty()},
                         {"Who", who.isEmpty() ? QStringLiteral("Everybody") : who},
                         {"Fixed", true},
                         {"FixStart", start},
                         {"FixEnd", end},
                         {"Imonth", start.month()},
                         {"MonthDay", start.day()},
                         {"AddWho", QStringLiteral("XY")}});
    }
    TempSettings settings;
    test::FixedWorld world;
    // Collects the errors, questions and info messages the screens raise, and supplies the answers
    // queued with answer().
    ScriptedPrompter prompter;
    test::TestStore ts;
    // Held by pointer so it can be made in the constructor body, after ts has its store.
    std::unique_ptr<DataModule> data;
};

// Snapshot of the named fields of the current row, so that two rows can be compared with one
// QCOMPARE; the map orders its keys, so the order of the field list does not matter.
QMap<QString, QVariant> recordOf(const Table &t, const QStringList &fields)
{
    QMap<QString, QVariant> m;
    for (const QString &f : fields)
        m[f] = t.value(f);
    return m;
}

// Column 0 text of every model row in display order, duplicates included; the tests treat it as
// the visible list of holiday names.
QStringList names(const HolidayList &list)
{
    QStringList shown;
    for (int r = 0; r < list.model()->rowCount(); ++r)
        shown << list.model()->index(r, 0).data().toString();
    return shown;
}

// Picks the holiday in the grid, as a click does.
void pick(HolidayList &list, const QString &name)
{
    // Takes the first row with that name, so with duplicate names the top one is picked; on a miss
    // QVERIFY2 fails the test and returns from this helper.
    const int row = int(names(list).indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    // Setting the grid's current index is what the list reacts to as a pick, so pickedKey and the
    // buttons then act on this row.
    list.grid()->setCurrentIndex(list.model()->index(row, 0));
}

// Reads column 0 of the grid's current row, whichever column the cursor sits in.
QString pickedName(const HolidayList &list) { return list.grid()->currentIndex().siblingAtColumn(0).data().toString(); }

// Whether a label shows its text as it is, not read as markup.
bool showsAsTyped(const QLabel *label)
{
    // AutoText counts as plain only while Qt's heuristic sees no tags in the text; a name such as
    // "<b>x" in an AutoText label would be read as rich text and fail here.
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// Closes whatever dialog is up, as its Cancel or close box does.
void rejectDialog(QWidget *w)
{
    // Dialogs get reject so that their result and cancel handling run; a window that is not a
    // QDialog is simply closed.
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    else
        w->close();
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data feeds its rows to the slot of
// the same name, which reads them with QFETCH.
class TestHolidayScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Pins the default locale to US English, so day counts, month names and ordinal texts such as
    // "Jan 1st" match the fixed strings below on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The length counts both ends. 1 to 29 March is 29 - 1 + 1 = 29 days and passes, while 1 to 30
    // March gives 30 days and is refused as more than four weeks. An end one day before the start
    // gives 4 - 5 + 1 = 0, not a negative length.
    void editorDates_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("error");
        QTest::newRow("28 days apart") << QDate(2026, 3, 1) << QDate(2026, 3, 29) << "29 days" << QString();
        QTest::newRow("29 days apart") << QDate(2026, 3, 1) << QDate(2026, 3, 30) << "30 days"
                                       << "The date range spans more than 4 weeks.  Create a new holiday.";
        QTest::newRow("one day") << QDate(2026, 3, 5) << QDate(2026, 3, 5) << "1 days" << QString();
        QTest::newRow("end before start") << QDate(2026, 3, 5) << QDate(2026, 3, 4) << "0 days"
                                          << "The ending date is before the starting date";
    }
    void editorDates()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, length);
        QFETCH(QString, error);
        Office o(QStringLiteral("sqlite"));
        o.addHoliday("H1", "Vacation", QDate(2026, 3, 2), QDate(2026, 3, 6));
        HolidayList list(*o.data);
        // Edit puts the current row into edit state before the editor binds to it; the editor
        // writes into that row, and the test then posts or cancels it.
        list.table().edit();
        HolidayEditor editor(list.table(), o.data->tblUsers);
        editor.show();
        HolidayFields &f = *editor.fields();
        // A fixed-date holiday opens as one time, on panel 0.
        QVERIFY(f.oneTime->isChecked());
        QCOMPARE(editor.panels()->currentIndex(), 0);
        f.start->setDate(start);
        f.end->setDate(end);
        QCOMPARE(f.length->text(), length);
        // Accept validates first; on a date error it reports through the prompter and leaves the
        // dialog open instead of closing it.
        editor.accept();
        if (error.isEmpty()) {
            QCOMPARE(editor.result(), int(QDialog::Accepted));
            QVERIFY(list.table().post());
            // FixEnd is saved as typed, and MonthDay is refilled from the new start day.
            QCOMPARE(list.table().asDate("FixEnd"), end);
            QCOMPARE(list.table().asInteger("MonthDay"), start.day());
        } else {
            QCOMPARE(o.prompter.texts(Prompter::Kind::Error), QStringList{error});
            QVERIFY(editor.isVisible());
            // Focus goes to the field that needs changing: the start for an end before the start,
            // the end for a span that is too long.
            QCOMPARE(editor.focusWidget(),
                     error.contains("before") ? static_cast<QWidget *>(f.start) : static_cast<QWidget *>(f.end));
            // Cancel drops the unsaved edit of the row.
            list.table().cancel();
        }
    }

    void dayListFollowsMonth()
    {
        Office o(QStringLiteral("sqlite"));
        QWidget host;
        // Parented to host, which deletes it; only the combo boxes are exercised, with no row
        // behind them.
        HolidayFields &f = *new HolidayFields(&host, o.data->tblUsers);
        f.month->setCurrentIndex(0);
        // Index 30 is the 31st because the day list starts at 1.
        f.day->setCurrentIndex(30); // 31 January
        f.month->setCurrentIndex(1);
        // February offers 29 days whatever the year, so the picked 31 is pulled back to the last
        // entry, 29.
        QCOMPARE(f.day->count(), 29);
        QCOMPARE(f.day->currentText(), QStringLiteral("29"));
        // April's 30 days still hold the 29 picked before, so the day stays 29 instead of
        // returning to 31.
        f.month->setCurrentIndex(3);
        QCOMPARE(f.day->count(), 30);
        QCOMPARE(f.day->currentText(), QStringLiteral("29"));
    }

    // Saving through the list: the choices written, then the save rules.
    void editorSaves_data() { test::addEngineRows(); }
    void editorSaves()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office o(engine);
        // A non-empty who ("JD;MK;") makes Global false, so the editor opens with only these users
        // checked and the who field enabled.
        o.addHoliday("H1", "Team day", QDate(2026, 3, 2), QDate(2026, 3, 2), QStringLiteral("JD;MK;"));
        HolidayList list(*o.data);
        list.table().edit();
        {
            // The editor lives in its own scope so that it is destroyed before the row is posted.
            HolidayEditor editor(list.table(), o.data->tblUsers);
            HolidayFields &f = *editor.fields();
            QVERIFY(f.onlyUsers->isChecked());
            QVERIFY(f.who->isEnabled());
            // Choosing everyone disables the who field, and the saved row then reads Who
            // "Everybody".
            f.everyone->setChecked(true);
            QVERIFY(!f.who->isEnabled());
            // Annual switches the editor to panel 1, the recurring-day panel.
            f.annual->setChecked(true);
            QCOMPARE(editor.panels()->currentIndex(), 1);
            f.name->setText(QStringLiteral("Memorial Day"));
            // Index 4 is May, month 5, which is why the row is afterwards found by key {5, "H1"}
            // instead of its old March key.
            f.month->setCurrentIndex(4);
            f.floatingDay->setChecked(true);
            f.ordinal->setCurrentIndex(4); // Last
            f.weekday->setCurrentIndex(1); // Monday
            editor.accept();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        }
        QVERIFY(list.table().post());
        Table &t = list.table();
        // The key pairs the month with Recno, so moving the holiday to May moves its key too.
        QVERIFY(t.findKey({5, QStringLiteral("H1")}));
        QCOMPARE(t.asString("Who"), QStringLiteral("Everybody"));
        QVERIFY(t.asBoolean("Floating"));
        QVERIFY(!t.asBoolean("Fixed"));
        // Ordinal index 4 ("Last") is stored as Nth 5, and weekday index 1 (Monday) as DayOfWeek
        // 2, so both stored values run one above their combo indexes.
        QCOMPARE(t.asInteger("Nth"), 5);
        QCOMPARE(t.asInteger("DayOfWeek"), 2);
        QCOMPARE(t.asInteger("MonthDay"), 30);
        // Reload rereads the rows, so the model's computed When text shows the posted change.
        list.reload();
        QCOMPARE(list.model()->index(0, 2).data().toString(), QStringLiteral("Every Last Monday in May perpetually"));
        // Column 1's check box is on now that the holiday is for everyone.
        QCOMPARE(list.model()->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void editorChecks()
    {
        Office o(QStringLiteral("sqlite"));
        o.addHoliday("H1", "Team day", QDate(2026, 3, 2), QDate(2026, 3, 2));
        HolidayList list(*o.data);
        list.table().edit();
        HolidayEditor editor(list.table(), o.data->tblUsers);
        editor.show();
        HolidayFields &f = *editor.fields();
        f.onlyUsers->setChecked(true);
        // Both the who field and the name are left blank.
        f.who->clear();
        f.name->clear();
        // The first accept stops at the missing users and reports only that; the name is not
        // checked yet.
        editor.accept();
        f.who->setText(QStringLiteral("JD;"));
        // With users filled in, the second accept reaches the blank name, so each accept adds
        // exactly one error.
        editor.accept();
        QCOMPARE(o.prompter.texts(Prompter::Kind::Error),
                 QStringList({"You need to specify users", "You need to specify a holiday name"}));
        // Focus ends on the name field, the one the last error is about.
        QCOMPARE(editor.focusWidget(), static_cast<QWidget *>(f.name));
        list.table().cancel();
    }

    void cloneAndDelete_data() { test::addEngineRows(); }
    void cloneAndDelete()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office o(engine);
        o.addHoliday("H1", "Inventory", QDate(2026, 7, 6), QDate(2026, 7, 10), QStringLiteral("JD;"));
        HolidayList list(*o.data);
        // The editor opens on the copy; cancelled, the copy stays, picked.
        ModalScript script({rejectDialog});
        list.cloneHoliday();
        QCOMPARE(script.seen, QStringList{"frmEditHoliday:Edit Holiday"});
        Table &t = list.table();
        // Cancelling the editor does not undo the copy: the table and the model both hold two
        // rows, and the table is back in browse state.
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(list.model()->rowCount(), 2);
        QCOMPARE(t.state(), Table::State::Browse);
        // The pick has moved off the original, keyed {7, "H1"}, onto the new row, which is also
        // the table's current row.
        QVERIFY(list.pickedKey() != QVariantList({7, QStringLiteral("H1")}));
        QCOMPARE(list.pickedKey(), t.currentKey());
        // Every content field, AddWho included, must match between original and copy; only Recno,
        // the other half of the key, differs.
        const QStringList fields = {"Holiday", "Global",    "Who",    "Fixed",    "FixStart", "FixEnd", "Floating",
                                    "Nth",     "DayOfWeek", "Imonth", "MonthDay", "Until",    "QUntil", "AddWho"};
        t.first();
        const auto first = recordOf(t, fields);
        const QString firstKey = t.asString("Recno");
        t.next();
        QCOMPARE(recordOf(t, fields), first);
        QVERIFY(t.asString("Recno") != firstKey);

        // Confirm on: a question, No keeps the record; off: deleted at once.
        Options::current().confirmDelete = true;
        o.prompter.answer(false);
        list.deleteHoliday();
        QCOMPARE(o.prompter.texts(Prompter::Kind::Question), QStringList{"Really delete \"Inventory\"?"});
        QCOMPARE(t.recordCount(), 2);
        o.prompter.clear();
        // With confirmDelete off, no prompt is raised at all and the row goes at once.
        Options::current().confirmDelete = false;
        list.deleteHoliday();
        QVERIFY(o.prompter.texts().isEmpty());
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(list.model()->rowCount(), 1);
        // This deletes the last row; Edit on the empty list then reports "Nothing to edit" instead
        // of opening the editor.
        list.deleteHoliday();
        list.editHoliday();
        QCOMPARE(o.prompter.texts(Prompter::Kind::Error), QStringList{"Nothing to edit"});
    }

    // Clone opens the editor on the copy, picked in the list; what is
    // changed there goes to the copy only.
    void cloneOpensTheCopy()
    {
        Office o(QStringLiteral("sqlite"));
        o.addHoliday("H1", "Inventory", QDate(2026, 7, 6), QDate(2026, 7, 10));
        o.addHoliday("H2", "New Year's Day", QDate(2026, 1, 1), QDate(2026, 1, 1));
        HolidayList list(*o.data);
        list.show();
        pick(list, QStringLiteral("Inventory"));
        QString shownName;
        QDate shownStart;
        // The handler records what the editor first showed, then renames the copy and moves its
        // start a week on. The end follows and keeps the five-day span: 13 to 17 July.
        ModalScript script({[&](QWidget *w) {
            auto *editor = qobject_cast<HolidayEditor *>(w);
            QVERIFY(editor);
            HolidayFields &f = *editor->fields();
            shownName = f.name->text();
            shownStart = f.start->date();
            f.name->setText(QStringLiteral("Inventory, second week"));
            f.start->setDate(QDate(2026, 7, 13));
            editor->accept();
        }});
        list.cloneHoliday();
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(shownName, QStringLiteral("Inventory"));
        QCOMPARE(shownStart, QDate(2026, 7, 6));
        // After the editor closes, the copy is the row picked, under its changed name.
        QCOMPARE(pickedName(list), QStringLiteral("Inventory, second week"));
        QCOMPARE(names(list).size(), 3);
        // A fresh Table on the store reads the saved rows rather than the list's own.
        Table t(o.ts.store(), QStringLiteral("taskhol"));
        t.open();
        // The original keeps its July key, its name and its dates, so the edits went to the copy
        // only.
        QVERIFY(t.findKey({7, QStringLiteral("H1")}));
        QCOMPARE(t.asString("Holiday"), QStringLiteral("Inventory"));
        QCOMPARE(t.asDate("FixStart"), QDate(2026, 7, 6));
        QCOMPARE(t.asDate("FixEnd"), QDate(2026, 7, 10));
        // gotoKey with the list's picked key lands on the copy, which carries the new name and
        // both moved dates.
        QVERIFY(t.gotoKey(list.pickedKey()));
        QCOMPARE(t.asString("Holiday"), QStringLiteral("Inventory, second week"));
        QCOMPARE(t.asDate("FixStart"), QDate(2026, 7, 13));
        QCOMPARE(t.asDate("FixEnd"), QDate(2026, 7, 17));
    }

    // The Holiday column takes the room the grid has; the When column keeps
    // its 33 characters, its longer texts whole in the tooltip.
    void listColumns()
    {
        Office o(QStringLiteral("sqlite"));
        o.addHoliday("H1", "Inventory", QDate(2026, 7, 6), QDate(2026, 7, 10));
        HolidayList list(*o.data);
        // Wide enough that the Holiday column has room beyond its minimum.
        list.resize(900, 400);
        list.show();
        // Column widths are settled only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTableView *grid = list.grid();
        // Widths are measured in the advance of a '0' digit: When is 33 of them plus 8 pixels, and
        // Holiday must exceed 21 of them plus 8.
        const int charWidth = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // True when the four columns exactly fill the viewport, leaving neither a gap nor a
        // scroll.
        const auto columnsFill = [&] {
            int sum = 0;
            for (int c = 0; c < list.model()->columnCount(); ++c)
                sum += grid->columnWidth(c);
            return sum == grid->viewport()->width();
        };
        QCOMPARE(list.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("When"));
        QCOMPARE(grid->columnWidth(2), 33 * charWidth + 8);
        QVERIFY(grid->columnWidth(0) > 21 * charWidth + 8);
        QVERIFY(columnsFill());
        const int before = grid->columnWidth(0);
        list.resize(1200, 400);
        // The refit may come after a turn of the event loop, so it is polled.
        QTRY_VERIFY(columnsFill());
        // All the new room goes to Holiday. Its width becomes the viewport minus the other three
        // columns, which keep their widths, so When stays at 33 characters plus 8.
        QCOMPARE(grid->columnWidth(0), before + grid->viewport()->width() -
                                           (before + 33 * charWidth + 8 + grid->columnWidth(1) + grid->columnWidth(3)));
        QVERIFY(grid->columnWidth(0) > before);
        // Dragging the When column wider takes the room from Holiday.
        const int wider = grid->columnWidth(0);
        // Dragging When 50 pixels wider makes Holiday give up the same 50, so the columns still
        // fill the viewport.
        grid->horizontalHeader()->resizeSection(2, grid->columnWidth(2) + 50);
        QVERIFY(columnsFill());
        QCOMPARE(grid->columnWidth(2), 33 * charWidth + 8 + 50);
        QCOMPARE(grid->columnWidth(0), wider - 50);

        const QModelIndex when = list.model()->index(0, 2);
        // A When text longer than 33 characters must have its full text as the tooltip.
        QVERIFY(when.data().toString().size() <= 33 || when.data(Qt::ToolTipRole) == when.data());
    }

    // Another workstation deletes a holiday that this list still shows; the
    // user picks it and acts on it: the list says so, rereads, and opens or
    // changes nothing (never the holiday the handle was on before).
    void staleHolidayIsNotReplaced_data()
    {
        // One row per engine and button, so Edit, Delete and Clone are each tried on each store
        // engine.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("button");
        for (const QString &e : test::engines()) {
            for (const char *b : {"btEdit", "btDel", "btClone"})
                QTest::newRow(qPrintable(e + " " + b)) << e << QString::fromLatin1(b);
        }
    }
    void staleHolidayIsNotReplaced()
    {
        QFETCH(QString, engine);
        QFETCH(QString, button);
        DV_REQUIRE_ENGINE(engine);
        Office o(engine);
        o.addHoliday("H1", "New Year's Day", QDate(2026, 1, 1), QDate(2026, 1, 1));
        o.addHoliday("H2", "Inventory", QDate(2026, 7, 6), QDate(2026, 7, 10));
        // Off so that Delete acts without a question, leaving the gone message as the only prompt
        // expected.
        Options::current().confirmDelete = false;
        HolidayList list(*o.data);
        list.show();
        // The list opens with its first row, New Year's Day, picked.
        QCOMPARE(pickedName(list), QStringLiteral("New Year's Day"));

        // A second connection to the same store stands in for another workstation; its delete of
        // H2 has not reached this list yet.
        auto other = o.ts.openAnother();
        Table theirs(*other, QStringLiteral("taskhol"));
        theirs.open();
        QVERIFY(theirs.findKey({7, QStringLiteral("H2")}));
        theirs.remove();

        // Inventory is still among the list's rows, so it can be picked even though it is gone
        // from the store.
        pick(list, QStringLiteral("Inventory"));
        // This would press OK on any dialog that appeared, so an editor opened on the wrong row
        // would save. The test expects no dialog at all.
        ModalScript script({[](QWidget *w) { w->findChild<QPushButton *>("btOK")->click(); }});
        list.findChild<QPushButton *>(button)->click();
        // Any dialogs that did open are named in the failure message.
        QVERIFY2(script.seen.isEmpty(), qPrintable(script.seen.join(", ")));
        QCOMPARE(o.prompter.texts(), QStringList{HolidayList::goneText()});
        // The list has reread, so only the surviving holiday is shown, and the table is in browse
        // state.
        QCOMPARE(names(list), QStringList{"New Year's Day"});
        QCOMPARE(list.table().state(), Table::State::Browse);
        // The store holds just New Year's Day, and its AddDate is still null, as addHoliday left
        // it.
        Table t(o.ts.store(), QStringLiteral("taskhol"));
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.asString("Holiday"), QStringLiteral("New Year's Day"));
        QVERIFY(t.isNull("AddDate"));
    }

    // The list follows what other workstations change, keeping the holiday
    // picked; while an editor opened from it is up, the reread waits.
    void listFollowsOtherDesks_data() { test::addEngineRows(); }
    void listFollowsOtherDesks()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office o(engine);
        o.addHoliday("H1", "New Year's Day", QDate(2026, 1, 1), QDate(2026, 1, 1));
        o.addHoliday("H2", "Inventory", QDate(2026, 7, 6), QDate(2026, 7, 10));
        // The list hears of other connections' changes through the store's watcher, started here.
        o.ts.store().watcher()->start();
        HolidayList list(*o.data);
        list.show();
        pick(list, QStringLiteral("Inventory"));

        auto other = o.ts.openAnother();
        Table theirs(*other, QStringLiteral("taskhol"));
        theirs.open();
        // The other desk removes New Year's Day, keyed {1, "H1"}, and adds a March holiday H3.
        QVERIFY(theirs.findKey({1, QStringLiteral("H1")}));
        theirs.remove();
        test::insertRow(*other, QStringLiteral("taskhol"),
                        {{"Recno", "H3"},
                         {"Holiday", "Bridge day"},
                         {"Global", true},
                         {"Fixed", true},
                         {"FixStart", QDate(2026, 3, 20)},
                         {"FixEnd", QDate(2026, 3, 20)},
                         {"Imonth", 3},
                         {"MonthDay", 20}});
        // The list must reread within 15 seconds; the expected order puts March's Bridge day
        // before July's Inventory.
        QTRY_COMPARE_WITH_TIMEOUT(names(list), (QStringList{"Bridge day", "Inventory"}), 15000);
        // The pick stays on Inventory across the reread, both in the grid and as the table's
        // current row.
        QCOMPARE(pickedName(list), QStringLiteral("Inventory"));
        QCOMPARE(list.table().asString("Holiday"), QStringLiteral("Inventory"));

        bool waited = false;
        ModalScript script({[&](QWidget *w) {
            // The guard cancels the editor on every way out of the handler, including a failed
            // QTRY or QCOMPARE returning early, so the modal loop is never left blocked.
            const auto close = qScopeGuard([w] { w->findChild<QPushButton *>("btCancel")->click(); });
            test::insertRow(*other, QStringLiteral("taskhol"),
                            {{"Recno", "H4"},
                             {"Holiday", "Harvest"},
                             {"Global", true},
                             {"Fixed", true},
                             {"FixStart", QDate(2026, 9, 4)},
                             {"FixEnd", QDate(2026, 9, 4)},
                             {"Imonth", 9},
                             {"MonthDay", 4}});
            // While the editor is up, the follower marks the change as pending instead of
            // rereading, so the names stay as they were.
            QTRY_VERIFY_WITH_TIMEOUT(list.follower()->pending(), 15000);
            QCOMPARE(names(list), (QStringList{"Bridge day", "Inventory"}));
            waited = true;
        }});
        list.findChild<QPushButton *>("btEdit")->click();
        QCOMPARE(script.seen, QStringList{"frmEditHoliday:Edit Holiday"});
        QVERIFY(waited);
        // Once the editor closes, the pending reread runs and adds September's Harvest last.
        // Pending clears, the pick stays on Inventory and no prompt is raised.
        QTRY_COMPARE_WITH_TIMEOUT(names(list), (QStringList{"Bridge day", "Inventory", "Harvest"}), 15000);
        QTRY_VERIFY(!list.follower()->pending());
        QCOMPARE(pickedName(list), QStringLiteral("Inventory"));
        QVERIFY(o.prompter.texts().isEmpty());
    }

    // A save the store refuses (the changed month gives a key another
    // holiday has) keeps Edit Holiday open with everything typed; a save
    // that works then closes it.
    void editorKeepsTypingWhenSaveFails_data() { test::addEngineRows(); }
    void editorKeepsTypingWhenSaveFails()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office o(engine);
        // Both rows share Recno H1 but lie in different months, so their keys {3, "H1"} and {7,
        // "H1"} differ.
        o.addHoliday("H1", "Team day", QDate(2026, 3, 2), QDate(2026, 3, 2));
        o.addHoliday("H1", "Fair", QDate(2026, 7, 6), QDate(2026, 7, 6));
        HolidayList list(*o.data);
        list.show();
        pick(list, QStringLiteral("Team day"));
        bool checked = false;
        ModalScript script({[&](QWidget *w) {
            auto *editor = qobject_cast<HolidayEditor *>(w);
            QVERIFY(editor);
            // Rejects the editor on any exit while it is still visible, so a failed check
            // returning early cannot leave the modal dialog hanging.
            const auto close = qScopeGuard([editor] {
                if (editor->isVisible())
                    editor->reject();
            });
            HolidayFields &f = *editor->fields();
            f.name->setText(QStringLiteral("Team outing"));
            // A start in July gives the row the key {7, "H1"}, which Fair already holds, so the
            // store refuses the save.
            f.start->setDate(QDate(2026, 7, 6));
            f.end->setDate(QDate(2026, 7, 7));
            editor->findChild<QPushButton *>("btOK")->click();
            // One error is raised, the editor stays open, and every typed value is kept.
            QCOMPARE(o.prompter.texts(Prompter::Kind::Error).size(), 1);
            QVERIFY(editor->isVisible());
            QCOMPARE(f.name->text(), QStringLiteral("Team outing"));
            QCOMPARE(f.start->date(), QDate(2026, 7, 6));
            QCOMPARE(f.end->date(), QDate(2026, 7, 7));
            // Back in March the key is {3, "H1"} again, so this save goes through and the editor
            // closes.
            f.start->setDate(QDate(2026, 3, 9));
            f.end->setDate(QDate(2026, 3, 10));
            editor->findChild<QPushButton *>("btOK")->click();
            QVERIFY(!editor->isVisible());
            checked = true;
        }});
        list.findChild<QPushButton *>("btEdit")->click();
        QVERIFY(checked);
        // Read from the store: Team day has become Team outing with its new end, and Fair is
        // unchanged.
        Table t(o.ts.store(), QStringLiteral("taskhol"));
        t.open();
        QVERIFY(t.findKey({3, QStringLiteral("H1")}));
        QCOMPARE(t.asString("Holiday"), QStringLiteral("Team outing"));
        QCOMPARE(t.asDate("FixEnd"), QDate(2026, 3, 10));
        QVERIFY(t.findKey({7, QStringLiteral("H1")}));
        QCOMPARE(t.asString("Holiday"), QStringLiteral("Fair"));
        // The list shows the saved name, keeps it picked and is back in browse state.
        QCOMPARE(names(list), (QStringList{"Team outing", "Fair"}));
        QCOMPARE(pickedName(list), QStringLiteral("Team outing"));
        QCOMPARE(list.table().state(), Table::State::Browse);
    }

    // Enter, Delete and the Alt-letters of the holiday list do the list's
    // things and never a command of the main window behind it.
    void listKeysStayInTheList()
    {
        OfficeFixture office(kToday);
        ScriptedPrompter prompter;
        office.addHoliday(QStringLiteral("Spring day"), kToday);
        office.show();
        QStringList mainCommands;
        // Every action, shortcut and menu of the main window records into mainCommands when it
        // fires, so any key that reaches past the list shows up there.
        for (QAction *a : office.window().findChildren<QAction *>())
            connect(a, &QAction::triggered, this, [&mainCommands, a] { mainCommands << a->objectName(); });
        for (QShortcut *s : office.window().findChildren<QShortcut *>())
            connect(s, &QShortcut::activated, this, [&mainCommands, s] { mainCommands << s->key().toString(); });
        for (QMenu *m : office.window().findChildren<QMenu *>())
            connect(m, &QMenu::aboutToShow, this, [&mainCommands, m] { mainCommands << m->objectName(); });

        // Parented to the main window, as when the list is opened from it.
        HolidayList list(office.data(), &office.window());
        list.show();
        QApplication::setActiveWindow(&list);
        QVERIFY(QTest::qWaitForWindowActive(&list));
        list.grid()->setFocus();
        Options::current().confirmDelete = true;

        // Delete and Alt+D ask about the picked holiday (answered No).
        // (A button's Alt-letter clicks it a moment after the key.)
        prompter.answer(false);
        // Delete on the grid asks at once, and the queued No keeps the holiday.
        QTest::keyClick(list.grid(), Qt::Key_Delete);
        QCOMPARE(prompter.texts(Prompter::Kind::Question), QStringList{"Really delete \"Spring day\"?"});
        prompter.answer(false);
        QTest::keyClick(list.grid(), Qt::Key_D, Qt::AltModifier);
        // The same question is asked a second time, so the prompter now holds two identical
        // entries.
        QTRY_COMPARE(prompter.texts(Prompter::Kind::Question),
                     QStringList({"Really delete \"Spring day\"?", "Really delete \"Spring day\"?"}));

        // Alt+E, Alt+A, Alt+P and Alt+I open the list's dialogs.
        const QList<QPair<Qt::Key, QString>> opened = {
            {Qt::Key_E, "frmEditHoliday:Edit Holiday"},
            {Qt::Key_A, "frmHolWiz:Add a new Holiday Wizard"},
            {Qt::Key_P, "reportPreview:"},
            {Qt::Key_I, "frmImport:Import International Holidays"},
        };
        // Each key must open exactly one window, whose seen entry starts with the expected object
        // name and title. rejectDialog closes it, and the polls wait for the modal to be gone and
        // the list active again before the next key.
        for (const auto &[key, seen] : opened) {
            ModalScript script({rejectDialog});
            QTest::keyClick(list.grid(), key, Qt::AltModifier);
            QTRY_COMPARE(script.seen.size(), 1);
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            // The keyboard back to the list, as the desktop gives it back.
            QApplication::setActiveWindow(&list);
            QVERIFY(QTest::qWaitForWindowActive(&list));
            QVERIFY2(script.seen.front().startsWith(seen), qPrintable(script.seen.front()));
        }
        // Alt+C clones and opens the editor on the copy.
        {
            ModalScript script({rejectDialog});
            QTest::keyClick(list.grid(), Qt::Key_C, Qt::AltModifier);
            // The clone's editor is cancelled, but the copy stays.
            QTRY_COMPARE(script.seen, QStringList{"frmEditHoliday:Edit Holiday"});
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            QApplication::setActiveWindow(&list);
            QVERIFY(QTest::qWaitForWindowActive(&list));
        }
        // So the name now shows twice, with no error raised and no main-window command fired along
        // the way.
        QTRY_COMPARE(names(list), (QStringList{"Spring day", "Spring day"}));
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList());
        QCOMPARE(mainCommands, QStringList());

        // Enter is the list's default button, Close.
        QTest::keyClick(list.grid(), Qt::Key_Return);
        // Enter closes the list with an accepted result, still without any main-window command.
        QVERIFY(!list.isVisible());
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(mainCommands, QStringList());
    }

    // Names as users type them, markup characters and all, show as typed
    // on every holiday screen.
    void hostileNamesShowAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold") << "<b>Team & Day";
        QTest::newRow("italic") << "<i>x</i>";
        QTest::newRow("line break") << "a<br>b";
        QTest::newRow("entity") << "&amp;";
    }
    void hostileNamesShowAsTyped()
    {
        QFETCH(QString, name);
        Office o(QStringLiteral("sqlite"));

        // The wizard's last page.
        {
            // The wizard writes a user-only holiday whose name and user list both carry the markup
            // text.
            HolidayWizard w(o.data->store(), o.data->tblUsers);
            w.show();
            w.nextPage();
            w.fields()->name->setText(name);
            w.nextPage();
            w.fields()->onlyUsers->setChecked(true);
            w.fields()->who->setText(name + QStringLiteral(";"));
            // Kind, Dates and Finish: one time is the default kind, so the dates page is passed
            // with its defaults.
            for (int i = 0; i < 3; ++i)
                w.nextPage();
            QCOMPARE(w.page(), int(HolidayWizard::Finish));
            auto *summary = w.findChild<QLabel *>("lblSummary");
            // The summary label shows exactly summaryText, which quotes the name and the user list
            // as typed, and the label must not read them as markup.
            QCOMPARE(summary->text(), w.summaryText());
            QVERIFY(summary->text().startsWith(QLatin1Char('"') + name + QStringLiteral("\" for user(s) \"") + name));
            QVERIFY(showsAsTyped(summary));
            // Accepting saves the row that the list below then shows.
            w.accept();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }

        // The list, its delete question and the editor.
        HolidayList list(*o.data);
        list.show();
        QCOMPARE(names(list), QStringList{name});
        // Column 3 shows the Who text as stored, trailing semicolon included.
        QCOMPARE(list.model()->index(0, 3).data().toString(), name + QStringLiteral(";"));
        o.prompter.answer(false);
        Options::current().confirmDelete = true;
        list.deleteHoliday();
        QCOMPARE(o.prompter.texts(Prompter::Kind::Question),
                 QStringList{QStringLiteral("Really delete \"") + name + QStringLiteral("\"?")});
        // The editor must load the name and the users exactly as stored.
        ModalScript script({[&](QWidget *w) {
            auto *editor = qobject_cast<HolidayEditor *>(w);
            QCOMPARE(editor->fields()->name->text(), name);
            QCOMPARE(editor->fields()->who->text(), name + QStringLiteral(";"));
            editor->reject();
        }});
        list.editHoliday();
        QCOMPARE(script.seen.size(), 1);
        // Every label of the list must show plain text.
        for (const QLabel *label : list.findChildren<QLabel *>())
            QVERIFY2(showsAsTyped(label), qPrintable(label->objectName()));

        // Show Holidays (for a user named in the Who list).
        Session::current().currentUserId = name;
        {
            // The session user is set to the markup name, which the Who list names, so the day's
            // one holiday is shown.
            ShowHolidaysDialog dialog(o.ts.store(), kToday);
            QCOMPARE(dialog.grid()->rowCount(), 1);
            QCOMPARE(dialog.grid()->item(0, 0)->text(), name);
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                QVERIFY2(showsAsTyped(label), qPrintable(label->objectName()));
        }

        // The preview of a file's holidays and the events it leaves out.
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                         "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20260403\r\nSUMMARY:" +
                         name.toUtf8() +
                         "\r\nEND:VEVENT\r\n"
                         "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20260404T100000Z\r\nSUMMARY:" +
                         name.toUtf8() + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        // The two events share the name. The first has an all-day date and is read as a holiday;
        // the second has a timed start and is only listed among the events left out.
        QBuffer buffer(&ics);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const IcsHolidayFile file = readIcsHolidays(buffer);
        QCOMPARE(file.holidays.size(), 1);
        IcsPreviewDialog preview(QStringLiteral("holidays.ics"), file);
        QCOMPARE(preview.list()->topLevelItem(0)->text(1), name);
        auto *skipped = preview.findChild<QLabel *>("lblSkipped");
        QVERIFY(skipped);
        // The left-out event is named in lblSkipped, which must also show its text as typed.
        QVERIFY2(skipped->text().contains(name), qPrintable(skipped->text()));
        QVERIFY(showsAsTyped(skipped));
    }

    void wizardPages()
    {
        Office o(QStringLiteral("sqlite"));
        HolidayWizard w(o.data->store(), o.data->tblUsers);
        w.show();
        using P = HolidayWizard;
        QCOMPARE(w.page(), int(P::Intro));
        // Previous is disabled on the first page.
        QVERIFY(!w.findChild<QPushButton *>("btPrev")->isEnabled());
        w.nextPage();
        QCOMPARE(w.page(), int(P::Name));
        w.nextPage(); // blank name
        QCOMPARE(w.page(), int(P::Name));
        // The error is raised, and the wizard stays on the name page.
        QCOMPARE(o.prompter.texts(Prompter::Kind::Error), QStringList{"Error: The holiday name is blank"});
        w.fields()->name->setText(QStringLiteral("Christmas"));
        w.nextPage();
        w.fields()->onlyUsers->setChecked(true);
        w.nextPage(); // nobody chosen
        // Only these users with nobody chosen raises an error and keeps the wizard on Who.
        QCOMPARE(w.page(), int(P::Who));
        w.fields()->everyone->setChecked(true);
        w.nextPage();
        QCOMPARE(w.page(), int(P::Kind));
        // Annual: the dates page is skipped both ways.
        w.fields()->annual->setChecked(true);
        w.nextPage();
        QCOMPARE(w.page(), int(P::Day));
        // Annual starts on a fixed day of the month: the day list shows and the ordinal is hidden.
        QVERIFY(w.fields()->day->isVisibleTo(&w));
        QVERIFY(!w.fields()->ordinal->isVisibleTo(&w));
        // Previous from Day goes back past Dates to Kind.
        w.previousPage();
        QCOMPARE(w.page(), int(P::Kind));
        // One time: from the dates straight to the end, and back.
        w.fields()->oneTime->setChecked(true);
        w.nextPage();
        QCOMPARE(w.page(), int(P::Dates));
        // 29 days on gives a 30-day span, over four weeks, so Next stays on Dates and raises the
        // error.
        w.fields()->end->setDate(w.fields()->start->date().addDays(29));
        w.nextPage();
        QCOMPARE(w.page(), int(P::Dates));
        w.fields()->end->setDate(w.fields()->start->date().addDays(2));
        // A three-day span passes, and one time goes straight to Finish, past Day and Until; Next
        // is then disabled.
        w.nextPage();
        QCOMPARE(w.page(), int(P::Finish));
        QVERIFY(!w.findChild<QPushButton *>("btNext")->isEnabled());
        // The summary ends with a space after the end date.
        QCOMPARE(w.summaryText(), QStringLiteral("\"Christmas\" for everyone on a one time basis from ") +
                                      DisplayFormats::dateText(kToday) + QStringLiteral(" thru ") +
                                      DisplayFormats::dateText(kToday.addDays(2)) + QStringLiteral(" "));
        // Previous from Finish returns to Dates, not to a page of the annual path.
        w.previousPage();
        QCOMPARE(w.page(), int(P::Dates));
        // The three errors, in the order they were raised.
        QCOMPARE(
            o.prompter.texts(Prompter::Kind::Error),
            QStringList({"Error: The holiday name is blank", "Error: the holiday name must apply to at least one user",
                         "The date range spans more than 4 weeks.  Create a new holiday."}));
    }

    // On the dates page the end date follows the start date, keeping the
    // length; a start moved past the end never makes a negative length.
    void wizardEndFollowsStart()
    {
        Office o(QStringLiteral("sqlite"));
        HolidayWizard w(o.data->store(), o.data->tblUsers);
        w.show();
        HolidayFields &f = *w.fields();
        f.name->setText(QStringLiteral("Inventory"));
        // Intro, Name, Who and Kind with their defaults lead to Dates, where both dates start at
        // kToday.
        for (int i = 0; i < 4; ++i)
            w.nextPage();
        QCOMPARE(w.page(), int(HolidayWizard::Dates));
        QCOMPARE(f.start->date(), kToday);
        QCOMPARE(f.end->date(), kToday);

        struct Step {
            QDateEdit *edit;
            QDate date;
            QDate end;
            const char *length;
        };
        // Each step sets one field, then checks the end and the length. Setting the end changes
        // the length: 15 to 17 December is 3 days. Moving the start keeps it: 30 December plus 3
        // days runs to 1 January 2027.
        const Step steps[] = {
            {f.start, QDate(2026, 12, 15), QDate(2026, 12, 15), "1 days"},
            {f.end, QDate(2026, 12, 17), QDate(2026, 12, 17), "3 days"},
            {f.start, QDate(2026, 12, 30), QDate(2027, 1, 1), "3 days"},
            {f.start, QDate(2026, 12, 1), QDate(2026, 12, 3), "3 days"},
        };
        for (const Step &step : steps) {
            step.edit->setDate(step.date);
            QCOMPARE(f.end->date(), step.end);
            QCOMPARE(f.length->text(), QString::fromLatin1(step.length));
        }
        // The day typed into the start field, as a user does.
        f.start->setFocus();
        f.start->setSelectedSection(QDateTimeEdit::DaySection);
        // Up on the day section moves the start from 1 to 2 December, and the end follows from 3
        // to 4.
        QTest::keyClick(f.start, Qt::Key_Up);
        QCOMPARE(f.start->date(), QDate(2026, 12, 2));
        QCOMPARE(f.end->date(), QDate(2026, 12, 4));
        w.nextPage();
        QCOMPARE(w.page(), int(HolidayWizard::Finish));
        QVERIFY(o.prompter.texts().isEmpty());
        // Accept saves a single row with the dates last shown.
        w.accept();
        Table t(o.ts.store(), QStringLiteral("taskhol"));
        t.open();
        QCOMPARE(t.asDate("FixStart"), QDate(2026, 12, 2));
        QCOMPARE(t.asDate("FixEnd"), QDate(2026, 12, 4));
    }

    void wizardAdds_data() { test::addEngineRows(); }
    void wizardAdds()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office o(engine);
        {
            HolidayWizard w(o.data->store(), o.data->tblUsers);
            w.show();
            HolidayFields &f = *w.fields();
            // The defaults are January, First and Sunday.
            QCOMPARE(f.month->currentIndex(), 0);
            QCOMPARE(f.ordinal->currentText(), QStringLiteral("First"));
            QCOMPARE(f.weekday->currentText(), QStringLiteral("Sunday"));
            f.name->setText(QStringLiteral("Christmas"));
            f.annual->setChecked(true);
            // The same four steps end on Day instead of Dates once annual is chosen.
            for (int i = 0; i < 4; ++i)
                w.nextPage();
            QCOMPARE(w.page(), int(HolidayWizard::Day));
            // Index 11 is December and day index 24 is the 25th.
            f.month->setCurrentIndex(11);
            f.day->setCurrentIndex(24);
            w.nextPage();
            QCOMPARE(w.page(), int(HolidayWizard::Until));
            // Until is left as it is, which the summary reads as perpetually.
            w.nextPage();
            QCOMPARE(w.summaryText(),
                     QStringLiteral("\"Christmas\" for everyone repeating annually on December 25 perpetually"));
            QCOMPARE(w.findChild<QLabel *>("lblSummary")->text(), w.summaryText());
            // Cancel on the last page asks; No stays.
            o.prompter.answer(false);
            // The question is asked only on the last page, and with No the wizard stays up.
            w.reject();
            QVERIFY(w.isVisible());
            QCOMPARE(o.prompter.texts(Prompter::Kind::Question), QStringList{"Really cancel the holiday?"});
            w.accept();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        Table t(o.ts.store(), QStringLiteral("taskhol"));
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.asString("Holiday"), QStringLiteral("Christmas"));
        QCOMPARE(t.asInteger("Imonth"), 12);
        QCOMPARE(t.asInteger("MonthDay"), 25);
        // An annual holiday on a fixed day is saved with Fixed false.
        QVERIFY(!t.asBoolean("Fixed"));
        QCOMPARE(t.asString("Who"), QStringLiteral("Everybody"));
        // AddWho is the world's "ABC", not the "XY" addHoliday writes; Recno is generated, at
        // least 16 characters long.
        QCOMPARE(t.asString("AddWho"), QStringLiteral("ABC"));
        QVERIFY(t.asString("Recno").size() >= 16);

        // Cancel before the last page discards without a question.
        o.prompter.clear();
        {
            // Never shown and rejected on its first page.
            HolidayWizard w(o.data->store(), o.data->tblUsers);
            w.fields()->name->setText(QStringLiteral("Never"));
            w.reject();
        }
        QVERIFY(o.prompter.texts().isEmpty());
        // Refresh rereads, so a row added since open would be counted.
        t.refresh();
        QCOMPARE(t.recordCount(), 1);
    }

    void showHolidaysTitle()
    {
        Office o(QStringLiteral("sqlite"));
        o.addHoliday("H1", "Founders Day", QDate(2026, 4, 3), QDate(2026, 4, 3));
        o.addHoliday("H2", "Trip", QDate(2026, 4, 1), QDate(2026, 4, 5), QStringLiteral("ABC;"));
        o.addHoliday("H3", "Other trip", QDate(2026, 4, 1), QDate(2026, 4, 5), QStringLiteral("JD;"));
        // Three holidays cover 3 April, but Other trip is only for JD, so the grid lists Founders
        // Day and Trip, and the title counts 2.
        ShowHolidaysDialog dialog(o.ts.store(), QDate(2026, 4, 3));
        QCOMPARE(dialog.title()->text(),
                 QStringLiteral("2 holiday's on ") + DisplayFormats::dateText(QDate(2026, 4, 3)));
        QCOMPARE(dialog.grid()->rowCount(), 2);
        QCOMPARE(dialog.grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Holiday Name"));
        QCOMPARE(dialog.grid()->item(0, 0)->text(), QStringLiteral("Founders Day"));
        // Row 1 is Trip, whose column 1 shows its Who text.
        QCOMPARE(dialog.grid()->item(1, 1)->text(), QStringLiteral("ABC;"));
    }

    void importBuiltIn_data() { test::addEngineRows(); }
    void importBuiltIn()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office o(engine);
        HolidayList list(*o.data);
        {
            HolidayImportDialog dialog(list.table());
            // 23 countries, with Australia first and picked.
            QCOMPARE(dialog.countries()->count(), 23);
            QCOMPARE(dialog.countries()->currentItem()->text(), QStringLiteral("Australia"));
            QCOMPARE(dialog.holidays()->item(0)->text(), QStringLiteral("Jan 1st\tNew Year's Day"));
            // In date order, those moving with Easter among them, marked as
            // one-time holidays of the years they are imported for.
            QStringList australia;
            for (int r = 0; r < dialog.holidays()->count(); ++r)
                australia << dialog.holidays()->item(r)->text();
            // Listed in date order; Easter-based days are one-time holidays for the ten years 2026
            // to 2035, while fixed and weekday-rule holidays carry no such note.
            QCOMPARE(australia,
                     QStringList({"Jan 1st\tNew Year's Day", "Jan 26th\tAustralia Day",
                                  "2 days before Easter\tGood Friday\tone-time, 2026 to 2035",
                                  "1 day before Easter\tEaster Saturday\tone-time, 2026 to 2035",
                                  "1 day after Easter\tEaster Monday\tone-time, 2026 to 2035", "Apr 25th\tANZAC Day",
                                  "2nd Mon in Jun\tKing's Birthday", "1st Mon in Oct\tLabour Day",
                                  "Dec 25th\tChristmas", "Dec 26th\tBoxing Day"}));
            // Accept with nothing selected only reports an error and imports nothing.
            dialog.accept();
            QCOMPARE(o.prompter.texts(Prompter::Kind::Error),
                     QStringList{"Nothing selected!  Click on holiday(s) above to select."});
            dialog.holidays()->item(0)->setSelected(true);
            // Index 22 is the last country in the list, the one offering Thanksgiving.
            dialog.countries()->setCurrentRow(22);
            QCOMPARE(
                dialog.holidays()->findItems(QStringLiteral("4th Thu in Nov\tThanksgiving"), Qt::MatchExactly).size(),
                1);
            for (const char *line : {"4th Thu in Nov\tThanksgiving", "Jan 1st\tNew Year's Day", "Dec 25th\tChristmas",
                                     "Easter Sunday\tEaster Sunday\tone-time, 2026 to 2035"})
                dialog.holidays()->findItems(QLatin1String(line), Qt::MatchExactly).front()->setSelected(true);
            // A December holiday with Recno "Christmas" already exists.
            o.addHoliday("Christmas", "Christmas", QDate(2026, 12, 25), QDate(2026, 12, 25));
            // Easter Sunday of 2027 is there already, added by hand.
            o.addHoliday("E27", "Easter Sunday", QDate(2027, 3, 28), QDate(2027, 3, 28));
            // Thanksgiving and New Year's Day add one row each, Christmas is already present, and
            // Easter Sunday adds 9 of its 10 years, with 2027 present. That gives 11 imported and
            // 2 present.
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(o.prompter.texts(Prompter::Kind::Info), QStringList{"11 imported, 2 already present"});
        list.reload();
        QStringList easter;
        for (int r = 0; r < list.model()->rowCount(); ++r) {
            if (list.model()->index(r, 0).data().toString() == QLatin1String("Easter Sunday"))
                easter << list.model()->index(r, 2).data().toString();
        }
        // Ten Easter Sundays, one per year from 2026 to 2035, each for one day only; 2030's falls
        // on 21 April.
        QCOMPARE(easter.size(), 10);
        QVERIFY2(easter.contains(QStringLiteral("On ") + shortDateText(QDate(2030, 4, 21)) +
                                 QStringLiteral(" (1 day only)")),
                 qPrintable(easter.join(QLatin1String(" | "))));
        Table &t = list.table();
        // Imported rows are keyed by month and name. Thanksgiving has Nth 4, DayOfWeek 5 for
        // Thursday and MonthDay 26: 1 November 2026 is a Sunday, so its Thursdays are the 5th,
        // 12th, 19th and 26th.
        QVERIFY(t.findKey({11, QStringLiteral("Thanksgiving")}));
        QCOMPARE(t.asInteger("Nth"), 4);
        QCOMPARE(t.asInteger("DayOfWeek"), 5);
        QCOMPARE(t.asInteger("MonthDay"), 26);
        QCOMPARE(holidayWhenText(t), QStringLiteral("Every Fourth Thursday in November perpetually"));
        QVERIFY(t.findKey({1, QStringLiteral("New Year's Day")}));
        QCOMPARE(t.asInteger("MonthDay"), 1);
        // Imports are global, for Everybody.
        QVERIFY(t.asBoolean("Global"));
        QCOMPARE(t.asString("Who"), QStringLiteral("Everybody"));
        // Stamped as added, by whom and when, as a holiday added by hand is.
        QCOMPARE(t.asString("AddWho"), QStringLiteral("ABC"));
        // Date and time are stamped from the fixed world: kToday at 10:00.
        QCOMPARE(t.asDate("AddDate"), kToday);
        QCOMPARE(t.asTime("AddTime"), QTime(10, 0));
    }

    void importFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("records");
        QTest::newRow("calendar") << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                                                "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20260403\r\n"
                                                "SUMMARY:Good Friday\r\nEND:VEVENT\r\n"
                                                "BEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:20260406\r\n"
                                                "SUMMARY:Easter Monday\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                                  << "2 imported, 0 already present" << 2;
        // The explicit size keeps the embedded zero bytes, which the one-argument char*
        // constructor would stop at.
        QTest::newRow("not a calendar") << QByteArray("PK\x03\x04\0\0binary", 12)
                                        << "The file is not an iCalendar (.ics) file." << 0;
    }
    void importFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(int, records);
        Office o(QStringLiteral("sqlite"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("holidays.ics"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // Every file pick answers with the temporary file's path, so no picker is shown.
        setFilePickHandler([&](const FilePickRequest &) { return path; });
        HolidayList list(*o.data);
        {
            HolidayImportDialog dialog(list.table());
            // The preview appears only for a readable calendar; its second row is Easter Monday, 6
            // April 2026, one day only.
            ModalScript script({[](QWidget *w) {
                auto *preview = qobject_cast<IcsPreviewDialog *>(w);
                QVERIFY(preview);
                QCOMPARE(preview->list()->topLevelItem(1)->text(0),
                         QStringLiteral("On ") + shortDateText(QDate(2026, 4, 6)) + QStringLiteral(" (1 day only)"));
                QCOMPARE(preview->list()->topLevelItem(1)->text(1), QStringLiteral("Easter Monday"));
                preview->findChild<QPushButton *>("btOK")->click();
            }});
            dialog.importIcsFile();
        }
        // Restores the default picker, so later tests are not answered with this path.
        setFilePickHandler({});
        // The first prompt is either the import count or the format error; the unreadable file
        // adds no rows.
        QCOMPARE(o.prompter.texts().value(0), message);
        QCOMPARE(list.table().recordCount(), records);
    }

    // The day panel's holiday button, the Holidays command and the date
    // picker's Holidays button.
    void mainWindowOpensTheScreens()
    {
        OfficeFixture office(kToday);
        ScriptedPrompter prompter;
        office.addHoliday(QStringLiteral("Spring day"), kToday);
        office.show();
        QString title;
        // Records the Show Holidays title, then closes the dialog with Cancel.
        const auto closeShown = [&title](QWidget *w) {
            title = w->findChild<TitleLabel *>("lblTitle")->text();
            w->findChild<QPushButton *>("btCancel")->click();
        };
        // The handlers take the three windows in turn: Show Holidays from the day panel, then the
        // holiday list, closed with Close, then Show Holidays from the date picker.
        ModalScript script(
            {closeShown, [](QWidget *w) { w->findChild<QPushButton *>("btClose")->click(); }, closeShown});
        office.window().dayPanel()->sbHoliday()->click();
        // The one holiday on kToday is Spring day.
        QCOMPARE(title, QStringLiteral("1 holiday's on ") + DisplayFormats::dateText(kToday));
        office.trigger(QStringLiteral("Holidays1"));
        title.clear();
        DatePickerDialog picker;
        picker.setDate(kToday);
        picker.findChild<QPushButton *>("sbHoliday")->click();
        QCOMPARE(title, QStringLiteral("1 holiday's on ") + DisplayFormats::dateText(kToday));
        QCOMPARE(script.seen, QStringList({"frmShowHolidays:Show Holidays", "frmHoliday:Holidays",
                                           "frmShowHolidays:Show Holidays"}));
        // None of the three screens raised a prompt.
        QVERIFY(prompter.texts().isEmpty());
    }

    // A holiday added in the list marks its day once the list closes.
    void closingTheListRecolours()
    {
        OfficeFixture office(kToday);
        // Holiday colouring on, with a yellow background.
        Options::current().colorHolidays = true;
        Options::current().holidayBack = QColor(255, 255, 0);
        office.show();
        MonthCalendar *march = office.window().calendars()->calendar(1);
        const QDate day(2026, 3, 20);
        // Samples a pixel 3,3 inside the top-left corner of the date's cell, cells counted from
        // positionOfFirst; the 20th lies 19 cells after the first of the month.
        const auto colourOf = [march](const QDate &date) {
            const QImage img = march->grab().toImage();
            return img.pixelColor(march->cellRect(march->positionOfFirst() + date.day() - 1).topLeft() + QPoint(3, 3));
        };
        // The 20th is not yellow before the list opens.
        QVERIFY(colourOf(day) != QColor(255, 255, 0));
        ModalScript script({[day](QWidget *w) {
            auto *list = qobject_cast<HolidayList *>(w);
            QVERIFY(list);
            Table &t = list->table();
            // The row is added straight through the list's table rather than through the wizard.
            t.append();
            t.setValue("Recno", QStringLiteral("X1"));
            t.setValue("Holiday", QStringLiteral("Bridge day"));
            t.setValue("Global", true);
            t.setValue("Fixed", true);
            t.setValue("FixStart", day);
            t.setValue("FixEnd", day);
            t.post();
            list->findChild<QPushButton *>("btClose")->click();
        }});
        office.trigger(QStringLiteral("Holidays1"));
        QCOMPARE(script.seen, QStringList{"frmHoliday:Holidays"});
        // Once the list closes, the calendar is repainted and the new holiday's day shows the
        // holiday colour.
        QCOMPARE(colourOf(day), QColor(255, 255, 0));
    }
};

QTEST_MAIN(TestHolidayScreens)
#include "tst_holidayscreens.moc"
