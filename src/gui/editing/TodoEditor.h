#pragma once

#include "gui/editing/RecordEditorBase.h"

class QAction;

namespace dv {

class DataModule;
class DateBox;
class RichNotesEdit;
class Table;
class TimeBox;

// "Edit To-Do": the to-do counterpart of the task editor, on the shared
// to-do handle: no date, alarm, duration, series or contact link, no
// holiday check. Print, Clone and Send to clipboard first run the OK checks
// and go on only when that just saved the to-do.
class TodoEditor : public RecordEditorBase {
    Q_OBJECT
public:
    explicit TodoEditor(DataModule &dm, QWidget *parent = nullptr);
    ~TodoEditor() override;

    Table &todo() const { return record(); }

    void FormShow() override;
    void btOKClick() override;
    void Print1Click();
    void Clone1Click();
    void Sendtodotoclipboard1Click();

    // The to-do's own controls.
    RichNotesEdit *edMemo = nullptr;
    DateBox *cbCompleteDate = nullptr;
    TimeBox *cbCompleteTime = nullptr;
    RichNotesEdit *memNotes = nullptr;
    QAction *Sendtodotoclipboard1 = nullptr;

private:
    void buildUi();
    void buildTaskPage();
    void buildCompletePage();
    void bindFields();
    void connectHandlers();
    // The OK steps without closing: true when they just saved the to-do.
    bool runOkSteps();
    // The start of Print, Clone and Send: true when the to-do was just saved.
    bool saveForCommand();
};

} // namespace dv
