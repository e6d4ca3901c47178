// The filter dialog's rules: controls write the filter at once, a click in
// a list switches that list's filter on, All/None, Clear keeps the choices,
// the date range through the date-range dialog, the status title, and the
// settings stored when the dialog closes.
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/HistoryComboBox.h"
#include "gui/common/TitleLabel.h"
#include "gui/filters/FilterDialog.h"
#include "gui/filters/FilterPickView.h"
#include "support/FixedWorld.h"
#include "support/TempSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace dv;

namespace {

// Dialog built over a FilterSettings filled with three categories, two users and five priority
// names; the clock is fixed at 13 March 2024 10:00 with user AB, and settings come from an empty
// temporary store. Controls write into settings, so the tests read results from there.
struct Fixture {
    test::FixedWorld world{QDateTime(QDate(2024, 3, 13), QTime(10, 0)), QStringLiteral("AB")};
    TempSettings temp;
    FilterSettings settings;
    std::unique_ptr<FilterDialog> dialog;

    Fixture()
    {
        settings.setCategoryEntries({"Home", "Work", "Travel"});
        settings.setUserEntries({"AB\tAnn Baker", "JD\tJohn Doe"});
        settings.priorityNames = QStringList{"1 - Urgent", "2 - High", "3 - Med", "4 - Low", "5 - None"};
        // Loaded from a fresh temporary store; layoutAndCaptions shows this leaves every user
        // chosen and the start date at today.
        settings.load(temp.store());
        dialog = std::make_unique<FilterDialog>(settings, temp.store());
    }
    template<typename T>
    T *find(const char *name)
    {
        // Looked up by object name; qFatal aborts the run with the name instead of letting a
        // missing control crash on a null pointer later.
        T *w = dialog->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Only for push buttons; check boxes and other controls go through find.
    void click(const char *button) { find<QPushButton>(button)->click(); }
};

} // namespace

class TestFilterDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The dialog opens on its first tab, Categories.
    void layoutAndCaptions()
    {
        Fixture f;
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Task and To-do Filters"));
        auto *pages = f.find<QTabWidget>("PageControl1");
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
        QCOMPARE(tabs, (QStringList{"Categories", "Who to", "Who from", "Subject", "Dates", "Other"}));
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(f.find<QCheckBox>("cbPriority1")->text(), QStringLiteral("1 - Urgent"));
        QCOMPARE(f.find<QCheckBox>("cbPriority5")->text(), QStringLiteral("5 - None"));
        QCOMPARE(f.find<QCheckBox>("cbMonday")->text(), QStringLiteral("Mon"));
        QCOMPARE(f.find<QCheckBox>("cbSunday")->text(), QStringLiteral("Sun"));
        // With no stored range, the start label shows the fixed today in long form.
        QCOMPARE(f.find<QLabel>("lblStartDate")->text(), QStringLiteral("Wednesday, 13 March 2024"));
        QVERIFY(f.find<QPushButton>("btOK")->isDefault());
        auto *who = f.find<FilterPickView>("lbWhoTo");
        // A user entry such as "JD\tJohn Doe" is split at the tab into a code column and a name
        // column.
        QCOMPARE(who->topLevelItem(1)->text(0), QStringLiteral("JD"));
        QCOMPARE(who->topLevelItem(1)->text(1), QStringLiteral("John Doe"));
        QVERIFY(who->isChecked(0) && who->isChecked(1)); // nothing stored: every user chosen
    }

    // Each row ticks a single box, which on its own must make the filter active.
    void everyBoxWritesTheFilterAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("exclude done") << "cbDone";
        QTest::newRow("exclude not done") << "cbNotDone";
        QTest::newRow("priority") << "cbPriority";
        QTest::newRow("private") << "cbPrivate";
        QTest::newRow("everyone") << "cbEveryone";
        QTest::newRow("categories") << "cbCategory";
        QTest::newRow("who to") << "cbWhoTo";
        QTest::newRow("who from") << "cbWhoFrom";
        QTest::newRow("subject") << "cbSubject";
        QTest::newRow("date range") << "cbDateRange";
        QTest::newRow("day of week") << "cbDayOfWeek";
    }
    void everyBoxWritesTheFilterAtOnce()
    {
        QFETCH(QString, box);
        Fixture f;
        // Counts filterChanged emissions; exactly one is expected for one click.
        QSignalSpy changed(f.dialog.get(), &FilterDialog::filterChanged);
        auto *title = f.find<TitleLabel>("lblTitle");
        QCOMPARE(title->text(), QStringLiteral("Filters : Off"));
        // Blue while the filter is off, red once it is on.
        QCOMPARE(title->textColor(), QColor(Qt::blue));
        QVERIFY(!filterIsActive(f.settings));
        f.dialog->findChild<QCheckBox *>(box)->click();
        QVERIFY(filterIsActive(f.settings));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(title->text(), QStringLiteral("Filters : On"));
        QCOMPARE(title->textColor(), QColor(Qt::red));
    }

    void clickInAListSwitchesItsFilterOn()
    {
        Fixture f;
        auto *list = f.find<FilterPickView>("lbCategory");
        // None clears every tick, yet the category filter box stays off.
        f.click("btNoneCat");
        QVERIFY(!f.settings.categoryFilter); // All/None leave the filter box alone
        QCOMPARE(f.settings.categories.selectedCount(), 0);
        // Row 1 of Home, Work, Travel is Work; ticking it switches the category filter on with
        // Work alone.
        list->toggleRow(1);
        QVERIFY(f.settings.categoryFilter);
        QCOMPARE(f.settings.categories.selectedEntries(), QStringList{"Work"});
        // Even when the click takes the last tick away.
        f.find<QCheckBox>("cbCategory")->setChecked(false);
        list->toggleRow(1);
        QVERIFY(f.settings.categoryFilter);
        QCOMPARE(f.settings.categories.selectedCount(), 0);
        f.click("btAllCat");
        QCOMPARE(f.settings.categories.selectedCount(), 3);

        auto *whoFrom = f.find<FilterPickView>("lbWhoFrom");
        // A real mouse click on row 0 (AB); since every user starts chosen, the click unticks AB,
        // leaving only JD and switching the who-from filter on.
        QTest::mouseClick(whoFrom->viewport(), Qt::LeftButton, {},
                          whoFrom->visualItemRect(whoFrom->topLevelItem(0)).center());
        QVERIFY(f.settings.whoFromFilter);
        QCOMPARE(f.settings.whoFrom.selectedEntries(), QStringList{"JD\tJohn Doe"});
    }

    void clearKeepsTheChoices()
    {
        Fixture f;
        // Unticking row 0 removes Home, so the selection is Work and Travel.
        f.find<FilterPickView>("lbCategory")->toggleRow(0); // category filter on, Home off
        f.find<QComboBox>("txtSubject")->setEditText(QStringLiteral("lunch"));
        f.find<QCheckBox>("cbSubject")->setChecked(true);
        f.find<QCheckBox>("cbDone")->setChecked(true);
        f.find<QCheckBox>("cbPriority2")->setChecked(true);
        f.find<QCheckBox>("cbTuesday")->setChecked(true);
        f.find<QCheckBox>("cbDayOfWeek")->setChecked(true);
        QSignalSpy cleared(f.dialog.get(), &FilterDialog::cleared);
        // Clear emits cleared once and switches every filter box off, but keeps the selection,
        // subject text, priority and weekday ticks that were set.
        f.click("btClear");
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!filterIsActive(f.settings));
        QCOMPARE(f.find<TitleLabel>("lblTitle")->text(), QStringLiteral("Filters : Off"));
        QVERIFY(!f.find<QCheckBox>("cbCategory")->isChecked());
        QCOMPARE(f.settings.categories.selectedEntries(), (QStringList{"Work", "Travel"}));
        QCOMPARE(f.settings.subjectText, QStringLiteral("lunch"));
        // Index 1 is read for both cbPriority2 and cbTuesday.
        QVERIFY(f.settings.priorityAllowed[1]);
        QVERIFY(f.settings.weekdayAllowed[1]);
        // Switching the category filter on again brings its selection back.
        f.find<QCheckBox>("cbCategory")->setChecked(true);
        QCOMPARE(f.settings.categories.selectedEntries(), (QStringList{"Work", "Travel"}));
    }

    void colouredPanelsToggleTheirBoxes()
    {
        Fixture f;
        // The dialog has to be shown for the mouse clicks on the panels to reach them.
        f.dialog->show();
        auto *panel = f.find<QLabel>("pnlNotDone");
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(Qt::red)); // the options' not-done colour
        // Clicking the label itself ticks the matching exclude box.
        QTest::mouseClick(panel, Qt::LeftButton);
        QVERIFY(f.settings.excludeNotDone);
        QTest::mouseClick(f.find<QLabel>("pnlDone"), Qt::LeftButton);
        QVERIFY(f.settings.excludeDone);
    }

    void privateChoiceAndSubjectOptions()
    {
        Fixture f;
        // Private-only is the default choice.
        QVERIFY(f.find<QRadioButton>("rbPrivateOnly")->isChecked());
        f.find<QRadioButton>("rbNonPrivate")->setChecked(true);
        QVERIFY(!f.settings.privateOnly);
        // Index 1 means "does not contain".
        f.find<QComboBox>("cmbContains")->setCurrentIndex(1);
        QVERIFY(f.settings.subjectDoesNotContain);
        // Index 3 maps to the completion date.
        f.find<QComboBox>("cmbWhichDate")->setCurrentIndex(3);
        QCOMPARE(f.settings.whichDate, int(FilterSettings::CompletionDate));
        f.find<QCheckBox>("cbSubWhole")->setChecked(true);
        f.find<QCheckBox>("cbSubCase")->setChecked(true);
        QVERIFY(f.settings.subjectWholeWord && f.settings.subjectCaseSensitive);
    }

    void selectDateRangeSwitchesTheDateFilterOn()
    {
        Fixture f;
        DateSpan asked;
        // The injected picker records the span it is given and answers with February 2024, whose
        // 29th is a Thursday.
        f.dialog->setDatePicker([&](const DateSpan &input, QWidget *) -> std::optional<DateSpan> {
            asked = input;
            return DateSpan{QDate(2024, 2, 1), QDate(2024, 2, 29)};
        });
        f.click("btSelectDates");
        // With no stored range, the picker is given today to today.
        QCOMPARE(asked, (DateSpan{QDate(2024, 3, 13), QDate(2024, 3, 13)}));
        // Taking a range from the picker ticks the date-range box as well.
        QVERIFY(f.settings.dateRangeFilter);
        QCOMPARE(f.settings.startDate, QDate(2024, 2, 1));
        QCOMPARE(f.settings.endDate, QDate(2024, 2, 29));
        QVERIFY(f.find<QCheckBox>("cbDateRange")->isChecked());
        QCOMPARE(f.find<QLabel>("lblEndDate")->text(), QStringLiteral("Thursday, 29 February 2024"));

        // Cancel changes nothing.
        f.find<QCheckBox>("cbDateRange")->setChecked(false);
        // An empty optional stands for Cancel: the box stays off and the dates keep their February
        // values.
        f.dialog->setDatePicker([](const DateSpan &, QWidget *) { return std::optional<DateSpan>(); });
        f.click("btSelectDates");
        QVERIFY(!f.settings.dateRangeFilter);
        QCOMPARE(f.settings.startDate, QDate(2024, 2, 1));
    }

    void closingStoresTheSettingsAndTheSubjectHistory()
    {
        Fixture f;
        f.dialog->show();
        f.find<QCheckBox>("cbDone")->setChecked(true);
        f.find<QComboBox>("txtSubject")->setEditText(QStringLiteral("payroll"));
        QSignalSpy ok(f.dialog.get(), &FilterDialog::okPressed);
        // OK emits okPressed, hides the dialog and writes the settings and the subject history.
        f.click("btOK");
        QCOMPARE(ok.count(), 1);
        QVERIFY(!f.dialog->isVisible());
        SettingsStore &store = f.temp.store();
        QVERIFY(store.readBool("Filter", "Done", false));
        QCOMPARE(store.readString("Filter", "Subjtext"), QStringLiteral("payroll"));
        // The typed subject is also stored as history item 0.
        QCOMPARE(store.readString("txtSearch", "txtSubject_Item0"), QStringLiteral("payroll"));

        // Closed another way (the window's close button): stored too.
        f.dialog->show();
        f.find<QCheckBox>("cbDone")->setChecked(false);
        // Closing by close() stores as OK does, so Done reads false even with true as the
        // fallback.
        f.dialog->close();
        QVERIFY(!store.readBool("Filter", "Done", true));
    }

    void historyItemCanBeRemoved()
    {
        Fixture f;
        auto *box = f.find<HistoryComboBox>("txtSubject");
        box->setEditText(QStringLiteral("lunch"));
        // Each rememberText puts the current text in front, so the later "plan" sits at index 0.
        box->rememberText();
        box->setEditText(QStringLiteral("plan"));
        box->rememberText();
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("plan"));
        QCOMPARE(box->currentText(), QStringLiteral("plan")); // refilling keeps the text
        box->setEditText(QStringLiteral("lunch"));
        // Removing the current text leaves only plan, and the stored count goes down to 1.
        box->removeCurrentFromHistory();
        QCOMPARE(box->history().items(), QStringList{"plan"});
        QCOMPARE(f.temp.store().readInteger("txtSearch", "txtSubject_Count", -1), 1);
    }

    // Priority names come from the priority file: shown as written, an '&'
    // in one neither hidden nor taken as an Alt letter of the dialog.
    // Each Alt-letter of a page works its own control: on the Dates page the
    // two filter boxes have letters of their own, and Info and Clear have
    // one on every page.
    void altLettersOfThePages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("control");
        QTest::newRow("Dates, Alt+F") << "tsDates" << int(Qt::Key_F) << "cbDateRange";
        QTest::newRow("Dates, Alt+W") << "tsDates" << int(Qt::Key_W) << "cbDayOfWeek";
        QTest::newRow("Dates, Alt+L") << "tsDates" << int(Qt::Key_L) << "btClear";
        QTest::newRow("Subject, Alt+L") << "tsSubject" << int(Qt::Key_L) << "btClear";
    }
    void altLettersOfThePages()
    {
        QFETCH(QString, page);
        QFETCH(int, key);
        QFETCH(QString, control);
        Fixture f;
        auto *pages = f.find<QTabWidget>("PageControl1");
        // The page is chosen before the dialog is shown, so the Alt letters are those of that
        // page.
        pages->setCurrentWidget(pages->findChild<QWidget *>(page));
        QCOMPARE(pages->currentWidget()->objectName(), page);
        f.dialog->show();
        QApplication::setActiveWindow(f.dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        auto *target = f.dialog->findChild<QAbstractButton *>(control);
        QVERIFY(target);
        QSignalSpy clicked(target, &QAbstractButton::clicked);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        // Polled, because a click from a mnemonic finishes after a short animation.
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(f.find<QPushButton>("btInfo")->text(), QString("&Info"));
    }

    // Tab on the Dates page: the boxes in reading order, then the buttons.
    void datesPageTabOrder()
    {
        Fixture f;
        auto *pages = f.find<QTabWidget>("PageControl1");
        pages->setCurrentWidget(pages->findChild<QWidget *>("tsDates"));
        f.dialog->show();
        QApplication::setActiveWindow(f.dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        // Tabbing starts from the date-range box; 14 Tab presses give 15 names, ending at Help.
        f.find<QCheckBox>("cbDateRange")->setFocus();
        QStringList order{"cbDateRange"};
        for (int i = 0; i < 14; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"cbDateRange", "btSelectDates", "cmbWhichDate", "cbDayOfWeek", "cbMonday",
                                     "cbTuesday", "cbWednesday", "cbThursday", "cbFriday", "cbSaturday", "cbSunday",
                                     "btOK", "btInfo", "btClear", "btHelp"}));
    }

    void priorityNamesShowAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        // Ampersands in priority names must neither disappear nor become Alt letters.
        QTest::newRow("ampersand") << "1 - R&D";
        QTest::newRow("leading ampersand") << "&Urgent";
        // A tag must come back unchanged in the box text.
        QTest::newRow("tag") << "<b>High</b>";
    }
    void priorityNamesShowAsWritten()
    {
        QFETCH(QString, name);
        Fixture f;
        f.settings.priorityNames[0] = name;
        // showSettings reloads the edited name into the controls.
        f.dialog->showSettings();
        auto *box = f.find<QCheckBox>("cbPriority1");
        // The box text doubles each ampersand; turning "&&" back into "&" has to give the name as
        // written.
        QCOMPARE(QString(box->text()).replace("&&", "&"), name);
        // An empty mnemonic means the name gives the box no Alt letter.
        QVERIFY(QKeySequence::mnemonic(box->text()).isEmpty());
    }
};

QTEST_MAIN(TestFilterDialog)
#include "tst_filterdialog.moc"
