#pragma once

#include "gui/editing/EditorContext.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace dv {

class DataModule;
class DateBox;
class RecordBinder;
class RichNotesEdit;
class Table;
class TimeBox;
class TitleLabel;

// "Edit To-Do": the to-do counterpart of the task editor, on the shared
// to-do handle: no date, alarm, duration, series or contact link, no
// holiday check. Print, Clone and Send to clipboard first run the OK checks
// and go on only when that just saved the to-do.
class TfrmEditNonTask : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditNonTask(DataModule &dm, QWidget *parent = nullptr);
    ~TfrmEditNonTask() override;

    void setCompletionMode(bool on) { m_completionMode = on; }
    bool completionMode() const { return m_completionMode; }

    Table &todo() const;

    void FormShow();
    void btOKClick();
    void btCancelClick();
    void edWhoCustomDlg(bool completedBy);
    void SpeedButton3Click();
    void edSubjectCustomDlg();
    void btAttachClick();
    void btLaunchClick();
    void SpellCheck1Click(bool completionNotes);
    void Print1Click();
    void Clone1Click();
    void Sendtodotoclipboard1Click();

    void reject() override;

    TitleLabel *lblTitle = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabTask = nullptr;
    QWidget *tabComplete = nullptr;
    QLineEdit *edWho = nullptr;
    QComboBox *cbCategory = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QComboBox *cbPriority = nullptr;
    QCheckBox *cbPrivate = nullptr;
    QLineEdit *edSubject = nullptr;
    RichNotesEdit *edMemo = nullptr;
    QLineEdit *edAttach = nullptr;
    QLabel *lblAdded = nullptr;
    QLabel *lblFrom = nullptr;
    QCheckBox *cbComplete = nullptr;
    QWidget *pnlComplete = nullptr;
    QLineEdit *cbDoneWho = nullptr;
    DateBox *cbCompleteDate = nullptr;
    TimeBox *cbCompleteTime = nullptr;
    RichNotesEdit *memNotes = nullptr;
    QPushButton *btOptions = nullptr;
    QAction *Print1 = nullptr;
    QAction *Clone1 = nullptr;
    QAction *Sendtodotoclipboard1 = nullptr;
    QAction *SpellCheck1 = nullptr;
    QAction *SpellCheck2 = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void buildTaskPage();
    void buildCompletePage();
    void bindFields();
    void connectHandlers();
    void recordChanged();
    bool editing() const;
    bool inserting() const;
    bool save();
    // The OK steps without closing: true when they just saved the to-do.
    bool runOkSteps();
    // The start of Print, Clone and Send: true when the to-do was just saved.
    bool saveForCommand();

    DataModule &m_dm;
    PickerHolidays m_pickerHolidays;
    RecordBinder *m_binder = nullptr;
    bool m_completionMode = false;
    bool m_shown = false;
};

} // namespace dv
