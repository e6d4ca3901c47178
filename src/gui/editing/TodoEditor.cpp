#include "gui/editing/TodoEditor.h"
#include "gui/common/HelpWindow.h"

#include "core/datastore/EngineError.h"
#include "core/editing/TaskTexts.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/editing/EditingLog.h"
#include "gui/editing/EditorActions.h"
#include "gui/editing/RecordBinder.h"
#include "gui/reports/ReportPreview.h"

#include <QLabel>

namespace dv {

TodoEditor::TodoEditor(DataModule &dm, QWidget *parent) : RecordEditorBase(dm, dm.tblTodo, parent)
{
    buildUi();
    HelpWindow::installHelpKey(this, QStringLiteral("Edit_To_Do_Screen"));
    m_binder = new RecordBinder(dm.tblTodo, this);
    bindSharedFields();
    connectSharedHandlers();
    finishCreate();
}

TodoEditor::~TodoEditor() = default;

void TodoEditor::showRecord()
{
    Table &t = todo();
    lblAdded->setText(TaskTexts::todoAddedLine(t));
    showTitle(TaskTexts::todoTitle(inserting(), t.asBoolean(Fields::Todos::Done)));
    loadRecord();
}

bool TodoEditor::runOkSteps()
{
    if (!editing() && !inserting())
        return true;
    return typedValuesAccepted() && confirmBeforeSave() && save();
}

void TodoEditor::accept()
{
    if (runOkSteps())
        QDialog::accept();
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

void TodoEditor::printDetails()
{
    // The details of this to-do, once it is saved.
    if (!saveForCommand())
        return;
    printReport(ReportKind::TodoDetails);
}

void TodoEditor::makeClone()
{
    if (saveForCommand() && cloneRecord())
        QDialog::accept();
}

void TodoEditor::sendToClipboard()
{
    if (!saveForCommand())
        return;
    EditorActions::copyLines(clipboardMemo, TaskTexts::todoClipboardLines(todo()));
}

} // namespace dv
