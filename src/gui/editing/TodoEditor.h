#pragma once

#include "gui/editing/RecordEditorBase.h"

namespace dv {

class DataModule;
class Table;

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

    // OK: checks the private flag, saves and closes.
    void accept() override;
    void printDetails() override;
    void makeClone() override;
    void sendToClipboard() override;

protected:
    void showRecord() override;

private:
    void buildUi();
    void buildTaskPage();
    void buildCompletePage();
    // The OK steps without closing: true when they just saved the to-do.
    bool runOkSteps();
    // The start of Print, Clone and Send: true when the to-do was just saved.
    bool saveForCommand();
};

} // namespace dv
