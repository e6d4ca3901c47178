// Every dialog of the program read from the keyboard: on each page that
// shows at one time (the window's own controls and the current page of each
// tab widget or wizard), no Alt-letter is given to two controls, so each
// letter reaches the control its caption promises.
#include "core/common/Prompter.h"
#include "core/messaging/Broadcasts.h"
#include "core/messaging/TdmMsg.h"
#include "core/options/Options.h"
#include "gui/editing/TfrmCategory.h"
#include "gui/editing/TfrmEditNonTask.h"
#include "gui/editing/TfrmEditTask.h"
#include "gui/editing/TfrmGetMinutes.h"
#include "gui/editing/TfrmPickDate.h"
#include "gui/editing/TfrmTimePopup.h"
#include "gui/filters/TfrmDateRange.h"
#include "gui/filters/TfrmFilter.h"
#include "gui/filters/TfrmFilterInfo.h"
#include "gui/holidays/TfrmEditHoliday.h"
#include "gui/holidays/TfrmHoliday.h"
#include "gui/holidays/TfrmHolidayWizard.h"
#include "gui/holidays/TfrmImport.h"
#include "gui/holidays/TfrmShowHolidays.h"
#include "gui/messaging/TfrmBroadCast.h"
#include "gui/messaging/TfrmBroadCastReceive.h"
#include "gui/messaging/TfrmMsgBrowse.h"
#include "gui/messaging/TfrmMsgDriver.h"
#include "gui/messaging/TfrmMsgNew.h"
#include "gui/messaging/TfrmMsgReceive.h"
#include "gui/messaging/TfrmMsgSend.h"
#include "gui/options/TfrmColor.h"
#include "gui/options/TfrmOptions.h"
#include "gui/repeat/TfrmRecur.h"
#include "gui/search/TfrmBrowse.h"
#include "gui/search/TfrmSearch.h"
#include "gui/startup/TfrmGetWho.h"
#include "gui/startup/TfrmNewPassword.h"
#include "gui/startup/TfrmWho.h"
#include "support/DialogKeys.h"
#include "support/OfficeFixture.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace dv;

class TestDialogMnemonics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mnemonicsAreUniquePerPage()
    {
        OfficeFixture office(QDate(2026, 3, 20));
        ScriptedPrompter prompter;
        DataModule &dm = office.data();
        TdmMsg msg(office.store());
        msg.openAll();
        QTemporaryDir dir;
        Options options = Options::current();

        using Make = std::function<std::unique_ptr<QWidget>()>;
        const QList<Make> dialogs{
            // Mail and broadcasts.
            [&] { return std::make_unique<TfrmMsgDriver>(msg, [&] { return &dm; }); },
            [&] {
                msg.tblMsgReply.append();
                return std::make_unique<TfrmMsgSend>(msg);
            },
            [&] { return std::make_unique<TfrmMsgReceive>(msg, true); },
            [&] { return std::make_unique<TfrmMsgNew>(msg); },
            [&] { return std::make_unique<TfrmMsgBrowse>(msg, [&] { return &dm; }); },
            [&] { return std::make_unique<TfrmBroadCast>(office.store(), QStringLiteral("ABC")); },
            [&] { return std::make_unique<TfrmBroadCastReceive>(Broadcasts::Received{}, false); },
            // Filters, search and browse.
            [&] { return std::make_unique<TfrmFilter>(office.filter(), office.settings()); },
            [&] { return std::make_unique<TfrmFilterInfo>(office.filter()); },
            [&] {
                return std::make_unique<TfrmDateRange>(DateSpan{QDate(2026, 3, 1), QDate(2026, 3, 31)});
            },
            [&] { return std::make_unique<TfrmSearch>(office.store(), TfrmSearch::Target{}); },
            [&] { return std::make_unique<TfrmBrowse>(dm); },
            // The editors and their pickers.
            [&] {
                dm.tblEvents.append();
                dm.tblEvents.setValue(QStringLiteral("Date"), QDate(2026, 3, 20));
                return std::make_unique<TfrmEditTask>(dm);
            },
            [&] {
                dm.tblTodo.append();
                return std::make_unique<TfrmEditNonTask>(dm);
            },
            [&] { return std::make_unique<TfrmCategory>(dm.tblCat, false); },
            [&] { return std::make_unique<TfrmPickDate>(); },
            [&] { return std::make_unique<TfrmGetMinutes>(); },
            [&] { return std::make_unique<TfrmTimePopup>(); },
            [&] { return std::make_unique<TfrmRecur>(dm.tblEvents); },
            // Holidays.
            [&] { return std::make_unique<TfrmHoliday>(dm); },
            [&] {
                dm.tblHoliday.append();
                return std::make_unique<TfrmEditHoliday>(dm.tblHoliday, dm.tblUsers);
            },
            [&] { return std::make_unique<TfrmHolidayWizard>(office.store(), dm.tblUsers); },
            [&] { return std::make_unique<TfrmImport>(dm.tblHoliday); },
            [&] { return std::make_unique<TfrmShowHolidays>(QStringList(), QDate(2026, 3, 20)); },
            // Options and start-up.
            [&] {
                TfrmOptions::Context ctx;
                ctx.programFolder = dir.filePath(QStringLiteral("bin"));
                ctx.dataFolder = dir.filePath(QStringLiteral("data"));
                ctx.categoryNames = [] { return QStringList{QStringLiteral("Meeting")}; };
                return std::make_unique<TfrmOptions>(office.settings(), options, ctx);
            },
            [&] { return std::make_unique<TfrmColor>(); },
            [&] { return std::make_unique<TfrmWho>(dm.tblUsers); },
            [&] { return std::make_unique<TfrmNewPassword>(dm.tblUsers); },
            [&] {
                return std::make_unique<TfrmGetWho>(office.store(), QStringList(), office.settings(),
                                                    QStringLiteral("DESK1"));
            },
        };
        QStringList clashes;
        for (const Make &make : dialogs) {
            std::unique_ptr<QWidget> dialog = make();
            clashes << test::mnemonicClashes(dialog.get());
            dialog.reset();
            for (Table *t : {&dm.tblEvents, &dm.tblTodo, &dm.tblHoliday, &msg.tblMsgReply}) {
                if (t->state() == Table::State::Insert || t->state() == Table::State::Edit)
                    t->cancel();
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(QLatin1Char('\n') + clashes.join(QLatin1Char('\n'))));
    }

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
        QTEST(c.isNull() ? QString() : QString(c), "letter");
    }
};

QTEST_MAIN(TestDialogMnemonics)
#include "tst_dialogmnemonics.moc"
