#include "gui/editing/TfrmEditNonTask.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/DataModule.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/RecordRules.h"
#include "core/editing/RecordClone.h"
#include "core/editing/TaskTexts.h"
#include "core/options/Options.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/AssigneeChoice.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/EditorActions.h"
#include "gui/editing/EditorWidgets.h"
#include "gui/editing/FilePick.h"
#include "gui/editing/HintFilter.h"
#include "gui/editing/RecordBinder.h"
#include "gui/editing/RichNotesEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace dv {

TfrmEditNonTask::TfrmEditNonTask(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_pickerHolidays(dm)
{
    buildUi();
    m_binder = new RecordBinder(dm.tblTodo, this);
    bindFields();
    connectHandlers();

    // FormCreate
    m_completionMode = false;
    PageControl1->setCurrentWidget(tabTask);
    cbPriority->addItems(Options::current().priorities);
    try {
        for (dm.tblCat.first(); !dm.tblCat.eof(); dm.tblCat.next())
            cbCategory->addItem(dm.tblCat.asString(QStringLiteral("Category")));
    } catch (const EngineError &) {
        // The list only offers choices; the box still takes typed text.
    }
    Print1->setEnabled(false); // the to-do report comes with the printed reports
    HintFilter::install(this);
}

TfrmEditNonTask::~TfrmEditNonTask() = default;

Table &TfrmEditNonTask::todo() const
{
    return m_dm.tblTodo;
}

bool TfrmEditNonTask::editing() const
{
    return todo().state() == Table::State::Edit;
}

bool TfrmEditNonTask::inserting() const
{
    return todo().state() == Table::State::Insert;
}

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
    using namespace EditorWidgets;
    connect(m_binder, &RecordBinder::dataChanged, this, &TfrmEditNonTask::recordChanged);
    connect(cbCompleteTime, &PickerBox::valueChosen, m_binder, &RecordBinder::ensureEditing);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfrmEditNonTask::SpeedButton3Click);
    onDoubleClick(edWho, [this] { edWhoCustomDlg(false); });
    onDoubleClick(cbDoneWho, [this] { edWhoCustomDlg(true); });
    onDoubleClick(edSubject, [this] { edSubjectCustomDlg(); });
    onDoubleClick(edAttach, [this] { btLaunchClick(); });
    connect(Print1, &QAction::triggered, this, &TfrmEditNonTask::Print1Click);
    connect(Clone1, &QAction::triggered, this, &TfrmEditNonTask::Clone1Click);
    connect(Sendtodotoclipboard1, &QAction::triggered, this, &TfrmEditNonTask::Sendtodotoclipboard1Click);
    connect(SpellCheck1, &QAction::triggered, this, [this] { SpellCheck1Click(false); });
    connect(SpellCheck2, &QAction::triggered, this, [this] { SpellCheck1Click(true); });
    connect(btOK, &QPushButton::clicked, this, &TfrmEditNonTask::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &TfrmEditNonTask::btCancelClick);
}

void TfrmEditNonTask::recordChanged()
{
    pnlComplete->setVisible(todo().asBoolean(QStringLiteral("Done")));
}

void TfrmEditNonTask::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmEditNonTask::FormShow()
{
    Table &t = todo();
    lblAdded->setText(TaskTexts::todoAddedLine(t));
    lblFrom->setText(TaskTexts::fromLine(t));
    lblTitle->setText(TaskTexts::todoTitle(inserting(), t.asBoolean(QStringLiteral("Done"))));
    ApplyTitleShadow(lblTitle, Options::current().shadows);
    if (m_completionMode) {
        PageControl1->setCurrentWidget(tabComplete);
        if (!t.asBoolean(QStringLiteral("Done")) && m_binder->ensureEditing()) {
            RecordRules::stampDone(t);
            save();
        }
    }
    m_binder->load();
    if (m_completionMode) {
        pnlComplete->show();
        memNotes->setFocus();
    }
}

bool TfrmEditNonTask::save()
{
    try {
        if (!todo().post())
            return false;
        todo().flush();
        return true;
    } catch (const EngineError &e) {
        ShowError(e.message());
        return false;
    }
}

bool TfrmEditNonTask::runOkSteps()
{
    Table &t = todo();
    if (!editing() && !inserting())
        return true;
    if (t.asString(QStringLiteral("Subject")).isEmpty())
        t.setValue(QStringLiteral("Subject"), TaskTexts::subjectFromNotes(t.asString(QStringLiteral("Description"))));
    if (TaskTexts::asksPrivateQuestion(t.asBoolean(QStringLiteral("Private")), t.asString(QStringLiteral("Who")),
                                       CurrentUserId()) &&
        !AskYesNo(TaskTexts::privateQuestion()))
        return false;
    return save();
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
    if (!runOkSteps())
        return false;
    try {
        m_dm.qryTodo.refresh();
    } catch (const EngineError &) {
        // The main window's list catches up at its next refresh.
    }
    m_binder->load();
    return true;
}

void TfrmEditNonTask::btCancelClick()
{
    reject();
}

void TfrmEditNonTask::reject()
{
    if (editing() || inserting())
        todo().cancel();
    QDialog::reject();
}

void TfrmEditNonTask::edWhoCustomDlg(bool completedBy)
{
    const QString chosen = ChooseAssignees(this, m_dm.tblUsers, todo().asString(QStringLiteral("Who")));
    m_binder->write(completedBy ? QStringLiteral("DoneWho") : QStringLiteral("Who"), chosen);
}

void TfrmEditNonTask::SpeedButton3Click()
{
    const QString entry = EditorActions::chooseListEntry(this, m_dm.tblCat, false);
    if (!entry.isEmpty())
        m_binder->write(QStringLiteral("Category"), entry);
}

void TfrmEditNonTask::edSubjectCustomDlg()
{
    const QString entry = EditorActions::chooseListEntry(this, m_dm.tblSubject, true);
    if (!entry.isEmpty())
        m_binder->write(QStringLiteral("Subject"), entry);
}

void TfrmEditNonTask::btAttachClick()
{
    FilePickRequest request;
    request.filters = EditorActions::attachmentFilters();
    request.selectedFilter = QStringLiteral("Any file");
    const QString path = PickOpenFile(this, request);
    if (!path.isEmpty())
        m_binder->write(QStringLiteral("Attachment"), path);
}

void TfrmEditNonTask::btLaunchClick()
{
    EditorActions::launchAttachment(edAttach->text());
}

void TfrmEditNonTask::SpellCheck1Click(bool completionNotes)
{
    PageControl1->setCurrentWidget(completionNotes ? tabComplete : tabTask);
    EditorActions::spellCheck(this, completionNotes ? memNotes : edMemo);
}

void TfrmEditNonTask::Print1Click()
{
    // The to-do report comes with the printed reports; the save it starts
    // with is already the program's behaviour.
    saveForCommand();
}

void TfrmEditNonTask::Clone1Click()
{
    if (!saveForCommand())
        return;
    try {
        CloneRecord(m_dm.store(), todo().def().name, todo());
    } catch (const EngineError &e) {
        ShowError(e.message());
        return;
    }
    ShowInfo(QStringLiteral("Task was cloned"));
    accept();
}

void TfrmEditNonTask::Sendtodotoclipboard1Click()
{
    if (!saveForCommand())
        return;
    EditorActions::copyLines(Memo1, TaskTexts::todoClipboardLines(todo()));
}

} // namespace dv
