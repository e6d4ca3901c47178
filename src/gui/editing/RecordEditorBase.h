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
enum class ReportKind;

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

    // What the dialog's commands do; OK is accept(), Cancel reject().
    void chooseWho(bool completedBy);
    void editCategories();
    void chooseSubject();
    void chooseAttachment();
    void launchAttachment();
    void spellCheck(bool completionNotes);
    // Print, Clone and Send to clipboard on the Options menu.
    virtual void printDetails() = 0;
    virtual void makeClone() = 0;
    virtual void sendToClipboard() = 0;

    void reject() override;

    // The controls both editors have, named as the program's screens name them.
    TitleLabel *lblTitle = nullptr;
    QTabWidget *pages = nullptr;
    QWidget *tabTask = nullptr;
    QWidget *tabComplete = nullptr;
    QComboBox *cbCategory = nullptr;
    QToolButton *categoryButton = nullptr;
    QLineEdit *edWho = nullptr;
    QComboBox *cbPriority = nullptr;
    QCheckBox *cbPrivate = nullptr;
    QLineEdit *edSubject = nullptr;
    RichNotesEdit *edNotes = nullptr;
    QLabel *lblFrom = nullptr;
    QLineEdit *edAttach = nullptr;
    QLabel *lblAdded = nullptr;
    QCheckBox *cbComplete = nullptr;
    QWidget *pnlComplete = nullptr;
    QLineEdit *cbDoneWho = nullptr;
    DateBox *cbDoneDate = nullptr;
    TimeBox *cbDoneTime = nullptr;
    RichNotesEdit *edDoneNotes = nullptr;
    QPushButton *btOptions = nullptr;
    QAction *printAction = nullptr;
    QAction *cloneAction = nullptr;
    QAction *sendToClipboardAction = nullptr;
    QAction *spellCheckNotesAction = nullptr;
    QAction *spellCheckDoneNotesAction = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QPlainTextEdit *clipboardMemo = nullptr;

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
    // The notes edit, under the object name the editor gives it.
    void buildNotesEdit(QWidget *page, const char *objectName);
    // The completion page; its notes edit and date and time boxes take the
    // given object names. Returns the page's layout.
    QVBoxLayout *buildCompletionPage(const QString &doneCaption, const char *dateName, const char *timeName,
                                     const char *notesName);
    // The Options button with its menu: Print, Clone, the editor's own
    // commands, Send to clipboard, then the two spell checks.
    struct MenuCommand {
        QAction **action;
        const char *name;
        QString caption;
    };
    void buildOptionsButton(const QString &cloneCaption, std::initializer_list<MenuCommand> own, const char *sendName,
                            const QString &sendCaption);
    void buildOkCancel();
    // The hidden clipboard memo and the dialog's layout: title, pages and a
    // row of buttons, the right-hand ones pushed to the right.
    void finishLayout(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right);
    // Binds the fields both editors have (tasks and to-dos name them alike).
    void bindSharedFields();
    // The first steps every editor takes once its controls are bound: the
    // binder's and the shared controls' handlers.
    void connectSharedHandlers();
    // Fills the lists and opens on the task page.
    void finishCreate();

    // Fills the labels and loads the record when the dialog is first shown.
    virtual void showRecord() = 0;
    // The title (with the shadow the options ask for) and the "from" line.
    void showTitle(const QString &title);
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
    // Previews the details report of this one record.
    void printReport(ReportKind kind);
    // Fills the category list again, keeping the text shown.
    void reloadCategories();

    DataModule &m_dm;
    PickerHolidays m_pickerHolidays;
    RecordBinder *m_binder = nullptr;

private:
    Table &m_record;
    bool m_completionMode = false;
    bool m_shown = false;
};

} // namespace dv
