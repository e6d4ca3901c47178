/*
 * Tests the options dialog against a settings INI file in a temporary folder and a
 * RecordingEffects object that logs the dialog's side effects instead of performing them. Each
 * test builds a dialog through makeDialog, drives its child controls found by object name, and
 * then checks three things: the Options struct, the INI contents read back through stored(), and
 * the effects log. Warnings are captured through ScriptedPrompter's shown() and texts(). init runs
 * before every test and removes the INI and priority files, so no test sees another's state. The
 * dialog reads the store when it is constructed, so tests write store values or the priority file
 * before calling makeDialog.
 */
#include "core/common/Prompter.h"
#include "core/options/Options.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/TitleLabel.h"
#include "gui/options/ColorPanel.h"
#include "gui/options/OptionsDialog.h"
#include "gui/options/OptionsEffects.h"
#include "gui/options/SetColorDialog.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace dv;

namespace {

// Keeps a count of applySettings calls, every recolour flag in call order and the last font passed
// to each font hook, so tests can check which effects fired and in what order.
struct RecordingEffects : OptionsEffects {
    int settingsApplied = 0;
    QList<bool> recolors;
    QFont calendarFont, gridFont;
    void applySettings() override { ++settingsApplied; }
    void recolorCalendars(bool redisplay) override { recolors << redisplay; }
    void applyCalendarFont(const QFont &f) override { calendarFont = f; }
    void applyGridFont(const QFont &f) override { gridFont = f; }
};

} // namespace

// Every test shares one temporary folder for the whole run. Per-test isolation comes from init
// deleting the files, not from a new folder.
class TestOptionsDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so init can rebuild it for each test and okWithUnwritableSettingsFileWarns
    // can replace it with a store on a path that cannot be written.
    std::unique_ptr<SettingsStore> m_store;
    // The dialog keeps the address of this member through ctx.effects, so init resets it by
    // assignment and keeps the same object.
    RecordingEffects m_effects;

    QString iniPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    // Created by init. The bin folder from makeDialog is never created, yet the default sound path
    // is still expected inside it.
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data")); }

    // Builds a dialog over the current store with a fixed category list of Meeting then Phone. Any
    // store value or priority file a test needs must exist before this call.
    std::unique_ptr<OptionsDialog> makeDialog(Options &options)
    {
        OptionsDialog::Context ctx;
        ctx.programFolder = m_dir.filePath(QStringLiteral("bin"));
        ctx.dataFolder = dataFolder();
        ctx.categoryNames = [] { return QStringList{QStringLiteral("Meeting"), QStringLiteral("Phone")}; };
        ctx.effects = &m_effects;
        return std::make_unique<OptionsDialog>(*m_store, options, ctx);
    }

    // Stops the whole run with qFatal instead of returning null, so a renamed control fails loudly
    // rather than crashing on a null pointer later.
    template<typename T>
    static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // Flushes the store first so pending writes reach the file, then reads the file with a
    // separate QSettings. A key that was never written comes back as an empty string, which tests
    // treat as not stored.
    QString stored(const QString &name)
    {
        m_store->sync();
        QSettings s(iniPath(), QSettings::IniFormat);
        return s.value(QStringLiteral("Options/") + name).toString();
    }

    // Writes the optional priority list into the data folder. The file is closed when f goes out
    // of scope, before any dialog reads it.
    void writePriorityFile(const QByteArray &content)
    {
        QFile f(dataFolder() + QStringLiteral("/priority.xxx"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private Q_SLOTS:
    // Runs before each test. Fails if the temporary folder could not be made, then deletes any
    // settings or priority file left by an earlier test.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(dataFolder());
        QFile::remove(iniPath());
        QFile::remove(dataFolder() + QStringLiteral("/priority.xxx"));
        m_store = std::make_unique<SettingsStore>(iniPath());
        m_effects = RecordingEffects();
    }
    // Drops the store after each test so nothing from it outlives the test.
    void cleanup() { m_store.reset(); }

    // A store with no INI file must give the built-in defaults, both on the controls and in
    // Options.
    void freshStoreGivesDefaults()
    {
        Options o;
        // Building the dialog must overwrite this value with the stored or default one.
        o.newTasksPrivate = true; // stale value of an earlier run
        auto dlg = makeDialog(o);
        QVERIFY(child<QCheckBox>(dlg.get(), "cbShadow")->isChecked());
        QVERIFY(child<QRadioButton>(dlg.get(), "rbSun")->isChecked());
        QVERIFY(!o.newTasksPrivate);
        QCOMPARE(o.defaultSoundFile, m_dir.filePath(QStringLiteral("bin/alarm.wav")));
        // With no priority.xxx file the list holds five built-in entries.
        QCOMPARE(child<QComboBox>(dlg.get(), "cbPriority")->count(), 5);
        QCOMPARE(o.defaultPriority, QStringLiteral("1 - Urgent"));
        QCOMPARE(o.notDoneBack, QColor(Qt::red));
        // A holiday never looks like a finished or an unfinished day.
        QCOMPARE(o.holidayBack, QColor(Qt::yellow));
        QVERIFY(o.holidayBack != o.doneBack && o.holidayBack != o.notDoneBack);
        QCOMPARE(dlg->title()->shadowDepth(), 4);
        QCOMPARE(dlg->title()->textColor(), QColor(Qt::blue));
        // The calendar font default reaches the effects hook already during construction.
        QCOMPARE(m_effects.calendarFont.family(), QStringLiteral("Ms Sans Serif"));
        QCOMPARE(m_effects.calendarFont.pointSize(), 8);
    }

    // One row per INI key under Options. Colour keys hold the panel colours set in the test,
    // packed as integers with red in the low byte: navy (0,0,128) gives 128×65536 = 8388608,
    // yellow (255,255,0) gives 65535, (128,0,0) gives 128 and (0,128,0) gives 32768.
    void okWritesEveryValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const QList<QPair<const char *, const char *>> rows = {
            {"Shadows", "0"},
            {"StrikeOut", "0"},
            {"BoldAlarms", "0"},
            {"DoneColor", "0"},
            {"NotDoneColor", "0"},
            {"DoneColorFG", "8388608"},
            {"DoneColorBG", "65535"},
            {"NotDoneColorFG", "0"},
            {"NotDoneColorBG", "16777215"},
            {"HolidayColorFG", "128"},
            {"HolidayColorBG", "32768"},
            {"Sunday", "0"},
            {"CalFontName", "DejaVu Serif"},
            {"CalFontSize", "12"},
            {"CalFontBold", "1"},
            {"CalFontItalic", "1"},
            {"CalFontUnder", "0"},
            {"CalFontStrike", "0"},
            {"GridFontName", "DejaVu Sans"},
            {"GridFontSize", "9"},
            {"GridFontBold", "0"},
            {"GridFontItalic", "0"},
            {"GridFontUnder", "1"},
            {"GridFontStrike", "1"},
            {"AlarmPath", "/sounds/ring.wav"},
            {"PlayAlarm", "0"},
            {"RepeatAlarm", "0"},
            {"SysSound", "1"},
            {"Category", "Phone"},
            {"Priority", "2"},
            {"Private", "1"},
            {"Confirm", "0"},
            {"DragConfirm", "0"},
            {"Hints", "0"},
            {"qPopup", "0"},
        };
        // The key also serves as the row name.
        for (const auto &[name, text] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text);
    }
    // Moves every control away from its default, presses OK, then checks the one key named by the
    // current row.
    void okWritesEveryValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Options o;
        auto dlg = makeDialog(o);
        dlg->show();
        for (const char *box : {"cbShadow", "cbStrikeout", "cbBoldAlarm", "cbColorDone", "cbColorNotDone", "cbAlarm",
                                "cbRepeat", "cbConfirm", "cbDragConfirm", "cbHints", "cbPopup"})
            child<QCheckBox>(dlg.get(), box)->setChecked(false);
        child<QCheckBox>(dlg.get(), "cbSystemSound")->setChecked(true);
        child<QCheckBox>(dlg.get(), "cbPrivate")->setChecked(true);
        // Choosing Monday stores Sunday as 0.
        child<QRadioButton>(dlg.get(), "rbMon")->setChecked(true);
        dlg->setPanelColors(child<ColorPanel>(dlg.get(), "pnlDone"), QColor(0, 0, 128), QColor(255, 255, 0));
        dlg->setPanelColors(child<ColorPanel>(dlg.get(), "pnlNotDone"), Qt::black, Qt::white);
        dlg->setPanelColors(child<ColorPanel>(dlg.get(), "pnlHoliday"), QColor(128, 0, 0), QColor(0, 128, 0));
        QFont cal(QStringLiteral("DejaVu Serif"));
        cal.setPointSize(12);
        cal.setBold(true);
        cal.setItalic(true);
        dlg->setCalendarFont(cal);
        QFont grid(QStringLiteral("DejaVu Sans"));
        grid.setPointSize(9);
        grid.setUnderline(true);
        grid.setStrikeOut(true);
        dlg->setGridFont(grid);
        child<QLineEdit>(dlg.get(), "edPath")->setText(QStringLiteral("/sounds/ring.wav"));
        // Index 1 of the fixed category list is Phone.
        child<QComboBox>(dlg.get(), "edCategory")->setCurrentIndex(1);
        // Index 2 is stored as 2 and picks the third built-in entry, 3 - Med.
        child<QComboBox>(dlg.get(), "cbPriority")->setCurrentIndex(2);
        child<QSpinBox>(dlg.get(), "edDefaultLeadTime")->setValue(15);

        QTest::mouseClick(child<QPushButton>(dlg.get(), "btOK"), Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(stored(name), text);
        // The lead time and the holiday colouring are never stored.
        QVERIFY(stored(QStringLiteral("DefaultLeadTime")).isEmpty());
        // The lead time reaches Options even though it is not written.
        QCOMPARE(o.defaultLeadTimeMinutes, 15);
        QCOMPARE(o.defaultPriority, QStringLiteral("3 - Med"));
    }

    // A value accepted by one dialog must be read back by the next dialog over the same store.
    void storedValuesComeBack()
    {
        Options first;
        {
            auto dlg = makeDialog(first);
            child<QCheckBox>(dlg.get(), "cbPrivate")->setChecked(true);
            child<QRadioButton>(dlg.get(), "rbMon")->setChecked(true);
            child<QCheckBox>(dlg.get(), "cbHoliday")->setChecked(false);
            child<QSpinBox>(dlg.get(), "edDefaultLeadTime")->setValue(30);
            // Accepting without showing or clicking still writes the values.
            dlg->accept();
        }
        Options next;
        auto dlg = makeDialog(next);
        QVERIFY(next.newTasksPrivate);
        QVERIFY(!next.weekStartsSunday);
        QVERIFY(child<QRadioButton>(dlg.get(), "rbMon")->isChecked());
        // Fresh at every start.
        QVERIFY(next.colorHolidays);
        // Lead time and holiday colouring are reset rather than read back, so 30 and the unchecked
        // holiday box are lost.
        QCOMPARE(next.defaultLeadTimeMinutes, 0);
    }

    // Cancel writes nothing, but the changed controls and Options keep their values for the rest
    // of this run.
    void cancelKeepsTheControlsForTheRun()
    {
        Options o;
        auto dlg = makeDialog(o);
        dlg->show();
        child<QCheckBox>(dlg.get(), "cbPrivate")->setChecked(true);
        child<QComboBox>(dlg.get(), "edCategory")->setEditText(QStringLiteral("Phone"));
        QTest::mouseClick(child<QPushButton>(dlg.get(), "btCancel"), Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QVERIFY(o.newTasksPrivate); // new tasks stay private this run
        QVERIFY(child<QCheckBox>(dlg.get(), "cbPrivate")->isChecked());
        QVERIFY(stored(QStringLiteral("Private")).isEmpty()); // nothing written
        // The default category alone is read again from the store.
        dlg->show();
        // Showing again reloads the category from the store, where it was never saved, so the edit
        // text goes empty.
        QCOMPARE(child<QComboBox>(dlg.get(), "edCategory")->currentText(), QString());
        QCOMPARE(o.defaultCategory, QString());
        QVERIFY(o.newTasksPrivate);
        // The next start reads the stored value again.
        Options nextRun;
        auto again = makeDialog(nextRun);
        QVERIFY(!nextRun.newTasksPrivate);
    }

    void categoriesFilledAtEveryShowing()
    {
        // Written before the dialog exists, because the dialog reads it when it is shown.
        m_store->writeString(QStringLiteral("Options"), QStringLiteral("Category"), QStringLiteral("Phone"));
        Options o;
        auto dlg = makeDialog(o);
        dlg->show();
        auto *combo = child<QComboBox>(dlg.get(), "edCategory");
        // The list is rebuilt from ctx.categoryNames rather than appended to, so it holds exactly
        // the two names.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("Meeting"));
        QCOMPARE(combo->currentText(), QStringLiteral("Phone"));
        QCOMPARE(o.defaultCategory, QStringLiteral("Phone"));
    }

    // storedIndex is the Priority integer in the store. A warning is expected only when the file
    // has more than five lines. A final line end adds no empty entry, and CR LF endings leave no
    // carriage return in the text.
    void priorityFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("storedIndex");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("seven lines, CR LF") << QByteArray("A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG - Someday\r\n") << 6 << 7
                                            << QStringLiteral("G - Someday") << true;
        QTest::newRow("seven lines, no final line end")
            << QByteArray("A\nB\nC\nD\nE\nF\nG") << 5 << 7 << QStringLiteral("F") << true;
        QTest::newRow("three lines") << QByteArray("High\nNormal\nLow\n") << 1 << 3 << QStringLiteral("Normal")
                                     << false;
        // An index past the last of the two entries selects nothing, so the text is empty.
        QTest::newRow("index beyond entries") << QByteArray("High\nLow\n") << 4 << 2 << QString() << false;
    }
    void priorityFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, storedIndex);
        QFETCH(int, entries);
        QFETCH(QString, selected);
        QFETCH(bool, warned);
        writePriorityFile(content);
        m_store->writeInteger(QStringLiteral("Options"), QStringLiteral("Priority"), storedIndex);
        // Created before the dialog so that any warning given during construction would be caught.
        ScriptedPrompter prompter;
        Options o;
        auto dlg = makeDialog(o);
        auto *combo = child<QComboBox>(dlg.get(), "cbPriority");
        QCOMPARE(combo->count(), entries);
        QCOMPARE(combo->currentText(), selected);
        QCOMPARE(o.defaultPriority, selected);
        QCOMPARE(o.priorities.size(), entries);
        QVERIFY(prompter.shown().empty()); // the warning comes with the showing
        const QStringList warning =
            warned ? QStringList{QStringLiteral("There are more than 5 priorities in the priority.xxx file!")}
                   : QStringList{};
        dlg->show();
        QCOMPARE(prompter.texts(Prompter::Kind::Warning), warning);
        dlg->hide();
        dlg->show(); // and at every showing
        // The texts accumulate, so a second showing doubles the list.
        QCOMPARE(prompter.texts(Prompter::Kind::Warning), warning + warning);
    }

    // These checkboxes act as soon as they change, before OK.
    void shadowChoiceTakesEffectAtOnce()
    {
        Options o;
        auto dlg = makeDialog(o);
        child<QCheckBox>(dlg.get(), "cbShadow")->setChecked(false);
        // Without shadows the title drops to depth 1 with navy text, from depth 4 and blue.
        QCOMPARE(dlg->title()->shadowDepth(), 1);
        QCOMPARE(dlg->title()->textColor(), QColor(0, 0, 128));
        QCOMPARE(m_effects.settingsApplied, 1);
        QVERIFY(!o.shadows);
        child<QCheckBox>(dlg.get(), "cbStrikeout")->setChecked(false);
        child<QCheckBox>(dlg.get(), "cbColorDone")->setChecked(false);
        // Strike-out asks for a recolour with redisplay, the done colour without it.
        QCOMPARE(m_effects.recolors, (QList<bool>{true, false}));
    }

    // chooseColors runs the colour dialog modally, so the checks are queued with a zero timer. The
    // timer fires once the modal loop runs, and the checks then act on the active modal widget.
    void colourPanelOpensColourDialog()
    {
        Options o;
        auto dlg = makeDialog(o);
        dlg->show();
        // Left unsaved on purpose: the preview must still follow it.
        child<QRadioButton>(dlg.get(), "rbMon")->setChecked(true);
        QString caption;
        QTimer::singleShot(0, this, [&] {
            auto *color = qobject_cast<SetColorDialog *>(QApplication::activeModalWidget());
            QVERIFY(color);
            caption = color->windowTitle();
            // The colour dialog opens with the current NOT DONE colours, which default to white on
            // red.
            QCOMPARE(color->foreground(), QColor(Qt::white));
            QCOMPARE(color->background(), QColor(Qt::red));
            // The sample month starts its weeks on the day chosen on this
            // dialog, before it is saved.
            QCOMPARE(color->findChild<QCalendarWidget *>(QStringLiteral("calPreview"))->firstDayOfWeek(), Qt::Monday);
            auto *fg = color->findChild<QComboBox *>(QStringLiteral("cbForeground"));
            auto *bg = color->findChild<QComboBox *>(QStringLiteral("cbBackground"));
            fg->setCurrentIndex(fg->findText(QStringLiteral("Yellow")));
            bg->setCurrentIndex(bg->findText(QStringLiteral("Navy")));
            color->accept();
        });
        dlg->chooseColors(child<ColorPanel>(dlg.get(), "pnlNotDone"));
        QCOMPARE(caption, QStringLiteral("Set color for NOT DONE tasks"));
        QCOMPARE(o.notDoneText, QColor(255, 255, 0));
        QCOMPARE(o.notDoneBack, QColor(0, 0, 128));
        // Only the one recolour, without redisplay.
        QCOMPARE(m_effects.recolors, QList<bool>{false});
    }

    // With repeat off, a test play ends at once and the caption stays Test. With repeat on, the
    // first press shows Stop and the second returns to Test.
    void testButtonCaption_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QString>("afterFirst");
        QTest::addColumn<QString>("afterSecond");
        QTest::newRow("repeat off plays once") << false << QStringLiteral("&Test") << QStringLiteral("&Test");
        QTest::newRow("repeat on toggles") << true << QStringLiteral("&Stop") << QStringLiteral("&Test");
    }
    void testButtonCaption()
    {
        QFETCH(bool, repeat);
        QFETCH(QString, afterFirst);
        QFETCH(QString, afterSecond);
        Options o;
        auto dlg = makeDialog(o);
        // The sound file does not exist, so the test checks only the caption logic and plays
        // nothing audible.
        child<QLineEdit>(dlg.get(), "edPath")->setText(m_dir.filePath(QStringLiteral("missing.wav")));
        child<QCheckBox>(dlg.get(), "cbRepeat")->setChecked(repeat);
        auto *test = child<QPushButton>(dlg.get(), "btTest");
        dlg->testSound();
        QCOMPARE(test->text(), afterFirst);
        dlg->testSound();
        QCOMPARE(test->text(), afterSecond);
    }

    // With the system sound chosen, the caption never switches to Stop.
    void systemSoundLeavesCaption()
    {
        Options o;
        auto dlg = makeDialog(o);
        child<QCheckBox>(dlg.get(), "cbSystemSound")->setChecked(true);
        dlg->testSound();
        QCOMPARE(child<QPushButton>(dlg.get(), "btTest")->text(), QStringLiteral("&Test"));
    }

    // OK with a settings file that cannot be written: the options hold for
    // this run, and the user is told that they are not kept.
    void okWithUnwritableSettingsFileWarns()
    {
        // A plain file named notafolder makes the settings file's parent path a file, so the write
        // must fail.
        QFile blocker(m_dir.filePath(QStringLiteral("notafolder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("notafolder/settings.ini")));
        Options o;
        auto dlg = makeDialog(o);
        // Created after construction, so only warnings from the OK press are counted.
        ScriptedPrompter prompter;
        child<QCheckBox>(dlg.get(), "cbShadow")->setChecked(false);
        child<QPushButton>(dlg.get(), "btOK")->click();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!o.shadows);
        const QStringList warnings = prompter.texts(Prompter::Kind::Warning);
        QCOMPARE(warnings.size(), 1);
        // The warning must name the path and the failure, and the message text is printed if it
        // does not.
        QVERIFY2(warnings[0].contains("notafolder/settings.ini") && warnings[0].contains("cannot be written"),
                 qPrintable(warnings[0]));
    }
};

// Generates main for this test class. The moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
