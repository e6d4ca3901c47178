/*
 * Builds the three-page options dialog and keeps the shared Options object in step with its
 * controls. Construction reads the store into Options, settles the priority list, copies Options
 * into the controls and only then connects the change handlers. After that, each edit writes
 * straight into Options and, for display settings, calls the OptionsEffects hooks at once;
 * m_loading holds the handlers back while controls are refilled by code. In this file only accept
 * writes Options back to the SettingsStore, so a rejected dialog leaves the live values in Options
 * as they are.
 */
#include "gui/options/OptionsDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/options/PriorityList.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/TitleLabel.h"
#include "gui/options/ColorPanel.h"
#include "gui/options/OptionsEffects.h"
#include "gui/options/SetColorDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSoundEffect>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {

namespace {

// Sets the object name and hands the same widget back, so each control can be created, named and
// stored in one expression.
template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// testSound tells play mode from stop mode by comparing the Test button's caption with kStop, so
// these two strings must stay the exact captions the button is given.
const QString kTest = QStringLiteral("&Test");
const QString kStop = QStringLiteral("&Stop");

} // namespace

OptionsDialog::OptionsDialog(SettingsStore &store, Options &options, Context context, QWidget *parent)
    : QDialog(parent), m_store(store), m_options(options), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmOptions"));
    HelpWindow::installHelpKey(this, QStringLiteral("Options_Screen"));
    setWindowTitle(QStringLiteral("Program Options"));
    // The title-bar help button is turned off; help comes from the Help button instead.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_title = named(new TitleLabel(QStringLiteral("Program Options"), this), "lblTitle");
    m_pages = named(new QTabWidget(this), "pcOptions");
    // The pages are created without a parent; addTab below reparents them into the tab widget.
    auto *screen = named(new QWidget, "tsScreen");
    auto *alarm = named(new QWidget, "tsAlarm");
    auto *misc = named(new QWidget, "tsMisc");
    buildScreenPage(screen);
    buildAlarmPage(alarm);
    buildMiscPage(misc);
    m_pages->addTab(screen, QStringLiteral("Screen Appearance"));
    m_pages->addTab(alarm, QStringLiteral("Default Alarm settings"));
    m_pages->addTab(misc, QStringLiteral("Miscellaneous"));

    auto *caption = named(new QLabel(QStringLiteral(" Dayvault Professional"), this), "lblProduct");
    QFont cf = caption->font();
    cf.setItalic(true);
    cf.setBold(true);
    caption->setFont(cf);
    caption->setStyleSheet(QStringLiteral("color: gray;"));
    auto *btOK = named(new QPushButton(QStringLiteral("OK"), this), "btOK");
    auto *btCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "btCancel");
    auto *btHelp = named(new QPushButton(QStringLiteral("&Help"), this), "btHelp");
    btOK->setDefault(true);
    // OK goes to the overridden accept, which saves before closing; Cancel uses the base reject
    // and saves nothing.
    connect(btOK, &QPushButton::clicked, this, &OptionsDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btHelp, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Options_Screen")); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(caption);
    bottom->addStretch();
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    bottom->addWidget(btHelp);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);

    // Owned by the dialog; playingChanged fires both when playback starts and when it ends, and
    // soundStopped tells the two apart.
    m_sound = new QSoundEffect(this);
    connect(m_sound, &QSoundEffect::playingChanged, this, &OptionsDialog::soundStopped);

    // Creation: the first page, the stored values with the handlers held
    // back, the title look, the fonts on the main window, then the priority
    // file and the stored priority.
    m_pages->setCurrentIndex(0);
    // Options is filled from the store first because loadPriorities reads its priority index and
    // loadControls copies every field from it.
    m_options.readFrom(m_store, m_context.programFolder);
    // The priority list must be settled before loadControls fills the priority combo from
    // Options::priorities.
    loadPriorities();
    loadControls();
    // Handlers are connected only after the controls hold the stored values, so loading them sends
    // nothing back into Options or to the main window.
    connectControls();
    // The dialog's own title gets the stored shadow setting here, since the cbShadow handler only
    // runs on later changes.
    applyTitleShadow(m_title, m_options.shadows);
    // With no effects object in the Context the fonts are only kept in Options and shown on the
    // font buttons.
    if (m_context.effects) {
        m_context.effects->applyCalendarFont(m_options.calendarFont);
        m_context.effects->applyGridFont(m_options.gridFont);
    }
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::buildScreenPage(QWidget *page)
{
    auto *appearance = new QGroupBox(QStringLiteral("Screen Appearance"), page);
    cbShadow = named(new QCheckBox(QStringLiteral("Use sh&adows on title captions?")), "cbShadow");
    cbStrikeout = named(new QCheckBox(QStringLiteral("&Strike-out done tasks?")), "cbStrikeout");
    cbBoldAlarm = named(new QCheckBox(QStringLiteral("Use &bold on alarms?")), "cbBoldAlarm");
    // The samples are fixed: they show what strike-out and bold look like and do not follow the
    // check boxes.
    auto *strikeSample = named(new QLabel(QStringLiteral("Like this")), "lblStrikeSample");
    QFont sf = strikeSample->font();
    sf.setStrikeOut(true);
    strikeSample->setFont(sf);
    auto *boldSample = named(new QLabel(QStringLiteral("Like this")), "lblBoldSample");
    QFont bf = boldSample->font();
    bf.setBold(true);
    boldSample->setFont(bf);
    auto *ag = new QGridLayout(appearance);
    ag->addWidget(cbShadow, 0, 0, 1, 2);
    ag->addWidget(cbStrikeout, 1, 0);
    ag->addWidget(strikeSample, 1, 1);
    ag->addWidget(cbBoldAlarm, 2, 0);
    ag->addWidget(boldSample, 2, 1);
    // The empty third column takes the spare width, keeping the check boxes and their samples side
    // by side at natural width.
    ag->setColumnStretch(2, 1);

    auto *colors = new QGroupBox(QStringLiteral("Color calendar dates"), page);
    cbColorDone = named(new QCheckBox(QStringLiteral("&Done Items")), "cbColorDone");
    cbColorNotDone = named(new QCheckBox(QStringLiteral("&Not-done items")), "cbColorNotDone");
    cbHoliday = named(new QCheckBox(QStringLiteral("Hol&idays")), "cbHoliday");
    pnlDone = named(new ColorPanel(QStringLiteral("Done")), "pnlDone");
    pnlNotDone = named(new ColorPanel(QStringLiteral("Not Done")), "pnlNotDone");
    pnlHoliday = named(new ColorPanel(QStringLiteral("Holiday")), "pnlHoliday");
    auto *cg = new QGridLayout(colors);
    cg->addWidget(new QLabel(QStringLiteral("Click on a color to change")), 0, 0, 1, 2);
    cg->addWidget(cbColorDone, 1, 0);
    cg->addWidget(pnlDone, 1, 1);
    cg->addWidget(cbColorNotDone, 2, 0);
    cg->addWidget(pnlNotDone, 2, 1);
    cg->addWidget(cbHoliday, 3, 0);
    cg->addWidget(pnlHoliday, 3, 1);

    auto *week = new QGroupBox(QStringLiteral("Week starts on which day? "), page);
    rbSun = named(new QRadioButton(QStringLiteral("S&unday")), "rbSun");
    rbMon = named(new QRadioButton(QStringLiteral("&Monday")), "rbMon");
    auto *wl = new QVBoxLayout(week);
    wl->addWidget(rbSun);
    wl->addWidget(rbMon);

    btCalFont = named(new QPushButton(QStringLiteral("Calendar Font")), "btCalFont");
    btGridFont = named(new QPushButton(QStringLiteral("Grid Font")), "btGridFont");
    auto *fonts = new QVBoxLayout;
    fonts->addStretch();
    fonts->addWidget(btCalFont);
    fonts->addWidget(btGridFont);

    // The colour box spans rows 1 and 2 of the left column while the week box and the font buttons
    // stack on the right; the stretch in the font column pushes both buttons to the bottom of
    // their cell, and row 3's stretch keeps everything at the top of the page.
    auto *grid = new QGridLayout(page);
    grid->addWidget(appearance, 0, 0, 1, 2);
    grid->addWidget(colors, 1, 0, 2, 1);
    grid->addWidget(week, 1, 1);
    grid->addLayout(fonts, 2, 1);
    grid->setRowStretch(3, 1);
}

void OptionsDialog::buildAlarmPage(QWidget *page)
{
    auto *group = new QGroupBox(QStringLiteral("Alarm settings"), page);
    auto *pathLabel = new QLabel(QStringLiteral("Default &Wav File for new events:"));
    edPath = named(new QLineEdit, "edPath");
    // The label's mnemonic moves focus to the path field; the lead-time label below is tied to its
    // spin box the same way.
    pathLabel->setBuddy(edPath);
    btBrowse = named(new QPushButton(QStringLiteral("&Browse")), "btBrowse");
    btTest = named(new QPushButton(kTest), "btTest");
    cbAlarm = named(new QCheckBox(QStringLiteral("&Alarm sounds enabled?")), "cbAlarm");
    cbRepeat = named(new QCheckBox(QStringLiteral("&Repeat alarm?")), "cbRepeat");
    cbSystemSound =
        named(new QCheckBox(QStringLiteral("Use system sound (sound card not required) ?")), "cbSystemSound");
    auto *note = new QLabel(QStringLiteral("Note: If not using the system sound, you must have a sound card and "
                                           "speakers installed to hear the alarm."));
    note->setWordWrap(true);
    auto *leadLabel = new QLabel(QStringLiteral("Default &Lead Time (in minutes):"));
    edDefaultLeadTime = named(new QSpinBox, "edDefaultLeadTime");
    // A stored value outside 0..240 is clamped on display, e.g. 300 shows as 240, while Options
    // keeps 300 until the spin box is edited, since no handler is connected during loading.
    edDefaultLeadTime->setRange(0, 240);
    leadLabel->setBuddy(edDefaultLeadTime);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(edPath, 1);
    pathRow->addWidget(btBrowse);
    pathRow->addWidget(btTest);
    auto *leadRow = new QHBoxLayout;
    leadRow->addWidget(leadLabel);
    leadRow->addWidget(edDefaultLeadTime);
    leadRow->addStretch();
    auto *gl = new QVBoxLayout(group);
    gl->addWidget(pathLabel);
    gl->addLayout(pathRow);
    gl->addWidget(cbAlarm);
    gl->addWidget(cbRepeat);
    gl->addWidget(cbSystemSound);
    gl->addWidget(note);
    gl->addLayout(leadRow);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
}

void OptionsDialog::buildMiscPage(QWidget *page)
{
    auto *newTasks = new QGroupBox(QStringLiteral("On New Tasks "), page);
    edCategory = named(new QComboBox, "edCategory");
    // Editable with NoInsert: a typed category is not added to the list, but the text still
    // reaches Options::defaultCategory through editTextChanged.
    edCategory->setEditable(true);
    edCategory->setInsertPolicy(QComboBox::NoInsert);
    cbPriority = named(new QComboBox, "cbPriority");
    cbPrivate = named(new QCheckBox(QStringLiteral("New tasks marked as pri&vate?")), "cbPrivate");
    auto *catLabel = new QLabel(QStringLiteral("&Default category"));
    catLabel->setBuddy(edCategory);
    auto *prioLabel = new QLabel(QStringLiteral("Default pr&iority"));
    prioLabel->setBuddy(cbPriority);
    auto *nl = new QGridLayout(newTasks);
    nl->addWidget(catLabel, 0, 0);
    nl->addWidget(edCategory, 0, 1);
    nl->addWidget(prioLabel, 1, 0);
    nl->addWidget(cbPriority, 1, 1);
    nl->addWidget(cbPrivate, 2, 0, 1, 2);
    nl->setColumnStretch(1, 1);

    auto *confirm = new QGroupBox(QStringLiteral("Ask for confirmation when "), page);
    cbConfirm = named(new QCheckBox(QStringLiteral("D&eleting tasks/holidays")), "cbConfirm");
    cbDragConfirm =
        named(new QCheckBox(QStringLiteral("D&rag/dropping from daily grid to calendars")), "cbDragConfirm");
    auto *cl = new QVBoxLayout(confirm);
    cl->addWidget(cbConfirm);
    cl->addWidget(cbDragConfirm);

    cbHints = named(new QCheckBox(QStringLiteral("Show fly-by hints?")), "cbHints");

    auto *popup = new QGroupBox(QStringLiteral("When mouse is moved over the calendars "), page);
    cbPopup = named(new QCheckBox(QStringLiteral("Display a &popup summary of tasks")), "cbPopup");
    auto *pl = new QVBoxLayout(popup);
    pl->addWidget(cbPopup);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(newTasks);
    layout->addWidget(confirm);
    layout->addWidget(cbHints);
    layout->addWidget(popup);
    layout->addStretch();
}

void OptionsDialog::loadPriorities()
{
    // Uses the priority file's lines from the data folder when readPriorityFile returns a value,
    // otherwise the built-in defaults; either way the index already read from the store is passed
    // along.
    if (const auto lines = readPriorityFile(m_context.dataFolder))
        m_options.setPriorities(*lines, m_options.priorityIndex);
    else
        m_options.setPriorities(Options::defaultPriorities(), m_options.priorityIndex);
}

void OptionsDialog::loadControls()
{
    // Held set for the whole copy; the handlers made in connectControls check it and skip their
    // write-back.
    m_loading = true;
    const Options &o = m_options;
    cbShadow->setChecked(o.shadows);
    cbStrikeout->setChecked(o.strikeOut);
    cbBoldAlarm->setChecked(o.boldAlarms);
    cbColorDone->setChecked(o.colorDone);
    cbColorNotDone->setChecked(o.colorNotDone);
    cbHoliday->setChecked(o.colorHolidays);
    pnlDone->setColors(o.doneText, o.doneBack);
    pnlNotDone->setColors(o.notDoneText, o.notDoneBack);
    pnlHoliday->setColors(o.holidayText, o.holidayBack);
    (o.weekStartsSunday ? rbSun : rbMon)->setChecked(true);
    btCalFont->setFont(o.calendarFont);
    btGridFont->setFont(o.gridFont);
    edPath->setText(o.defaultSoundFile);
    cbAlarm->setChecked(o.playAlarm);
    cbRepeat->setChecked(o.repeatAlarm);
    cbSystemSound->setChecked(o.systemSound);
    edDefaultLeadTime->setValue(o.defaultLeadTimeMinutes);
    edCategory->setEditText(o.defaultCategory);
    // The combo is refilled from scratch so its entries match Options::priorities one for one
    // before the stored index picks an entry.
    cbPriority->clear();
    cbPriority->addItems(o.priorities);
    cbPriority->setCurrentIndex(o.priorityIndex);
    cbPrivate->setChecked(o.newTasksPrivate);
    cbConfirm->setChecked(o.confirmDelete);
    cbDragConfirm->setChecked(o.confirmDrag);
    cbHints->setChecked(o.hints);
    cbPopup->setChecked(o.popupSummary);
    m_loading = false;
}

void OptionsDialog::connectControls()
{
    // Wires one check box to one bool field of Options through a pointer to member; the optional
    // effect runs after the field is set and is skipped when left empty. Example: live(cbHints,
    // &Options::hints) makes a toggle to on set m_options.hints to true and do nothing more.
    auto live = [this](QCheckBox *box, bool Options::*field, std::function<void()> effect = {}) {
        connect(box, &QCheckBox::toggled, this, [this, field, effect](bool on) {
            if (m_loading)
                return;
            m_options.*field = on;
            if (effect)
                effect();
        });
    };
    // Builds an effect that asks the main window to recolour its calendars; strike-out passes true
    // because it changes the day grid, the colour check boxes pass false.
    auto recolor = [this](bool redisplay) {
        return [this, redisplay] {
            if (m_context.effects)
                m_context.effects->recolorCalendars(redisplay);
        };
    };
    // A shadow change applies to this dialog's title first and then, through applySettings, to the
    // main window.
    live(cbShadow, &Options::shadows, [this] {
        applyTitleShadow(m_title, m_options.shadows);
        if (m_context.effects)
            m_context.effects->applySettings();
    });
    live(cbStrikeout, &Options::strikeOut, recolor(true));
    // This box and the ones below only update Options; nothing is redrawn.
    live(cbBoldAlarm, &Options::boldAlarms);
    live(cbColorDone, &Options::colorDone, recolor(false));
    live(cbColorNotDone, &Options::colorNotDone, recolor(false));
    live(cbHoliday, &Options::colorHolidays, recolor(false));
    live(cbAlarm, &Options::playAlarm);
    live(cbRepeat, &Options::repeatAlarm);
    live(cbSystemSound, &Options::systemSound);
    live(cbPrivate, &Options::newTasksPrivate);
    live(cbConfirm, &Options::confirmDelete);
    live(cbDragConfirm, &Options::confirmDrag);
    live(cbHints, &Options::hints);
    live(cbPopup, &Options::popupSummary);
    // Only rbSun is connected: checking rbMon unchecks rbSun, whose toggled(false) sets
    // weekStartsSunday to false.
    connect(rbSun, &QRadioButton::toggled, this, [this](bool on) {
        if (!m_loading)
            m_options.weekStartsSunday = on;
    });
    connect(edPath, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_loading)
            m_options.defaultSoundFile = text;
    });
    connect(edDefaultLeadTime, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (!m_loading)
            m_options.defaultLeadTimeMinutes = minutes;
    });
    connect(edCategory, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!m_loading)
            m_options.defaultCategory = text;
    });
    connect(cbPriority, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading)
            m_options.setPriorityIndex(index);
    });
    // Each panel is captured by value, so its click opens the colour dialog for that panel alone.
    for (ColorPanel *panel : {pnlDone, pnlNotDone, pnlHoliday})
        connect(panel, &ColorPanel::clicked, this, [this, panel] { chooseColors(panel); });
    connect(btCalFont, &QPushButton::clicked, this, &OptionsDialog::chooseCalendarFont);
    connect(btGridFont, &QPushButton::clicked, this, &OptionsDialog::chooseGridFont);
    connect(btBrowse, &QPushButton::clicked, this, &OptionsDialog::browseSound);
    connect(btTest, &QPushButton::clicked, this, &OptionsDialog::testSound);
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    // The category list may have changed since the last showing; the stored
    // choice is put back, so a cancelled change of it does not survive.
    m_loading = true;
    // Clearing and refilling would otherwise reach the editTextChanged handler and overwrite
    // defaultCategory with a blank or a list entry.
    edCategory->clear();
    // Without a categoryNames callback the list stays empty and only the stored text is offered.
    if (m_context.categoryNames)
        edCategory->addItems(m_context.categoryNames());
    m_loading = false;
    const QString stored = m_store.readString(QStringLiteral("Options"), QStringLiteral("Category"));
    edCategory->setEditText(stored);
    // Assigned directly as well as through setEditText, because setting text equal to what is
    // already there emits no change signal.
    m_options.defaultCategory = stored;
    QDialog::showEvent(event);
    // The warning comes after the base showEvent so it appears over the shown dialog; it repeats
    // on every showing while the list has more than five entries.
    if (cbPriority->count() > 5)
        showWarning(QStringLiteral("There are more than 5 priorities in the priority.xxx file!"));
}

void OptionsDialog::accept()
{
    // Options is written to the store and sync pushes it to the file; a failed sync is reported,
    // but the dialog still closes and the values stay in Options for the run.
    m_options.writeTo(m_store);
    if (!m_store.sync())
        showWarning(QStringLiteral("The settings file %1 cannot be written: these options hold until the program ends.")
                        .arg(m_store.fileName()));
    QDialog::accept();
}

void OptionsDialog::setCalendarFont(const QFont &font)
{
    // The button previews the font in itself, Options keeps it, and the main window, if there is
    // one, takes it at once.
    btCalFont->setFont(font);
    m_options.calendarFont = font;
    if (m_context.effects)
        m_context.effects->applyCalendarFont(font);
}

void OptionsDialog::setGridFont(const QFont &font)
{
    // The same three steps as setCalendarFont, for the day grid's font.
    btGridFont->setFont(font);
    m_options.gridFont = font;
    if (m_context.effects)
        m_context.effects->applyGridFont(font);
}

void OptionsDialog::setPanelColors(ColorPanel *panel, const QColor &text, const QColor &background)
{
    // The panel is repainted in any case; Options changes only when the panel is one of this
    // dialog's three, and any other panel just shows the colours.
    panel->setColors(text, background);
    if (panel == pnlDone) {
        m_options.doneText = text;
        m_options.doneBack = background;
    } else if (panel == pnlNotDone) {
        m_options.notDoneText = text;
        m_options.notDoneBack = background;
    } else if (panel == pnlHoliday) {
        m_options.holidayText = text;
        m_options.holidayBack = background;
    }
}

void OptionsDialog::chooseColors(ColorPanel *panel)
{
    SetColorDialog dialog(this);
    // Any panel other than Done and Not Done gets the Holidays title.
    dialog.setWindowTitle(panel == pnlDone      ? QStringLiteral("Set color for DONE tasks")
                          : panel == pnlNotDone ? QStringLiteral("Set color for NOT DONE tasks")
                                                : QStringLiteral("Set color for Holidays"));
    dialog.setColors(panel->textColor(), panel->backgroundColor());
    // The week start chosen on this dialog, saved or not.
    dialog.setFirstDayOfWeek(rbMon->isChecked() ? Qt::Monday : Qt::Sunday);
    // Colours change only on OK, yet the calendars are recoloured either way.
    if (dialog.exec() == QDialog::Accepted)
        setPanelColors(panel, dialog.foreground(), dialog.background());
    if (m_context.effects)
        m_context.effects->recolorCalendars(false);
}

void OptionsDialog::chooseCalendarFont()
{
    bool ok = false;
    // The font shown on the button seeds the dialog; on cancel ok stays false and nothing changes.
    const QFont font = QFontDialog::getFont(&ok, btCalFont->font(), this, QStringLiteral("Calendar Font"));
    if (ok)
        setCalendarFont(font);
}

void OptionsDialog::chooseGridFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, btGridFont->font(), this, QStringLiteral("Grid Font"));
    if (ok)
        setGridFont(font);
}

void OptionsDialog::browseSound()
{
    QFileDialog dialog(this, QStringLiteral("Sound Files"));
    dialog.setNameFilters({QStringLiteral("Wav sound files (*.wav)"), QStringLiteral("All files (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // QFileInfo resolves a relative path against the working directory; the dialog is only pointed
    // at it when the field is not blank, so an empty field leaves the dialog in its default
    // folder.
    const QFileInfo current(edPath->text());
    if (!edPath->text().trimmed().isEmpty()) {
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    // In ExistingFile mode one file comes back; it reaches Options through edPath's textChanged
    // handler.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edPath->setText(dialog.selectedFiles().first());
}

void OptionsDialog::testSound()
{
    // With the system sound chosen, Test just beeps, whatever the path and repeat settings.
    if (cbSystemSound->isChecked()) {
        QApplication::beep();
        return;
    }
    // A click while a repeating sound plays lands here: the caption goes back to Test and playback
    // stops.
    if (btTest->text() == kStop) {
        btTest->setText(kTest);
        m_sound->stop();
        return;
    }
    const bool repeat = cbRepeat->isChecked();
    if (repeat)
        btTest->setText(kStop);
    const QString path = edPath->text();
    // A blank or missing file plays nothing.
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return;
    // Any sound still playing is stopped before its source is replaced.
    m_sound->stop();
    m_sound->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // With repeat the sound loops until Stop is clicked; otherwise it plays one pass.
    m_sound->setLoopCount(repeat ? QSoundEffect::Infinite : 1);
    m_sound->play();
}

void OptionsDialog::soundStopped()
{
    // A sound played once ends by itself; the caption was never changed.
    if (!m_sound->isPlaying() && m_sound->loopCount() != QSoundEffect::Infinite)
        btTest->setText(kTest);
}

} // namespace dv
