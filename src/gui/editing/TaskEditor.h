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

    // Handlers, named after their controls.
    void FormShow() override;
    void btOKClick() override;
    void spnDurTodoClick(bool up);
    void OvcSpinner1Click(bool up);
    void sbDurationClick();
    void sbAlarmClick();
    void btSoundClick();
    void btTestSoundClick();
    void btRepeatClick();
    void Clone1Click();
    void Print1Click();
    void Sendtasktoclipboard1Click();
    void btEmailClick();
    void btClipContactClick();
    void btLookupClick();
    void btClearClick();

    // Results are only set by the handlers above; these close the dialog.
    void done(int result) override;

    // The task's own controls, named as the program's screens name them.
    QWidget *TabSheet1 = nullptr;
    DateBox *edDate = nullptr;
    TimeBox *cdTime = nullptr;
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
    QLabel *lblEdited = nullptr;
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
    QAction *Repeat1 = nullptr;
    QAction *Sendtasktoclipboard1 = nullptr;
    QPushButton *btRepeat = nullptr;
    QPushButton *btHelp = nullptr;

protected:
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
