#pragma once

#include "gui/editing/EditorContext.h"

#include <QDialog>
#include <initializer_list>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace dv {

class DataModule;
class DateBox;
class RecordBinder;
class RichNotesEdit;
class Table;
class TimeBox;
class TitleLabel;

// What the task and to-do editors have in common: both edit in place the
// record the opener put into edit or insert mode on a shared table handle,
// with the same who, category, priority, private, subject, attachment and
// completion fields, the same Options menu and the same OK and Cancel.
// Cancel drops what was not saved yet.
class RecordEditorBase : public QDialog {
    Q_OBJECT
public:
    ~RecordEditorBase() override;

    // Set by "Mark as completed" before the dialog is shown.
    void setCompletionMode(bool on) { m_completionMode = on; }
    bool completionMode() const { return m_completionMode; }

    // Handlers, named after their controls.
    virtual void FormShow() = 0;
    virtual void btOKClick() = 0;
    void btCancelClick();
    void edWhoCustomDlg(bool completedBy);
    void SpeedButton3Click();  // categories
    void edSubjectCustomDlg(); // subjects
    void btAttachClick();
    void btLaunchClick();
    void SpellCheck1Click(bool completionNotes);

    void reject() override;

    // The controls both editors have, named as the program's screens name them.
    TitleLabel *lblTitle = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabTask = nullptr;
    QWidget *tabComplete = nullptr;
    QComboBox *cbCategory = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QLineEdit *edWho = nullptr;
    QComboBox *cbPriority = nullptr;
    QCheckBox *cbPrivate = nullptr;
    QLineEdit *edSubject = nullptr;
    QLabel *lblFrom = nullptr;
    QLineEdit *edAttach = nullptr;
    QLabel *lblAdded = nullptr;
    QCheckBox *cbComplete = nullptr;
    QWidget *pnlComplete = nullptr;
    QLineEdit *cbDoneWho = nullptr;
    QPushButton *btOptions = nullptr;
    QAction *Print1 = nullptr;
    QAction *Clone1 = nullptr;
    QAction *SpellCheck1 = nullptr;
    QAction *SpellCheck2 = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

protected:
    RecordEditorBase(DataModule &dm, Table &record, QWidget *parent);

    void showEvent(QShowEvent *event) override;

    // Building the controls. Each piece creates its controls in the order
    // the editor calls it, which is also the order the focus moves in.
    // The dialog, its title and the page control with the task and
    // completion pages.
    void buildFrame(const char *objectName, const QString &title, QSize size);
    // The category box and its "..." button.
    void buildCategoryBox(QWidget *page);
    // The read-only who box; returns its "..." button.
    QToolButton *buildWhoBox(QWidget *page);
    void buildPriorityBoxes(QWidget *page, const QString &privateHint);
    // The subject box; returns its "..." button.
    QToolButton *buildSubjectBox(QWidget *page);
    // The attachment box with its find and launch buttons on one row.
    QLayout *buildAttachmentRow(QWidget *page);
    // The completion page; its notes edit and date and time boxes take the
    // given names. Returns the page's layout.
    struct CompletionBoxes {
        DateBox *date = nullptr;
        TimeBox *time = nullptr;
        RichNotesEdit *notes = nullptr;
        QVBoxLayout *layout = nullptr;
    };
    CompletionBoxes buildCompletionPage(const QString &doneCaption, const char *dateName, const char *timeName,
                                        const char *notesName);
    // The Options button with its menu: Print, Clone, the editor's own
    // commands, then the two spell checks.
    struct MenuCommand {
        QAction **action;
        const char *name;
        QString caption;
    };
    void buildOptionsButton(const QString &cloneCaption, std::initializer_list<MenuCommand> own);
    void buildOkCancel();
    // The hidden clipboard memo and the dialog's layout: title, pages and a
    // row of buttons, the right-hand ones pushed to the right.
    void finishLayout(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right);
    // The notes edit "Spell check notes" works on (the completion notes
    // come with the completion page).
    void setNotesEdit(RichNotesEdit *notes) { m_notes = notes; }

    // The first steps every editor takes once its controls are bound: the
    // binder's and the shared controls' handlers.
    void connectSharedHandlers();
    // Fills the lists and opens on the task page.
    void finishCreate();

    virtual void recordChanged();
    virtual QString attachmentDialogTitle() const { return QString(); }

    Table &record() const { return m_record; }
    // Whether the dialog has been shown (and so the record loaded) yet.
    bool shown() const { return m_shown; }
    bool editing() const;
    bool inserting() const;
    // Saves a pending edit or insertion; false when the save did not happen.
    bool save();
    // Whether every date and time box holds text that reads as a value; if
    // not, says why, shows the box and puts the cursor in it.
    bool typedValuesAccepted();
    // In completion mode: opens on the completion page and marks the record
    // done (saving it) before it is shown; then shows the record.
    void loadRecord();
    // The OK steps both editors take before saving: an empty subject comes
    // from the notes, and a private record for others needs a yes. False
    // when the user said no.
    bool confirmBeforeSave();
    // Clones the record and says so; false (the user told why) when it failed.
    bool cloneRecord();
    // Fills the category list again, keeping the text shown.
    void reloadCategories();

    DataModule &m_dm;
    PickerHolidays m_pickerHolidays;
    RecordBinder *m_binder = nullptr;

private:
    Table &m_record;
    RichNotesEdit *m_notes = nullptr;
    RichNotesEdit *m_doneNotes = nullptr;
    bool m_completionMode = false;
    bool m_shown = false;
};

} // namespace dv
