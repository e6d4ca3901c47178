#pragma once

#include "gui/editing/EditorContext.h"

#include <QDialog>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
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
class RecordBinder;
class RichNotesEdit;
class SpinButtons;
class Table;
class TimeBox;
class TitleLabel;

// "Edit Task": enters, changes or completes the task the opener put into
// edit or insert mode on the shared events handle, editing it in place. OK
// checks holidays, the private flag and series membership before it saves;
// Cancel drops what was not saved yet. Commands that save first (completion
// mode, Clone, Send to clipboard, Lookup, Clear) keep their saves.
class TfrmEditTask : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditTask(DataModule &dm, QWidget *parent = nullptr);
    ~TfrmEditTask() override;

    // Set by "Mark as completed" before the dialog is shown.
    void setCompletionMode(bool on) { m_completionMode = on; }
    bool completionMode() const { return m_completionMode; }
    // Whether the contact database can be used (start-up decides).
    void setContactDbAvailable(bool on) { m_contactDb = on; }

    Table &task() const;

    // Handlers, named after their controls.
    void FormShow();
    void btOKClick();
    void btCancelClick();
    void edWhoCustomDlg(bool completedBy);
    void SpeedButton3Click();  // categories
    void edSubjectCustomDlg(); // subjects
    void spnDurTodoClick(bool up);
    void OvcSpinner1Click(bool up);
    void sbDurationClick();
    void sbAlarmClick();
    void btAttachClick();
    void btLaunchClick();
    void btSoundClick();
    void btTestSoundClick();
    void SpellCheck1Click(bool completionNotes);
    void btRepeatClick();
    void Clone1Click();
    void Sendtasktoclipboard1Click();
    void btEmailClick();
    void btClipContactClick();
    void btLookupClick();
    void btClearClick();

    // Results are only set by the handlers above; these close the dialog.
    void done(int result) override;
    void reject() override;

    // The controls, named as the program's screens name them.
    TitleLabel *lblTitle = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabTask = nullptr;
    QWidget *tabComplete = nullptr;
    QWidget *TabSheet1 = nullptr;
    DateBox *edDate = nullptr;
    TimeBox *cdTime = nullptr;
    QComboBox *cbCategory = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QLineEdit *edWho = nullptr;
    QComboBox *cbPriority = nullptr;
    QCheckBox *cbPrivate = nullptr;
    QLineEdit *edSubject = nullptr;
    QLabel *lblFrom = nullptr;
    QSplitter *RzSplitter1 = nullptr;
    RichNotesEdit *richEd = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QWidget *TabSheet4 = nullptr;
    QWidget *TabSheet5 = nullptr;
    QCheckBox *dbAlarm = nullptr;
    QWidget *pnlAlarm = nullptr;
    QSpinBox *edDays = nullptr;
    QLineEdit *edLead = nullptr;
    SpinButtons *OvcSpinner1 = nullptr;
    QToolButton *sbAlarm = nullptr;
    QLineEdit *edSound = nullptr;
    QLineEdit *edDuration = nullptr;
    SpinButtons *spnDurTodo = nullptr;
    QToolButton *sbDuration = nullptr;
    QLineEdit *edAttach = nullptr;
    QLabel *lblAdded = nullptr;
    QLabel *lblEdited = nullptr;
    QCheckBox *cbComplete = nullptr;
    QWidget *pnlComplete = nullptr;
    QLineEdit *cbDoneWho = nullptr;
    DateBox *cbDoneDate = nullptr;
    TimeBox *cbDoneTime = nullptr;
    RichNotesEdit *edComplete = nullptr;
    QLabel *lblLinked = nullptr;
    QWidget *pnlNotLinked = nullptr;
    QWidget *pnlLinked = nullptr;
    QPushButton *btEmail = nullptr;
    QPushButton *btClipContact = nullptr;
    QPushButton *btLookup = nullptr;
    QPushButton *btClear = nullptr;
    QPushButton *btOptions = nullptr;
    QAction *Print1 = nullptr;
    QAction *Clone1 = nullptr;
    QAction *Repeat1 = nullptr;
    QAction *Sendtasktoclipboard1 = nullptr;
    QAction *SpellCheck1 = nullptr;
    QAction *SpellCheck2 = nullptr;
    QPushButton *btRepeat = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btHelp = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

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

    void recordChanged();
    bool editing() const;
    bool inserting() const;
    // Saves a pending edit or insertion; false when the save did not happen.
    bool save();
    // Saves a pending edit first, as the commands do.
    bool saveIfEditing();
    void stepMinutes(const QString &field, int delta);
    int splitterPercent() const;
    void setSplitterPercent(int percent);

    DataModule &m_dm;
    PickerHolidays m_pickerHolidays;
    RecordBinder *m_binder = nullptr;
    std::unique_ptr<ContactLinkPanel> m_contact;
    QSoundEffect *m_sound = nullptr;
    bool m_completionMode = false;
    bool m_contactDb = false;
    bool m_soundTest = false;
    bool m_shown = false;
};

} // namespace dv
