#include "gui/editing/TodoEditor.h"

#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/editing/TaskTexts.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/common/Guarded.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/EditingLog.h"
#include "gui/editing/EditorActions.h"
#include "gui/editing/RecordBinder.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/reports/ReportPreview.h"

#include <QAction>
#include <QLabel>

namespace dv {

TodoEditor::TodoEditor(DataModule &dm, QWidget *parent) : RecordEditorBase(dm, dm.tblTodo, parent)
{
    buildUi();
    m_binder = new RecordBinder(dm.tblTodo, this);
    bindFields();
    connectHandlers();
    finishCreate(); // FormCreate
}

TodoEditor::~TodoEditor() = default;

void TodoEditor::bindFields()
{
    namespace F = Fields::Todos;
    RecordBinder &b = *m_binder;
    b.bindText(edWho, F::Who);
    b.bindCombo(cbCategory, F::Category);
    b.bindCombo(cbPriority, F::Priority);
    b.bindCheck(cbPrivate, F::Private);
    b.bindText(edSubject, F::Subject);
    b.bindNotes(edMemo, F::Description);
    b.bindText(edAttach, F::Attachment);
    b.bindCheck(cbComplete, F::Done);
    b.bindText(cbDoneWho, F::DoneWho);
    b.bindPicker(cbCompleteDate, F::DoneDate);
    b.bindPicker(cbCompleteTime, F::DoneTime);
    b.bindNotes(memNotes, F::DoneNotes);
}

void TodoEditor::connectHandlers()
{
    connectSharedHandlers();
    connect(cbCompleteTime, &PickerBox::valueChosen, m_binder, guardedSlot([this] { m_binder->ensureEditing(); }));
    connect(Print1, &QAction::triggered, this, guardedSlot([this] { Print1Click(); }));
    connect(Clone1, &QAction::triggered, this, guardedSlot([this] { Clone1Click(); }));
    connect(Sendtodotoclipboard1, &QAction::triggered, this, guardedSlot([this] { Sendtodotoclipboard1Click(); }));
}

void TodoEditor::FormShow()
{
    Table &t = todo();
    lblAdded->setText(TaskTexts::todoAddedLine(t));
    lblFrom->setText(TaskTexts::fromLine(t));
    lblTitle->setText(TaskTexts::todoTitle(inserting(), t.asBoolean(Fields::Todos::Done)));
    applyTitleShadow(lblTitle, Options::current().shadows);
    loadRecord();
}

bool TodoEditor::runOkSteps()
{
    if (!editing() && !inserting())
        return true;
    return typedValuesAccepted() && confirmBeforeSave() && save();
}

void TodoEditor::btOKClick()
{
    if (runOkSteps())
        accept();
}

bool TodoEditor::saveForCommand()
{
    // Only a to-do that had changes waiting, and that the OK steps have just
    // saved, goes on to the command.
    if (!editing() && !inserting())
        return false;
    if (!runOkSteps())
        return false;
    try {
        m_dm.qryTodo.refresh();
    } catch (const EngineError &e) {
        // The main window's list catches up at its next refresh.
        qCWarning(lcEditing) << "Refreshing the to-do list failed:" << e.message();
    }
    m_binder->load();
    return true;
}

void TodoEditor::Print1Click()
{
    // The details of this to-do, once it is saved.
    if (!saveForCommand())
        return;
    ReportRequest request;
    request.kind = ReportKind::TodoDetails;
    request.onlyRecno = record().asString(Fields::Todos::Recno);
    request.userId = CurrentUserId();
    ReportPreview::show(this, m_dm, request);
}

void TodoEditor::Clone1Click()
{
    if (saveForCommand() && cloneRecord())
        accept();
}

void TodoEditor::Sendtodotoclipboard1Click()
{
    if (!saveForCommand())
        return;
    EditorActions::copyLines(Memo1, TaskTexts::todoClipboardLines(todo()));
}

} // namespace dv
