#pragma once

#include "core/options/Options.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSoundEffect;
class QSpinBox;
class QTabWidget;

namespace dv {

class ColorPanel;
class OptionsEffects;
class SettingsStore;
class TitleLabel;

// "Program Options": created hidden once at start and kept for the whole
// run. Its controls are the workstation's live settings: every change is
// copied at once into the Options object that the rest of the program reads.
// OK writes the stored choices to the settings store; Cancel writes nothing
// but the changed controls stay in force for the run.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    struct Context {
        QString programFolder; // default sound file "alarm.wav" lives here
        QString dataFolder;    // may hold "priority.xxx"
        // Every category of the categories table, in table order.
        std::function<QStringList()> categoryNames;
        OptionsEffects *effects = nullptr; // the main window; may be null
    };

    OptionsDialog(SettingsStore &store, Options &options, Context context, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    Options &options() const { return m_options; }
    TitleLabel *title() const { return m_title; }

    // The font and colour choices, as the font and colour dialogs set them.
    void setCalendarFont(const QFont &font);
    void setGridFont(const QFont &font);
    void setPanelColors(ColorPanel *panel, const QColor &text, const QColor &background);

    // OK: the options are written to the settings file, then the dialog closes.
    void accept() override;
    // Test plays the alarm sound (or stops a repeating one).
    void testSound();
    void browseSound();
    void chooseCalendarFont();
    void chooseGridFont();
    // The colour dialog for one of the colour panels.
    void chooseColors(ColorPanel *panel);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildScreenPage(QWidget *page);
    void buildAlarmPage(QWidget *page);
    void buildMiscPage(QWidget *page);
    void loadControls();
    void connectControls();
    void loadPriorities();
    void soundStopped();

    SettingsStore &m_store;
    Options &m_options;
    Context m_context;
    bool m_loading = false; // handlers held back while the store is read in

    TitleLabel *m_title = nullptr;
    QTabWidget *m_pages = nullptr;
    QCheckBox *cbShadow = nullptr;
    QCheckBox *cbStrikeout = nullptr;
    QCheckBox *cbBoldAlarm = nullptr;
    QCheckBox *cbColorDone = nullptr;
    QCheckBox *cbColorNotDone = nullptr;
    QCheckBox *cbHoliday = nullptr;
    ColorPanel *pnlDone = nullptr;
    ColorPanel *pnlNotDone = nullptr;
    ColorPanel *pnlHoliday = nullptr;
    QRadioButton *rbSun = nullptr;
    QRadioButton *rbMon = nullptr;
    QPushButton *btCalFont = nullptr;
    QPushButton *btGridFont = nullptr;
    QLineEdit *edPath = nullptr;
    QPushButton *btBrowse = nullptr;
    QPushButton *btTest = nullptr;
    QCheckBox *cbAlarm = nullptr;
    QCheckBox *cbRepeat = nullptr;
    QCheckBox *cbSystemSound = nullptr;
    QSpinBox *edDefaultLeadTime = nullptr;
    QComboBox *edCategory = nullptr;
    QComboBox *cbPriority = nullptr;
    QCheckBox *cbPrivate = nullptr;
    QCheckBox *cbConfirm = nullptr;
    QCheckBox *cbDragConfirm = nullptr;
    QCheckBox *cbHints = nullptr;
    QCheckBox *cbPopup = nullptr;
    QSoundEffect *m_sound = nullptr;
};

} // namespace dv
