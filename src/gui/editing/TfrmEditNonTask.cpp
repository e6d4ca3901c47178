/*
 * Runs the to-do editor over the to-do table. The constructor builds the controls, ties each to a
 * field through a RecordBinder, connects handlers and then calls finishCreate. On show, the title
 * and the added and origin lines are set from the current row before the record loads. OK only
 * confirms and saves while the row is being edited or inserted. Print, Clone and Send to clipboard
 * each begin with saveForCommand, which reruns those steps, refreshes the to-do query and reloads
 * the controls.
 */
#include "gui/editing/TfrmEditNonTask.h"

#include "core/datastore/DataModule.h"
#include "core/datastore/EngineError.h"
#include "core/editing/TaskTexts.h"
#include "core/options/Options.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/EditorActions.h"
#include "gui/editing/RecordBinder.h"
#include "gui/editing/RichNotesEdit.h"

#include <QAction>
#include <QLabel>

namespace dv {

TfrmEditNonTask::TfrmEditNonTask(DataModule &dm, QWidget *parent)
    : RecordEditorBase(dm, dm.tblTodo, parent)
{
    // buildUi must come first, because the binder, the field bindings and the connections all take
    // the widgets it creates.
    buildUi();
    m_binder = new RecordBinder(dm.tblTodo, this);
    bindFields();
    connectHandlers();
    finishCreate(); // FormCreate
}

TfrmEditNonTask::~TfrmEditNonTask() = default;

// Each call ties a control to a to-do field by its field name. Completion fields are bound the
// same way as the main ones.
void TfrmEditNonTask::bindFields()
{
    RecordBinder &b = *m_binder;
    b.bindText(edWho, QStringLiteral("Who"));
    b.bindCombo(cbCategory, QStringLiteral("Category"));
    b.bindCombo(cbPriority, QStringLiteral("Priority"));
    b.bindCheck(cbPrivate, QStringLiteral("Private"));
    b.bindText(edSubject, QStringLiteral("Subject"));
    b.bindNotes(edMemo, QStringLiteral("Description"));
    b.bindText(edAttach, QStringLiteral("Attachment"));
    b.bindCheck(cbComplete, QStringLiteral("Done"));
    b.bindText(cbDoneWho, QStringLiteral("DoneWho"));
    b.bindPicker(cbCompleteDate, QStringLiteral("DoneDate"));
    b.bindPicker(cbCompleteTime, QStringLiteral("DoneTime"));
    b.bindNotes(memNotes, QStringLiteral("DoneNotes"));
}

void TfrmEditNonTask::connectHandlers()
{
    connectSharedHandlers();
    // Choosing a completion time puts the record into edit mode even when the chosen value matches
    // the stored one.
    connect(cbCompleteTime, &PickerBox::valueChosen, m_binder, &RecordBinder::ensureEditing);
    connect(Print1, &QAction::triggered, this, &TfrmEditNonTask::Print1Click);
    connect(Clone1, &QAction::triggered, this, &TfrmEditNonTask::Clone1Click);
    connect(Sendtodotoclipboard1, &QAction::triggered, this, &TfrmEditNonTask::Sendtodotoclipboard1Click);
}

void TfrmEditNonTask::FormShow()
{
    Table &t = todo();
    lblAdded->setText(TaskTexts::todoAddedLine(t));
    lblFrom->setText(TaskTexts::fromLine(t));
    lblTitle->setText(TaskTexts::todoTitle(inserting(), t.asBoolean(QStringLiteral("Done"))));
    ApplyTitleShadow(lblTitle, Options::current().shadows);
    loadRecord();
}

// With nothing pending this reports success without saving, so OK simply closes. Otherwise save
// runs only once confirmBeforeSave has agreed.
bool TfrmEditNonTask::runOkSteps()
{
    if (!editing() && !inserting())
        return true;
    return confirmBeforeSave() && save();
}

void TfrmEditNonTask::btOKClick()
{
    if (runOkSteps())
        accept();
}

bool TfrmEditNonTask::saveForCommand()
{
    // Only a to-do that had changes waiting, and that the OK steps have just
    // saved, goes on to the command.
    if (!editing() && !inserting())
        return false;
    // A refused confirmation or a failed save stops the command here.
    if (!runOkSteps())
        return false;
    try {
        m_dm.qryTodo.refresh();
    } catch (const EngineError &) {
        // The main window's list catches up at its next refresh.
    }
    // Reloads the controls from the row just saved, so the command works on what the dialog shows.
    m_binder->load();
    return true;
}

void TfrmEditNonTask::Print1Click()
{
    // The to-do report comes with the printed reports; the save it starts
    // with is already the program's behaviour.
    saveForCommand();
}

void TfrmEditNonTask::Clone1Click()
{
    // The dialog closes only when the save went through and cloneRecord also reports success.
    if (saveForCommand() && cloneRecord())
        accept();
}

void TfrmEditNonTask::Sendtodotoclipboard1Click()
{
    if (!saveForCommand())
        return;
    // The lines go through Memo1, which buildUi hides, so copying shows nothing on screen.
    EditorActions::copyLines(Memo1, TaskTexts::todoClipboardLines(todo()));
}

} // namespace dv
