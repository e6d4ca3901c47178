#pragma once

#include "gui/editing/RecordEditorBase.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSoundEffect;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;

namespace dv {

class ContactLinkPanel;
class DataModule;
class DateBox;
class RichNotesEdit;
class SpinButtons;
class Table;
class TimeBox;

// "Edit Task": enters, changes or completes the task the opener put into
// edit or insert mode on the shared events handle, editing it in place. OK
// checks holidays, the private flag and series membership before it saves;
// Cancel drops what was not saved yet. Commands that save first (completion
// mode, Clone, Send to clipboard, Lookup, Clear) keep their saves.
class TaskEditor : public RecordEditorBase {
    Q_OBJECT
public:
    explicit TaskEditor(DataModule &dm, QWidget *parent = nullptr);
    ~TaskEditor() override;

    // Whether the contact database can be used (start-up decides).
    void setContactDbAvailable(bool on) { m_contactDb = on; }

    Table &task() const { return record(); }

    // OK: checks holidays, the private flag and series membership, saves
    // and closes.
    void accept() override;
    // The spin buttons step the duration and the alarm lead time by five
    // minutes; the "..." buttons pick them in a dialog.
    void stepDuration(bool up);
    void stepLeadTime(bool up);
    void chooseDuration();
    void chooseLeadTime();
    void chooseSound();
    void toggleSoundTest();
    void editRepeat();
    void printDetails() override;
    void makeClone() override;
    void sendToClipboard() override;
    // The contact link page.
    void sendEmail();
    void copyContact();
    void lookUpContact();
    void clearContact();

    // Results are only set by the handlers above; these close the dialog.
    void done(int result) override;

    // The task's own controls, named as the program's screens name them.
    QWidget *contactPage = nullptr;
    DateBox *edDate = nullptr;
    TimeBox *cdTime = nullptr;
    QSplitter *notesSplitter = nullptr;
    QTabWidget *detailPages = nullptr;
    QWidget *alarmPage = nullptr;
    QWidget *durationPage = nullptr;
    QCheckBox *dbAlarm = nullptr;
    QWidget *pnlAlarm = nullptr;
    QSpinBox *edDays = nullptr;
    QLineEdit *edLead = nullptr;
    SpinButtons *leadSpin = nullptr;
    QToolButton *sbAlarm = nullptr;
    QLineEdit *edSound = nullptr;
    QLineEdit *edDuration = nullptr;
    SpinButtons *durationSpin = nullptr;
    QToolButton *sbDuration = nullptr;
    QLabel *lblEdited = nullptr;
    QLabel *lblLinked = nullptr;
    QWidget *pnlNotLinked = nullptr;
    QWidget *pnlLinked = nullptr;
    QPushButton *btEmail = nullptr;
    QPushButton *btClipContact = nullptr;
    QPushButton *btLookup = nullptr;
    QPushButton *btClear = nullptr;
    QAction *repeatAction = nullptr;
    QPushButton *btRepeat = nullptr;
    QPushButton *btHelp = nullptr;

protected:
    void showRecord() override;
    void recordChanged() override;
    QString attachmentDialogTitle() const override;

private:
    void buildUi();
    void buildTaskPage();
    void buildAlarmPage();
    void buildDurationPage();
    void buildCompletePage();
    void buildContactPage();
    void buildButtons();
    void bindFields();
    void connectHandlers();

    // Saves a pending edit first, as the commands do.
    bool saveIfEditing();
    void stepMinutes(const QString &field, int delta);
    int splitterPercent() const;
    void setSplitterPercent(int percent);

    std::unique_ptr<ContactLinkPanel> m_contact;
    QSoundEffect *m_sound = nullptr;
    bool m_contactDb = false;
    bool m_soundTest = false;
};

} // namespace dv
