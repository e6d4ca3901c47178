// Every dialog of the program read from the keyboard: on each page that
// shows at one time (the window's own controls and the current page of each
// tab widget or wizard), no Alt-letter is given to two controls, so each
// letter reaches the control its caption promises.
#include "core/common/Prompter.h"
#include "core/messaging/Broadcasts.h"
#include "core/messaging/MessageStore.h"
#include "core/options/Options.h"
#include "gui/alarmmonitor/ReminderWindow.h"
#include "gui/common/ShowHolidaysDialog.h"
#include "gui/editing/CategoryPicker.h"
#include "gui/editing/DatePickerDialog.h"
#include "gui/editing/DurationDialog.h"
#include "gui/editing/TaskEditor.h"
#include "gui/editing/TimePopup.h"
#include "gui/editing/TodoEditor.h"
#include "gui/exchange/IcsImportDialog.h"
#include "gui/exchange/WebCalDialog.h"
#include "gui/filters/DateRangeDialog.h"
#include "gui/filters/FilterDialog.h"
#include "gui/filters/FilterInfoDialog.h"
#include "gui/holidays/HolidayEditor.h"
#include "gui/holidays/HolidayImportDialog.h"
#include "gui/holidays/HolidayList.h"
#include "gui/holidays/HolidayWizard.h"
#include "gui/messaging/BroadcastDialog.h"
#include "gui/messaging/BroadcastPopup.h"
#include "gui/messaging/MailBrowser.h"
#include "gui/messaging/MailDialog.h"
#include "gui/messaging/MessageComposer.h"
#include "gui/messaging/MessageReader.h"
#include "gui/messaging/NewMessagesList.h"
#include "gui/options/OptionsDialog.h"
#include "gui/options/SetColorDialog.h"
#include "gui/planning/ActivityGridView.h"
#include "gui/planning/MoveForwardDialog.h"
#include "gui/planning/StatisticsDialog.h"
#include "gui/planning/SystemInfoDialog.h"
#include "gui/planning/YearView.h"
#include "gui/repeat/RepeatDialog.h"
#include "gui/search/BrowseWindow.h"
#include "gui/search/SearchWindow.h"
#include "gui/startup/LoginDialog.h"
#include "gui/startup/NewPasswordDialog.h"
#include "gui/startup/UserPicker.h"
#include "gui/sysutil/SupervisorLoginDialog.h"
#include "gui/sysutil/SystemUtilitiesWindow.h"
#include "gui/transfer/TransferInDialog.h"
#include "gui/transfer/TransferOutDialog.h"
#include "gui/version/AboutBox.h"
#include "gui/version/VersionCheckDialog.h"
#include "support/DialogKeys.h"
#include "support/OfficeFixture.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace dv;

// Collects Alt-letter clashes from every dialog and checks how a letter is read from a caption.
class TestDialogMnemonics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Builds each dialog in turn, gathers its clashes, frees it, and then cancels any row a
    // factory left pending. All clashes are reported together at the end.
    void mnemonicsAreUniquePerPage()
    {
        // One fixture dated 20 March 2026 and one message store serve every dialog; the factories
        // below capture them by reference.
        OfficeFixture office(QDate(2026, 3, 20));
        ScriptedPrompter prompter;
        DataModule &dm = office.data();
        MessageStore msg(office.store());
        // The message tables are opened once, before any mail dialog reads them.
        msg.openAll();
        QTemporaryDir dir;
        // A copy of the current options goes to OptionsDialog, which receives it as options.
        Options options = Options::current();

        using Make = std::function<std::unique_ptr<QWidget>()>;
        // The factories are lambdas, so each dialog is built only when the loop reaches it, after
        // the previous dialog has been freed and its rows cancelled.
        const QList<Make> dialogs{
            // Mail and broadcasts.
            [&] { return std::make_unique<MailDialog>(msg, [&] { return &dm; }); },
            [&] {
                // The composer works on a new reply row, so one is appended first. The loop
                // cancels it afterwards.
                msg.tblMsgReply.append();
                return std::make_unique<MessageComposer>(msg);
            },
            [&] { return std::make_unique<MessageReader>(msg, true); },
            [&] { return std::make_unique<NewMessagesList>(msg); },
            [&] { return std::make_unique<MailBrowser>(msg, [&] { return &dm; }); },
            [&] { return std::make_unique<BroadcastDialog>(office.store(), QStringLiteral("ABC")); },
            [&] { return std::make_unique<BroadcastPopup>(Broadcasts::Received{}, false); },
            // Filters, search and browse.
            [&] { return std::make_unique<FilterDialog>(office.filter(), office.settings()); },
            [&] { return std::make_unique<FilterInfoDialog>(office.filter()); },
            [&] {
                return std::make_unique<DateRangeDialog>(DateSpan{QDate(2026, 3, 1), QDate(2026, 3, 31)});
            },
            [&] { return std::make_unique<SearchWindow>(office.store(), SearchWindow::Target{}); },
            [&] { return std::make_unique<BrowseWindow>(dm); },
            // The editors and their pickers.
            [&] {
                // The task editor edits the current event row, so a new row is appended and given
                // a date before the editor is built.
                dm.tblEvents.append();
                dm.tblEvents.setValue(QStringLiteral("Date"), QDate(2026, 3, 20));
                return std::make_unique<TaskEditor>(dm);
            },
            [&] {
                dm.tblTodo.append();
                return std::make_unique<TodoEditor>(dm);
            },
            [&] { return std::make_unique<CategoryPicker>(dm.tblCat, false); },
            [&] { return std::make_unique<DatePickerDialog>(); },
            [&] { return std::make_unique<DurationDialog>(); },
            [&] { return std::make_unique<TimePopup>(); },
            [&] { return std::make_unique<RepeatDialog>(dm.tblEvents); },
            // Holidays.
            [&] { return std::make_unique<HolidayList>(dm); },
            [&] {
                // The holiday editor edits the newly appended holiday row.
                dm.tblHoliday.append();
                return std::make_unique<HolidayEditor>(dm.tblHoliday, dm.tblUsers);
            },
            [&] { return std::make_unique<HolidayWizard>(office.store(), dm.tblUsers); },
            [&] { return std::make_unique<HolidayImportDialog>(dm.tblHoliday); },
            [&] { return std::make_unique<ShowHolidaysDialog>(QStringList(), QDate(2026, 3, 20)); },
            // Export and publishing.
            [&] { return std::make_unique<WebCalDialog>(dm, QDate(2026, 3, 20)); },
            [&] { return std::make_unique<IcsImportDialog>(IcsImportPlan{}); },
            // The alarm monitor's reminders.
            [&] { return std::make_unique<ReminderWindow>(); },
            // Planning views.
            [&] {
                // Only the tables and the date are set; both callbacks are left empty.
                return std::make_unique<YearView>(YearView::Context{.colorHandle = &dm.tblColorEvents,
                                                                    .holidays = &dm.tblHoliday,
                                                                    .date = QDate(2026, 3, 20),
                                                                    .pickDate = {},
                                                                    .editFilter = {}});
            },
            [&] {
                return std::make_unique<ActivityGridView>(ActivityGridView::Context{.data = &dm, .editFilter = {}});
            },
            [&] { return std::make_unique<StatisticsDialog>(office.store(), std::function<bool()>()); },
            [&] {
                return std::make_unique<MoveForwardDialog>(office.store(), QStringLiteral("ABC"), QDate(2026, 3, 20));
            },
            [&] { return std::make_unique<SystemInfoDialog>(SystemInfo::Facts{}); },
            // Help.
            [&] { return std::make_unique<VersionCheckDialog>(); },
            [&] { return std::make_unique<AboutBox>(); },
            // Transfer to and from another computer.
            [&] { return std::make_unique<TransferOutDialog>(dm, std::function<bool()>()); },
            [&] { return std::make_unique<TransferInDialog>(dm); },
            [&] { return std::make_unique<TransferSummaryDialog>(QStringLiteral("Events added")); },
            // Options and start-up.
            [&] {
                OptionsDialog::Context ctx;
                ctx.programFolder = dir.filePath(QStringLiteral("bin"));
                ctx.dataFolder = dir.filePath(QStringLiteral("data"));
                ctx.categoryNames = [] { return QStringList{QStringLiteral("Meeting")}; };
                return std::make_unique<OptionsDialog>(office.settings(), options, ctx);
            },
            [&] { return std::make_unique<SetColorDialog>(); },
            [&] { return std::make_unique<UserPicker>(dm.tblUsers); },
            [&] { return std::make_unique<NewPasswordDialog>(dm.tblUsers); },
            [&] {
                return std::make_unique<LoginDialog>(office.store(), QStringList(), office.settings(),
                                                     QStringLiteral("DESK1"));
            },
            // The administrator's window (dvadmin).
            [&] {
                return std::make_unique<SystemUtilitiesWindow>(office.store(), QStringLiteral("PLANDEX"),
                                                               QStringLiteral("DESK1"));
            },
            [&] { return std::make_unique<SupervisorLoginDialog>(); },
        };
        QStringList clashes;
        for (const Make &make : dialogs) {
            // The dialog is freed before the next one is built, so two dialogs never exist at
            // once.
            std::unique_ptr<QWidget> dialog = make();
            clashes << test::mnemonicClashes(dialog.get());
            dialog.reset();
            // Rows appended by the factories are still in Insert state. Cancelling them means the
            // next factory's append does not start while a row is pending.
            for (Table *t : {&dm.tblEvents, &dm.tblTodo, &dm.tblHoliday, &msg.tblMsgReply}) {
                if (t->state() == Table::State::Insert || t->state() == Table::State::Edit)
                    t->cancel();
            }
        }
        // All clashes are printed, one per line, with a leading newline so the list starts below
        // the failure header.
        QVERIFY2(clashes.isEmpty(), qPrintable(QLatin1Char('\n') + clashes.join(QLatin1Char('\n'))));
    }

    // The letter comes back lower case. "&&" is an escaped ampersand that marks no letter, and the
    // first single '&' after it does mark one.
    void mnemonicLetters_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("letter");
        QTest::newRow("first") << "&Send"
                               << "s";
        QTest::newRow("inside") << "C&lear"
                                << "l";
        QTest::newRow("an ampersand is no letter") << "Tom && Jerry"
                                                   << "";
        QTest::newRow("after an ampersand") << "A && &B"
                                            << "b";
        QTest::newRow("none") << "Close"
                              << "";
    }
    void mnemonicLetters()
    {
        QFETCH(QString, caption);
        const QChar c = test::mnemonicOf(caption);
        // mnemonicOf returns a null QChar when there is no letter, which becomes an empty string
        // here to match the "letter" column.
        QTEST(c.isNull() ? QString() : QString(c), "letter");
    }
};

QTEST_MAIN(TestDialogMnemonics)
#include "tst_dialogmnemonics.moc"
