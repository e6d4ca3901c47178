// "Publish Monthly Calendar as HTML": its two modes, the checks of the file
// and folder names, the folder question, the browser, and what it keeps in
// section "WebCal".
#include "core/common/Prompter.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/common/FilePick.h"
#include "gui/exchange/WebCalDialog.h"
#include "support/DialogKeys.h"
#include "support/FixedWorld.h"
#include "support/TempSettings.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace dv;

namespace {

// A store with one task of ANN's on 9 March 2001 and one of BOB's that is
// private; ANN logged in, settings in a folder of their own.
struct Office {
    // The members below are built in declaration order before this body runs, so the store exists
    // when the rows are inserted, and data is made from the store declared just before it.
    Office()
    {
        test::insertRows(store.store(), TableNames::Events,
                         {{{"Recno", "T1"},
                           {"Date", QDate(2001, 3, 9)},
                           {"Time", QTime(9, 30)},
                           {"Subject", "<b>&\""},
                           {"Category", "Work"},
                           {"Who", "ANN;"},
                           {"Private", false}},
                          {{"Recno", "T2"},
                           {"Date", QDate(2001, 3, 9)},
                           {"Time", QTime(10, 0)},
                           {"Subject", "Bob secret"},
                           {"Category", "Bobs"},
                           {"Who", "BOB;"},
                           {"Private", true}}});
    }
    TempSettings settings;
    test::FixedWorld world{QDateTime(QDate(2001, 3, 9), QTime(8, 0)), QStringLiteral("ANN")};
    ScriptedPrompter prompter;
    test::TestStore store{QStringLiteral("sqlite")};
    DataModule data{store.store()};
    QTemporaryDir dir;
};

// Ends the whole run with the missing control's name through qFatal, rather than crashing on a
// null pointer later.
template<typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Gives an empty string when the file cannot be opened, so a missing page fails the contains
// checks instead of erroring.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestWebCalDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and undoes the process-wide hooks; the launcher in
    // launchesTheBrowser captures locals by reference, so left installed it would refer to a
    // finished test.
    void cleanup()
    {
        WebCalDialog::setBrowserLauncher({});
        setFilePickHandler({});
        FilterSettings::setInstance(nullptr);
    }

    void showsTheModeInTheTitle()
    {
        Office o;
        WebCalDialog d(o.data, QDate(2001, 3, 9));
        // Shown so isVisible below reflects the dialog's own hiding of boxes; in a hidden window
        // every child reports not visible.
        d.show();
        QCOMPARE(d.objectName(), QStringLiteral("frmWebCal"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Publish Monthly Calendar as HTML"));
        // The title text follows the month and year of the date given to the constructor.
        QCOMPARE(d.titleText(), QStringLiteral("Publish March 2001 as a web page"));
        QVERIFY(child<QRadioButton>(d, "rbMonth")->isChecked());
        QVERIFY(child<QLineEdit>(d, "edFile")->isVisible());
        // Month mode is the default: the file box is shown and the folder box hidden.
        QVERIFY(!child<QLineEdit>(d, "edFolder")->isVisible());
        child<QRadioButton>(d, "rbYear")->click();
        QCOMPARE(d.titleText(), QStringLiteral("Publish 2001 as a set of web pages"));
        QVERIFY(!child<QLineEdit>(d, "edFile")->isVisible());
        QVERIFY(child<QLineEdit>(d, "edFolder")->isVisible());
        // The notes box only with the details.
        child<QCheckBox>(d, "cbDetails")->setChecked(false);
        QVERIFY(!child<QCheckBox>(d, "cbNotes")->isVisible());
        child<QCheckBox>(d, "cbDetails")->setChecked(true);
        QVERIFY(child<QCheckBox>(d, "cbNotes")->isVisible());
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QCOMPARE(child<QLabel>(d, "lblFilter")->text(),
                 QStringLiteral("No filter: all tasks you may see are published"));
        // Every control by keyboard: Tab goes round all of them, each
        // Alt-letter once.
        test::showActiveWindow(&d);
        // Eight Tab steps from rbYear land back on rbYear, so these eight controls form the whole
        // cycle in year mode; rbMonth and the hidden file box are not in it.
        QCOMPARE(test::tabOrder(child<QRadioButton>(d, "rbYear"), 8),
                 (QStringList{"rbYear", "edFolder", "btFolder", "cbDetails", "cbNotes", "btPublish", "btLaunch",
                              "btCancel", "rbYear"}));
        QCOMPARE(test::mnemonicClashes(&d), QStringList());
    }

    void namesTheFilterInForce()
    {
        Office o;
        // A local filter made the instance for this test only; cleanup sets the instance back to
        // null.
        FilterSettings filter;
        filter.excludeDone = true;
        FilterSettings::setInstance(&filter);
        WebCalDialog d(o.data, QDate(2001, 3, 9));
        QCOMPARE(child<QLabel>(d, "lblFilter")->text(), QStringLiteral("Filter in force: Filter out Done tasks"));
    }

    void settingsAreReadOnOpenAndWrittenOnClose()
    {
        Office o;
        // The stored section gives both paths, details off and notes on, so each read-back can be
        // told apart from the defaults.
        o.settings.setFileText("[WebCal]\nLastFile=/srv/www/old.htm\nLastFolder=/srv/www/year\nDetails=0\nNotes=1\n");
        {
            WebCalDialog d(o.data, QDate(2001, 3, 9));
            d.show();
            QCOMPARE(child<QLineEdit>(d, "edFile")->text(), QStringLiteral("/srv/www/old.htm"));
            QCOMPARE(child<QLineEdit>(d, "edFolder")->text(), QStringLiteral("/srv/www/year"));
            QVERIFY(!child<QCheckBox>(d, "cbDetails")->isChecked());
            QVERIFY(child<QCheckBox>(d, "cbNotes")->isChecked());
            // Notes is ticked but hidden, because details is off.
            QVERIFY(!child<QCheckBox>(d, "cbNotes")->isVisible());
            child<QLineEdit>(d, "edFile")->setText(QStringLiteral("/srv/www/new.htm"));
            child<QLineEdit>(d, "edFolder")->clear(); // an empty box leaves its value alone
            child<QCheckBox>(d, "cbDetails")->setChecked(true);
            child<QCheckBox>(d, "cbNotes")->setChecked(false);
            // Even Cancel writes the settings back, as the reads after the block show; the dialog
            // is destroyed at the end of the block before the store is read.
            child<QPushButton>(d, "btCancel")->click();
            QVERIFY(!d.isVisible());
        }
        SettingsStore &s = o.settings.store();
        QCOMPARE(s.readString("WebCal", "LastFile"), QStringLiteral("/srv/www/new.htm"));
        // The folder box was emptied, so the stored folder is unchanged.
        QCOMPARE(s.readString("WebCal", "LastFolder"), QStringLiteral("/srv/www/year"));
        QCOMPARE(s.readBool("WebCal", "Details", false), true);
        QCOMPARE(s.readBool("WebCal", "Notes", true), false);
        // With nothing stored: both boxes ticked.
        TempSettings fresh;
        WebCalDialog d(o.data, QDate(2001, 3, 9));
        QVERIFY(child<QCheckBox>(d, "cbDetails")->isChecked());
        QVERIFY(child<QCheckBox>(d, "cbNotes")->isChecked());
    }

    void checksTheFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QString() << "An HTML file has not been specified";
        QTest::newRow("no .htm") << "page.txt"
                                 << "Filename needs \".htm\" or \".html\" extension";
        // The extension check ignores case.
        QTest::newRow("upper case .HTML is taken") << "page.HTML" << QString();
        // A name with .htm inside it, not only at its end, passes the check.
        QTest::newRow(".htm anywhere is taken") << "a.htm.bak" << QString();
    }
    void checksTheFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        Office o;
        // An empty name stays empty instead of becoming the temporary folder's path.
        const QString path = name.isEmpty() ? QString() : o.dir.filePath(name);
        WebCalDialog d(o.data, QDate(2001, 3, 9));
        d.show();
        child<QLineEdit>(d, "edFile")->setText(path);
        child<QPushButton>(d, "btPublish")->click();
        if (error.isEmpty()) {
            // A good name gives no message of any kind and closes the dialog as accepted.
            QCOMPARE(o.prompter.texts(), QStringList());
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Accepted));
            // The page as published: the subject as typed, BOB's private task not at all.
            const QString page = fileText(path);
            QVERIFY(page.contains(QLatin1String("Dayvault Pro - March 2001")));
            // The subject is written escaped as entities, not as markup.
            QVERIFY(page.contains(QLatin1String("&lt;b&gt;&amp;&quot;")));
            // Neither BOB's subject nor his category, which also contains the word, appears.
            QVERIFY(!page.contains(QLatin1String("Bob")));
        } else {
            QCOMPARE(o.prompter.texts(ScriptedPrompter::Kind::Error), QStringList{error});
            QVERIFY(d.isVisible());
            // On an error nothing is written into the folder.
            QCOMPARE(QDir(o.dir.path()).entryList(QDir::Files), QStringList());
        }
    }

    void asksBeforeMakingTheFolder_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No: nothing written, the dialog stays") << false;
        QTest::newRow("Yes: folder and parents made, the year written") << true;
    }
    void asksBeforeMakingTheFolder()
    {
        QFETCH(bool, yes);
        Office o;
        // Two levels that do not exist, so both the folder and its parent have to be made.
        const QString folder = o.dir.filePath(QStringLiteral("www/calendar"));
        WebCalDialog d(o.data, QDate(2001, 3, 9));
        d.show();
        child<QRadioButton>(d, "rbYear")->click();
        child<QLineEdit>(d, "edFolder")->setText(folder);
        // The answer is queued before the click, since the question comes up during it.
        o.prompter.answer(yes);
        child<QPushButton>(d, "btPublish")->click();
        QCOMPARE(o.prompter.texts(ScriptedPrompter::Kind::Question),
                 QStringList{QStringLiteral("The folder \"") + folder +
                             QStringLiteral("\" does not exist.  Create this folder?")});
        if (!yes) {
            QVERIFY(d.isVisible());
            // After No, not even the parent folder is made, and the dialog stays open for another
            // try.
            QVERIFY(!QFileInfo::exists(o.dir.filePath(QStringLiteral("www"))));
            return;
        }
        QVERIFY(!d.isVisible());
        // Thirteen files are written, among them 3_2001.htm for March and 2001.htm, the index
        // named below.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 13);
        // The task's time is written with seconds, followed by its category.
        QVERIFY(fileText(folder + QStringLiteral("/3_2001.htm")).contains(QLatin1String("09:30:00 Work<br>")));
        QCOMPARE(o.prompter.texts(ScriptedPrompter::Kind::Info),
                 QStringList{QStringLiteral("The web pages for the year are stored in ") + folder});
        // The file box names the index page, and is kept.
        QCOMPARE(child<QLineEdit>(d, "edFile")->text(), folder + QStringLiteral("/2001.htm"));
        QCOMPARE(o.settings.store().readString("WebCal", "LastFile"), folder + QStringLiteral("/2001.htm"));
        QCOMPARE(o.settings.store().readString("WebCal", "LastFolder"), folder);
    }

    void anEmptyFolderBoxIsAnError()
    {
        Office o;
        WebCalDialog d(o.data, QDate(2001, 3, 9));
        d.show();
        child<QRadioButton>(d, "rbYear")->click();
        child<QLineEdit>(d, "edFolder")->clear();
        // Launch checks the folder box as Publish does, and stops with the same kind of message.
        child<QPushButton>(d, "btLaunch")->click();
        QCOMPARE(o.prompter.texts(), QStringList{QStringLiteral("An output folder has not been specified")});
        QVERIFY(d.isVisible());
    }

    void launchesTheBrowser_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("browser opens the page") << true;
        QTest::newRow("no browser") << false;
    }
    void launchesTheBrowser()
    {
        QFETCH(bool, opens);
        Office o;
        QList<QUrl> asked;
        // Replaces the real browser: records each URL and reports success or failure as the data
        // row says.
        WebCalDialog::setBrowserLauncher([&](const QUrl &url) {
            asked << url;
            return opens;
        });
        const QString path = o.dir.filePath(QStringLiteral("cal.htm"));
        WebCalDialog d(o.data, QDate(2001, 3, 9));
        d.show();
        child<QLineEdit>(d, "edFile")->setText(path);
        child<QPushButton>(d, "btLaunch")->click();
        // The browser is asked once, with a file URL made from the local path.
        QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(path)});
        // The page is written before the browser is asked, so it exists in both rows.
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(o.prompter.texts(),
                 opens ? QStringList() : QStringList{"Couldn't open web browser for \"" + path + "\""});
        // The dialog closes whether or not the browser opened.
        QVERIFY(!d.isVisible());
    }

    void browseButtonsFillTheBoxes()
    {
        Office o;
        QList<FilePickRequest> asked;
        setFilePickHandler([&](const FilePickRequest &r) {
            asked << r;
            // Answers folder requests with a folder and file requests with a page, so each box can
            // be checked for its own answer.
            return r.folder ? QStringLiteral("/srv/www/chosen") : QStringLiteral("/srv/www/chosen.htm");
        });
        WebCalDialog d(o.data, QDate(2001, 3, 9));
        d.show();
        child<QLineEdit>(d, "edFile")->setText(QStringLiteral("/srv/www/site/old.htm"));
        QCOMPARE(child<QPushButton>(d, "btFile")->toolTip(),
                 QStringLiteral("Locate the output folder and html file name"));
        child<QPushButton>(d, "btFile")->click();
        QCOMPARE(child<QLineEdit>(d, "edFile")->text(), QStringLiteral("/srv/www/chosen.htm"));
        child<QRadioButton>(d, "rbYear")->click();
        child<QPushButton>(d, "btFolder")->click();
        QCOMPARE(child<QLineEdit>(d, "edFolder")->text(), QStringLiteral("/srv/www/chosen"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].title, QStringLiteral("Name of web page"));
        // The file dialog starts in the typed file's folder with the name calendar.htm, not with
        // the old file name.
        QCOMPARE(asked[0].directory, QStringLiteral("/srv/www/site/calendar.htm"));
        // Filters come as label|pattern pairs.
        QCOMPARE(asked[0].filters, QStringLiteral("HTM files|*.htm|HTML files|*.html|All files|*.*"));
        QVERIFY(asked[0].save);
        QCOMPARE(asked[1].title, QStringLiteral("Folder for web page"));
        // The folder button asks for a folder, not a file to save.
        QVERIFY(asked[1].folder);
    }
};

QTEST_MAIN(TestWebCalDialog)
#include "tst_webcaldialog.moc"
