/*
 * Tests for RepeatDialog, which turns a recurrence pattern into a list of dates for one master
 * task, lets the user delete, edit and holiday-check lines, and then inserts one copy of the
 * master per remaining line. Every test builds its own Office: a store holding one master task and
 * one global holiday, with the data module's events handle left on the master, which is the record
 * the dialog opens on. A ScriptedPrompter records each message the dialog shows and supplies the
 * answers to its questions. The locale, current user and clock are fixed so that weekday names,
 * relative date texts and edit stamps come out the same on every run. Modal dialogs are driven
 * from zero-delay QTimer callbacks, which run once the modal event loop has started.
 */
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/records/DataModule.h"
#include "gui/common/ShowHolidaysDialog.h"
#include "gui/common/TitleLabel.h"
#include "gui/repeat/RepeatCommand.h"
#include "gui/repeat/RepeatDialog.h"
#include "support/TestStores.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace dv;

namespace {

// Start date of the dialog's default range. The holiday falls on Thursday of the same week, which
// is row 2 (Tue 7, Wed 8, Thu 9) of the weekday list that chooseWeekdays produces, so the holiday
// checks below expect the marker on that row.
const QDate kMasterDate(2023, 3, 6); // a Monday
const QDate kHoliday(2023, 3, 9);

// A store with one master task and one holiday, the data module on it, and
// the events handle positioned on the master.
struct Office {
    // dm is built from ts.store(), so ts must stay declared before dm among the members; members
    // are initialised in declaration order, not in the order of this list.
    explicit Office(const QString &engine) : ts(engine), dm(ts.store())
    {
        dm.openAll();
        Table &e = dm.tblEvents;
        e.append();
        e.setValue("Date", kMasterDate);
        e.setValue("Time", QTime(10, 30));
        // The master's assignees, semicolon-terminated. The holiday tests rely on AB and CD both
        // being listed here.
        e.setValue("Who", "AB;CD;");
        e.setValue("Subject", "Team meeting");
        e.setValue("Private", true);
        e.setValue("Priority", "2 - High");
        e.setValue("Duration", 90);
        e.setValue("Alarm", true);
        // With the 10:30 start and a lead of one day and 45 minutes, each saved copy is expected
        // to get an alarm on the day before at 9:45.
        e.setValue("AlarmLeadMin", 45);
        e.setValue("AlarmLeadDay", 1);
        e.setValue("AlarmRepeat", true);
        e.setValue("AlarmFile", "/sounds/bell.wav");
        e.setValue("Category", "Work");
        e.setValue("Description", "<p>Agenda</p>");
        e.setValue("DoneNotes", "<p>none</p>");
        e.setValue("Crecno", "C-17");
        e.setValue("Attachment", "/files/agenda.txt");
        e.post();
        // Recno and the key are read after post, so they describe the saved record. Both are later
        // used to find the master and its series.
        masterRecno = e.asString("Recno");
        masterKey = e.currentKey();

        // A fixed holiday spanning only kHoliday, global and assigned to "Everybody", so it
        // matches any series.
        Table &h = dm.tblHoliday;
        h.append();
        h.setValue("Recno", "founders");
        h.setValue("Holiday", "Founders Day");
        h.setValue("Fixed", true);
        h.setValue("FixStart", kHoliday);
        h.setValue("FixEnd", kHoliday);
        h.setValue("Imonth", kHoliday.month());
        h.setValue("MonthDay", kHoliday.day());
        h.setValue("Global", true);
        h.setValue("Who", "Everybody");
        h.post();

        // The dialog takes the master from the events handle's current record, so the handle is
        // put on the master's key before any test builds a dialog.
        QVERIFY(e.gotoKey(masterKey));
    }

    // The master's values, read through a handle of its own.
    QHash<QString, QVariant> masterValues()
    {
        // A separate handle on the same table, so reading here never moves dm.tblEvents, which the
        // dialog is using.
        Table t(ts.store(), "dayvault");
        t.open();
        // QVERIFY expands to a bare return on failure, which cannot compile in a function that
        // returns a hash. The immediately called lambda gives the check a void function to return
        // from.
        [&] { QVERIFY(t.findKey({masterRecno})); }();
        QHash<QString, QVariant> v;
        for (const FieldDef &f : t.def().fields)
            v.insert(f.name, t.value(f.name));
        return v;
    }

    // Every task whose MasterRecno is the master's key, by date.
    QMap<QDate, QHash<QString, QVariant>> series()
    {
        Table t(ts.store(), "dayvault");
        // The iMasterRecno index, limited to the master's Recno, selects only the tasks that point
        // at the master.
        t.setIndexName("iMasterRecno");
        t.open();
        t.setRange(masterRecno, masterRecno);
        QMap<QDate, QHash<QString, QVariant>> out;
        for (t.first(); !t.eof(); t.next()) {
            QHash<QString, QVariant> v;
            for (const FieldDef &f : t.def().fields)
                v.insert(f.name, t.value(f.name));
            // Keyed by Date, so two copies on the same date would fold into one entry and show up
            // as a smaller size.
            out.insert(t.asDate("Date"), v);
        }
        return out;
    }

    // Counts every task in the table, master included. A store with only the master gives 1.
    int taskCount()
    {
        Table t(ts.store(), "dayvault");
        t.open();
        return t.recordCount();
    }

    test::TestStore ts;
    DataModule dm;
    QString masterRecno;
    QVariantList masterKey;
};

template<typename T>
T *child(QWidget *w, const char *name)
{
    // Controls are found by object name. A missing name stops the whole run with qFatal instead of
    // dereferencing null.
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

QStringList listLines(QWidget *dlg)
{
    QStringList out;
    auto *list = child<QListWidget>(dlg, "lbDates");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void selectRows(QWidget *dlg, std::initializer_list<int> rows)
{
    auto *list = child<QListWidget>(dlg, "lbDates");
    // Clears first; the Select flag then adds each given row to the selection without dropping the
    // earlier ones, so several rows can be selected at once.
    list->clearSelection();
    for (int r : rows) {
        list->setCurrentRow(r, QItemSelectionModel::Select);
    }
}

// Daily, weekends avoided, from the master's Monday to the Friday after next:
// Tue 7 .. Fri 10 and Mon 13 .. Fri 17 March, nine dates.
void chooseWeekdays(QWidget *dlg)
{
    child<QRadioButton>(dlg, "rbDaily")->click();
    child<QSpinBox>(dlg, "edDailyEvery")->setValue(1);
    child<QCheckBox>(dlg, "cbDailyAvoidSat")->setChecked(true);
    child<QCheckBox>(dlg, "cbDailyAvoidSun")->setChecked(true);
    // The end date is set after the pattern. The start stays at the master's date, 6 March.
    child<QDateEdit>(dlg, "edEndDate")->setDate(QDate(2023, 3, 17));
}

QString line(const QDate &d)
{
    // The expected text of one list line: the date as M/d/yyyy, a tab, the default locale's short
    // day name, a tab, and the date's text relative to the fixed clock (1 March).
    return d.toString("M/d/yyyy") + '\t' + QLocale().toString(d, "ddd") + '\t' + relativeDateText(d);
}

} // namespace

class TestRepeatDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The fixed English locale makes "ddd" give English names, and its short format is what
        // the Show Holidays title uses ("3/9/23").
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // short format M/d/yy
        Session::current().currentUserId = "AB";
        Clock::setFixed(QDateTime(QDate(2023, 3, 1), QTime(9, 0)));
    }
    // Repeated before each test because insertsTheSeries changes both the clock and the user
    // before it saves.
    void init()
    {
        Session::current().currentUserId = "AB";
        Clock::setFixed(QDateTime(QDate(2023, 3, 1), QTime(9, 0)));
    }

    void opensOnTheMaster()
    {
        Office office("sqlite");
        ScriptedPrompter prompter;
        RepeatDialog dlg(office.dm.tblEvents);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Repeating event for Team meeting..."));
        QCOMPARE(child<QDateEdit>(&dlg, "edStartDate")->date(), kMasterDate);
        // The default end date lies 30 days after the master's date.
        QCOMPARE(child<QDateEdit>(&dlg, "edEndDate")->date(), kMasterDate.addDays(30));
        QCOMPARE(child<QDateEdit>(&dlg, "edStartDate")->displayFormat(), QStringLiteral("M/d/yyyy"));
        QCOMPARE(child<QLabel>(&dlg, "lbDays")->text(), QStringLiteral("30")); // the real span, not "0"
        QCOMPARE(child<QLabel>(&dlg, "lbCount")->text(), QStringLiteral("Number of dates: "));
        // Week of month is the pattern selected when the dialog opens.
        QVERIFY(child<QRadioButton>(&dlg, "rbWeekOfMonth")->isChecked());
        for (const char *b : {"btOK", "btDelete", "btEdit", "btHolidayCheck"})
            QVERIFY2(!child<QPushButton>(&dlg, b)->isEnabled(), b);
        for (const char *b : {"btPreview", "btReset", "btCancel", "btHelp"})
            QVERIFY2(child<QPushButton>(&dlg, b)->isEnabled(), b);
        // With no preview yet, only Preview, Reset, Cancel and Help can be used.
        QVERIFY(child<QPushButton>(&dlg, "btPreview")->isDefault());

        child<QDateEdit>(&dlg, "edEndDate")->setDate(QDate(2023, 3, 20));
        // The label holds start.daysTo(end): 6 to 20 March gives 14, and a start of 21 March after
        // an end of 20 March gives -1.
        QCOMPARE(child<QLabel>(&dlg, "lbDays")->text(), QStringLiteral("14"));
        child<QDateEdit>(&dlg, "edStartDate")->setDate(QDate(2023, 3, 21));
        QCOMPARE(child<QLabel>(&dlg, "lbDays")->text(), QStringLiteral("-1"));
    }

    void patternControls()
    {
        Office office("sqlite");
        ScriptedPrompter prompter;
        RepeatDialog dlg(office.dm.tblEvents);
        // Shown, because isVisible is false for every child of a window that has not been shown.
        dlg.show();

        // One panel at a time.
        child<QRadioButton>(&dlg, "rbWeekly")->click();
        QVERIFY(child<QWidget>(&dlg, "pnlWeekly")->isVisible());
        QVERIFY(!child<QWidget>(&dlg, "pnlWeekOfMonth")->isVisible());
        child<QRadioButton>(&dlg, "rbAnnually")->click();
        QVERIFY(child<QWidget>(&dlg, "pnlAnnually")->isVisible());
        QVERIFY(!child<QWidget>(&dlg, "pnlWeekly")->isVisible());

        // 4th and Last exclude each other, whichever comes second.
        child<QRadioButton>(&dlg, "rbWeekOfMonth")->click();
        auto *fourth = child<QCheckBox>(&dlg, "cbFourth");
        auto *last = child<QCheckBox>(&dlg, "cbLast");
        // When one box is already ticked, a click on the other leaves the other unticked. Ticking
        // Last first keeps Last; after Last is unticked and Fourth ticked, a click on Last leaves
        // Fourth in place.
        last->click();
        fourth->click();
        QVERIFY(last->isChecked());
        QVERIFY(!fourth->isChecked());
        last->click();
        fourth->click();
        last->click();
        QVERIFY(fourth->isChecked());
        QVERIFY(!last->isChecked());

        // Last Friday up to 5 April: only March's.
        fourth->click();
        last->click();
        child<QCheckBox>(&dlg, "cbWomFri")->setChecked(true);
        child<QPushButton>(&dlg, "btPreview")->click();
        QCOMPARE(listLines(&dlg), (QStringList{line(QDate(2023, 3, 31))}));

        // The days grid toggles a day per click; cells past 31 hold none.
        child<QRadioButton>(&dlg, "rbDaysOfMonth")->click();
        child<QDateEdit>(&dlg, "edEndDate")->setDate(QDate(2023, 4, 30));
        QWidget *grid = child<QWidget>(&dlg, "grdDays");
        // Treats the grid as 7 columns by 5 rows. Cell n (from 1) sits at column (n-1)%7 and row
        // (n-1)/7, and its centre is at x = (2·col+1)·width/14, y = (2·row+1)·height/10. Cell 15
        // is column 0, row 2; cell 33 is column 4, row 4, past day 31.
        const auto cellCentre = [grid](int cell) {
            const int col = (cell - 1) % 7, row = (cell - 1) / 7;
            return QPoint((2 * col + 1) * grid->width() / 14, (2 * row + 1) * grid->height() / 10);
        };
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(15));
        // Two clicks on day 20 tick it and untick it again. The click on cell 33 selects nothing,
        // so only day 15 stays: 15 March and 15 April, both between 6 March and 30 April.
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(20));
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(20));
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(33));
        child<QPushButton>(&dlg, "btPreview")->click();
        QCOMPARE(listLines(&dlg), (QStringList{line(QDate(2023, 3, 15)), line(QDate(2023, 4, 15))}));
    }

    void previewMessagesAndReset()
    {
        Office office("sqlite");
        ScriptedPrompter prompter;
        RepeatDialog dlg(office.dm.tblEvents);
        // Week of month with nothing ticked.
        child<QPushButton>(&dlg, "btPreview")->click();
        QCOMPARE(prompter.texts(Prompter::Kind::Error),
                 QStringList{"No dates were generated.  Check your starting/ending dates and selections."});
        QCOMPARE(child<QLabel>(&dlg, "lbCount")->text(), QStringLiteral("Number of dates: 0"));
        QVERIFY(!child<QPushButton>(&dlg, "btOK")->isEnabled());

        chooseWeekdays(&dlg);
        child<QPushButton>(&dlg, "btPreview")->click();
        QCOMPARE(listLines(&dlg).size(), 9);
        prompter.clear();
        // 20 years span at most 7305 days, so 7401 days is past the limit. The refused preview
        // keeps the earlier 9 lines and their count.
        child<QDateEdit>(&dlg, "edEndDate")->setDate(kMasterDate.addDays(7401));
        child<QPushButton>(&dlg, "btPreview")->click();
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{"Date range exceeds 20 years!"});
        QCOMPARE(listLines(&dlg).size(), 9);
        QCOMPARE(child<QLabel>(&dlg, "lbCount")->text(), QStringLiteral("Number of dates: 9"));

        child<QPushButton>(&dlg, "btReset")->click();
        QVERIFY(listLines(&dlg).isEmpty());
        // Reset empties the list and the count label, and turns off every button that needs a
        // list.
        QCOMPARE(child<QLabel>(&dlg, "lbCount")->text(), QString());
        for (const char *b : {"btOK", "btDelete", "btEdit", "btHolidayCheck"})
            QVERIFY2(!child<QPushButton>(&dlg, b)->isEnabled(), b);
    }

    void fullListWarnsAndKeepsWhatItShows()
    {
        Office office("sqlite");
        ScriptedPrompter prompter;
        // The last argument is the list limit here. The nine weekday dates stop at four lines, the
        // count reports the 4 shown, and one warning is given without a sound.
        RepeatDialog dlg(office.dm.tblEvents, {}, nullptr, 4);
        chooseWeekdays(&dlg);
        child<QPushButton>(&dlg, "btPreview")->click();
        QCOMPARE(listLines(&dlg).size(), 4);
        QCOMPARE(child<QLabel>(&dlg, "lbCount")->text(), QStringLiteral("Number of dates: 4"));
        QCOMPARE(prompter.texts(), QStringList{"Maximum capacity of listbox reached ... unable to preview all dates."});
        QCOMPARE(prompter.shown().front().kind, Prompter::Kind::Warning);
        QVERIFY(!prompter.shown().front().sound);
    }

    void oneDateRules()
    {
        Office office("sqlite");
        ScriptedPrompter prompter;
        QList<QDate> shownHolidays;
        QStringList asked;
        std::optional<QString> answer;
        // Default services for the assignees "AB;CD;". Two hooks are replaced to record their
        // calls. askNewDate captures answer by reference, so each Edit click returns whatever
        // answer holds at that moment.
        RepeatDialog::Services services = repeatServices(office.dm, "AB;CD;");
        services.showHolidays = [&](const QDate &d) { shownHolidays << d; };
        services.askNewDate = [&](const QString &preset) {
            asked << preset;
            return answer;
        };
        RepeatDialog dlg(office.dm.tblEvents, services);
        chooseWeekdays(&dlg);
        child<QPushButton>(&dlg, "btPreview")->click();
        const QStringList before = listLines(&dlg);

        // Two lines selected: neither edit nor view.
        selectRows(&dlg, {0, 1});
        child<QPushButton>(&dlg, "btEdit")->click();
        // Called directly as a public member; it gives the same multi-selection error as Edit.
        dlg.lbDatesViewHolidays();
        QCOMPARE(prompter.texts(Prompter::Kind::Error),
                 (QStringList{"Select only ONE date to edit", "Select only ONE date"}));
        QVERIFY(asked.isEmpty());

        // Cancelled, unchanged, or unreadable answers leave the line alone.
        prompter.clear();
        // Row 2 holds 3/9/2023, the preset that askNewDate receives each time. A cancelled answer
        // and an answer equal to the preset change nothing silently. Only the day 32 answer gives
        // "Invalid date", and all three leave the list as it was.
        selectRows(&dlg, {2});
        answer = std::nullopt;
        child<QPushButton>(&dlg, "btEdit")->click();
        answer = QStringLiteral("3/9/2023");
        child<QPushButton>(&dlg, "btEdit")->click();
        answer = QStringLiteral("3/32/2023");
        child<QPushButton>(&dlg, "btEdit")->click();
        QCOMPARE(asked, QStringList(3, QStringLiteral("3/9/2023")));
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{"Invalid date"});
        QCOMPARE(listLines(&dlg), before);

        // An unmarked line has no holidays to show.
        prompter.clear();
        // Before any holiday check, no line is marked, so viewing row 2 names its date in an
        // error.
        dlg.lbDatesViewHolidays();
        QCOMPARE(prompter.texts(Prompter::Kind::Error),
                 QStringList{"This date \"3/9/2023\" does not conflict with a holiday"});

        // After the holiday check the marked line opens the holiday list.
        prompter.clear();
        // The check finds only row 2 (the 9 March holiday), prefixes it with "**", and reports the
        // count. A double-click on a marked row passes its date to showHolidays.
        child<QPushButton>(&dlg, "btHolidayCheck")->click();
        QCOMPARE(prompter.texts(Prompter::Kind::Info),
                 QStringList{"There were 1 dates matching holidays.  Right click on a selected date to view the "
                             "holidays for the date."});
        QCOMPARE(listLines(&dlg).at(2), "**" + line(kHoliday));
        auto *list = child<QListWidget>(&dlg, "lbDates");
        Q_EMIT list->itemDoubleClicked(list->item(2));
        QCOMPARE(shownHolidays, QList<QDate>{kHoliday});

        // An edited line loses its marker, weekday and relative text.
        answer = QStringLiteral("3/24/2023");
        child<QPushButton>(&dlg, "btEdit")->click();
        // An edited line shows only the new date and "Edited date": the marker and the weekday and
        // relative columns are gone.
        QCOMPARE(listLines(&dlg).at(2), QStringLiteral("3/24/2023\tEdited date"));
    }

    // A marked date lists the holidays of every assignee of the series, each
    // once, and nobody else's.
    void viewHolidaysListsEveryAssignee()
    {
        // Adds two non-global holidays on kHoliday, one for CD and one for EF. The series is for
        // "AB;CD;", so only CD's joins the global Founders Day, giving 2 rows, and EF's is left
        // out.
        Office office("sqlite");
        for (const auto &[key, name, who] :
             {std::tuple{"cdleave", "Leave of CD", "CD;"}, std::tuple{"efleave", "Leave of EF", "EF;"}}) {
            Table &h = office.dm.tblHoliday;
            h.append();
            h.setValue("Recno", key);
            h.setValue("Holiday", name);
            h.setValue("Fixed", true);
            h.setValue("FixStart", kHoliday);
            h.setValue("FixEnd", kHoliday);
            h.setValue("Imonth", kHoliday.month());
            h.setValue("MonthDay", kHoliday.day());
            h.setValue("Global", false);
            h.setValue("Who", who);
            h.post();
        }
        // The events handle is put back on the master before the dialog reads it.
        QVERIFY(office.dm.tblEvents.gotoKey(office.masterKey));
        ScriptedPrompter prompter;
        RepeatDialog dlg(office.dm.tblEvents, repeatServices(office.dm, "AB;CD;"));
        chooseWeekdays(&dlg);
        child<QPushButton>(&dlg, "btPreview")->click();
        child<QPushButton>(&dlg, "btHolidayCheck")->click();
        prompter.clear();
        selectRows(&dlg, {2});
        auto *list = child<QListWidget>(&dlg, "lbDates");
        // The Show Holidays dialog lists the holidays of the series' assignees.
        QString title;
        QStringList rows;
        // The default showHolidays hook opens a modal ShowHolidaysDialog from the double-click.
        // This zero-delay callback runs inside that modal loop, reads its title and grid, and
        // rejects it so the emit below returns.
        QTimer::singleShot(0, this, [&] {
            auto *shown = qobject_cast<ShowHolidaysDialog *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            title = shown->title()->text();
            for (int r = 0; r < shown->grid()->rowCount(); ++r)
                rows << shown->grid()->item(r, 0)->text() + " - " + shown->grid()->item(r, 1)->text();
            shown->reject();
        });
        Q_EMIT list->itemDoubleClicked(list->item(2));
        QCOMPARE(title, QStringLiteral("2 holiday's on 3/9/23"));
        QCOMPARE(rows, QStringList({"Founders Day - Everybody", "Leave of CD - CD;"}));
        QVERIFY(prompter.texts().isEmpty());
    }

    void noHolidayMatched()
    {
        Office office("sqlite");
        ScriptedPrompter prompter;
        RepeatDialog dlg(office.dm.tblEvents, repeatServices(office.dm, "AB;"));
        chooseWeekdays(&dlg);
        child<QDateEdit>(&dlg, "edEndDate")->setDate(QDate(2023, 3, 8));
        child<QPushButton>(&dlg, "btPreview")->click();
        child<QPushButton>(&dlg, "btHolidayCheck")->click();
        QCOMPARE(prompter.texts(Prompter::Kind::Info), QStringList{"None of the dates matched a holiday"});
    }

    // Preview, prune, edit, check and insert: every listed date becomes one
    // copy of the master in the same transaction.
    void insertsTheSeries_data() { test::addEngineRows(); }
    // Runs once for each row of engines that addEngineRows adds.
    void insertsTheSeries()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office office(engine);
        ScriptedPrompter prompter;
        RepeatDialog::Services services = repeatServices(office.dm, "AB;CD;");
        // Every edit request gets 20 March, a Monday that is not otherwise in the list, which ends
        // on 17 March.
        services.askNewDate = [](const QString &) { return std::optional<QString>("3/20/2023"); };
        RepeatDialog dlg(office.dm.tblEvents, services);
        dlg.show();
        chooseWeekdays(&dlg);
        child<QPushButton>(&dlg, "btPreview")->click();
        QCOMPARE(child<QLabel>(&dlg, "lbCount")->text(), QStringLiteral("Number of dates: 9"));
        QCOMPARE(listLines(&dlg).first(), line(QDate(2023, 3, 7)));
        QVERIFY(child<QPushButton>(&dlg, "btOK")->isEnabled());
        QVERIFY(!child<QPushButton>(&dlg, "btDelete")->isEnabled());

        // Delete key on Wednesday 8 March.
        selectRows(&dlg, {1});
        QVERIFY(child<QPushButton>(&dlg, "btDelete")->isEnabled());
        // Delete removes Wednesday 8 March: 9 lines become 8. Because the selection goes with the
        // line, Delete is disabled again.
        QTest::keyClick(child<QListWidget>(&dlg, "lbDates"), Qt::Key_Delete);
        QCOMPARE(child<QLabel>(&dlg, "lbCount")->text(), QStringLiteral("Number of dates: 8"));
        QVERIFY(!child<QPushButton>(&dlg, "btDelete")->isEnabled());
        // Tuesday 7 March becomes Monday 20 March.
        selectRows(&dlg, {0});
        child<QPushButton>(&dlg, "btEdit")->click();
        child<QPushButton>(&dlg, "btHolidayCheck")->click();
        // After row 0 becomes 20 March, Thursday 9 March sits at row 1, and the holiday check
        // marks it there.
        QCOMPARE(listLines(&dlg).at(1), "**" + line(kHoliday));

        // A snapshot of the master taken before OK, to compare each copy with it and to show that
        // the master itself is untouched.
        const QHash<QString, QVariant> master = office.masterValues();
        // The copies are saved later, by someone else.
        Clock::setFixed(QDateTime(QDate(2023, 3, 2), QTime(14, 15)));
        Session::current().currentUserId = "CD";
        prompter.clear();
        prompter.answer(true);
        child<QPushButton>(&dlg, "btOK")->click();
        QCOMPARE(prompter.texts(Prompter::Kind::Question), QStringList{"Really add 8 events to the calendar?"});
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.insertedCount(), 8);

        const auto series = office.series();
        QCOMPARE(series.size(), 8);
        QCOMPARE(series.keys(),
                 (QList<QDate>{QDate(2023, 3, 9), QDate(2023, 3, 10), QDate(2023, 3, 13), QDate(2023, 3, 14),
                               QDate(2023, 3, 15), QDate(2023, 3, 16), QDate(2023, 3, 17), QDate(2023, 3, 20)}));
        // Seeded with the master's Recno, so a copy that reused the master's Recno or another
        // copy's Recno fails.
        QSet<QString> keys{office.masterRecno};
        for (auto it = series.begin(); it != series.end(); ++it) {
            const auto &copy = it.value();
            const QString recno = copy.value("Recno").toString();
            QVERIFY2(!keys.contains(recno), qPrintable(recno));
            keys.insert(recno);
            QCOMPARE(copy.value("MasterRecno").toString(), office.masterRecno);
            // Save rules: the alarm follows the copy's date, the change stamp
            // is the saver's.
            QCOMPARE(copy.value("AlarmDate").toDate(), it.key().addDays(-1));
            QCOMPARE(copy.value("AlarmTime").toTime(), QTime(9, 45));
            QCOMPARE(copy.value("EditDate").toDate(), QDate(2023, 3, 2));
            QCOMPARE(copy.value("EditTime").toTime(), QTime(14, 15));
            QCOMPARE(copy.value("EditWho").toString(), QStringLiteral("CD"));
            for (auto f = master.begin(); f != master.end(); ++f) {
                static const QStringList own{"Recno",     "Date",     "MasterRecno", "AlarmDate",
                                             "AlarmTime", "EditDate", "EditTime",    "EditWho"};
                if (!own.contains(f.key()))
                    QVERIFY2(copy.value(f.key()) == f.value(), qPrintable(f.key()));
            }
        }
        // The master plus the 8 copies.
        QCOMPARE(office.taskCount(), 9);
        // The master itself is unchanged by the dialog.
        QCOMPARE(office.masterValues(), master);
    }

    // A save that fails in the middle of the series keeps none of it; the
    // dialog stays open and a second OK inserts the whole series.
    void failedInsertKeepsNone_data() { test::addEngineRows(); }
    void failedInsertKeepsNone()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        Office office(engine);
        ScriptedPrompter prompter;
        // Keeps the table's own save rules and runs them first in the wrapper, so the first two
        // saves behave normally and the third throws.
        const auto rules = office.dm.tblEvents.beforePost;
        int saves = 0;
        office.dm.tblEvents.beforePost = [&](Table &t) {
            rules(t);
            if (++saves == 3)
                throw EngineError(EngineErrorCode::IO, "The disk is full.");
        };
        RepeatDialog dlg(office.dm.tblEvents);
        chooseWeekdays(&dlg);
        child<QPushButton>(&dlg, "btPreview")->click();
        prompter.answer(true);
        child<QPushButton>(&dlg, "btOK")->click();
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{"The disk is full."});
        // The failure on the third of nine saves leaves no copy at all: the dialog is not
        // accepted, nothing counts as inserted, the series is empty, and the handle is back in
        // Browse state rather than stuck mid-edit.
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(dlg.insertedCount(), 0);
        QVERIFY(office.series().isEmpty());
        QCOMPARE(office.taskCount(), 1);
        QCOMPARE(office.dm.tblEvents.state(), Table::State::Browse);

        // With the original rules back, saves counts on but no longer throws, and a second OK
        // inserts all nine.
        office.dm.tblEvents.beforePost = rules;
        prompter.answer(true);
        child<QPushButton>(&dlg, "btOK")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.insertedCount(), 9);
        QCOMPARE(office.series().size(), 9);
    }

    void answeringNoInsertsNothing()
    {
        Office office("sqlite");
        ScriptedPrompter prompter;
        RepeatDialog dlg(office.dm.tblEvents);
        chooseWeekdays(&dlg);
        child<QPushButton>(&dlg, "btPreview")->click();
        // No to "Really add ..." closes nothing and saves nothing: only the master remains.
        prompter.answer(false);
        child<QPushButton>(&dlg, "btOK")->click();
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(office.taskCount(), 1);
    }

    // The editor's command: the master joins its own series after OK, and a
    // completed master is repeated only when the user says so.
    void repeatCommand()
    {
        Office office("sqlite");
        ScriptedPrompter prompter;
        prompter.answer(true); // "Really add ..."
        // Zero-delay callback with no context object. It runs once repeatTask has opened its modal
        // RepeatDialog and drives it through the nine weekday dates.
        QTimer::singleShot(0, [] {
            auto *dlg = qobject_cast<RepeatDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            chooseWeekdays(dlg);
            child<QPushButton>(dlg, "btPreview")->click();
            child<QPushButton>(dlg, "btOK")->click();
        });
        QCOMPARE(repeatTask(office.dm), 9);
        // After the command, the handle is back on the master, and the master's MasterRecno is its
        // own Recno, so the series counts 10: the master plus nine copies.
        QCOMPARE(office.dm.tblEvents.asString("Recno"), office.masterRecno);
        QCOMPARE(office.masterValues().value("MasterRecno").toString(), office.masterRecno);
        QCOMPARE(office.series().size(), 10);
    }

    void repeatCommandOnACompletedTask()
    {
        Office office("sqlite");
        office.dm.tblEvents.edit();
        // Left unposted, in edit state. The checks below show that Done is saved even when the
        // user declines to repeat.
        office.dm.tblEvents.setValue("Done", true); // saved by the command itself
        ScriptedPrompter prompter;
        prompter.answer(false);
        // No to the completed-task question returns 0 without opening the dialog and leaves
        // MasterRecno empty.
        QCOMPARE(repeatTask(office.dm), 0);
        QCOMPARE(prompter.texts(), QStringList{"Really repeat a completed task?"});
        QVERIFY(office.masterValues().value("Done").toBool());
        QVERIFY(office.masterValues().value("MasterRecno").toString().isEmpty());

        prompter.clear();
        prompter.answer(true);
        QTimer::singleShot(0, [] {
            auto *dlg = qobject_cast<RepeatDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            child<QPushButton>(dlg, "btCancel")->click();
        });
        // Yes followed by Cancel in the dialog also returns 0. The master gets no MasterRecno and
        // the handle stays on it.
        QCOMPARE(repeatTask(office.dm), 0);
        QCOMPARE(prompter.texts(), QStringList{"Really repeat a completed task?"});
        QVERIFY(office.masterValues().value("MasterRecno").toString().isEmpty());
        QCOMPARE(office.dm.tblEvents.asString("Recno"), office.masterRecno);
    }
};

QTEST_MAIN(TestRepeatDialog)
#include "tst_repeatdialog.moc"
