#include "gui/editing/RecordEditorBase.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/editing/RecordClone.h"
#include "core/editing/TaskTexts.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/RecordRules.h"
#include "core/records/Tables.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/common/HintFilter.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/AssigneeChoice.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/EditingLog.h"
#include "gui/editing/EditorActions.h"
#include "gui/editing/EditorWidgets.h"
#include "gui/editing/RecordBinder.h"
#include "gui/editing/RichNotesEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

using namespace EditorWidgets;

namespace {

// The record is a task or a to-do: both name these fields alike.
namespace F = Fields::Events;

QStringList categoryNames(Table &categories)
{
    QStringList names;
    try {
        for (categories.first(); !categories.eof(); categories.next())
            names << categories.asString(Fields::Categories::Category);
    } catch (const EngineError &e) {
        // The list only offers choices; the box still takes typed text.
        qCWarning(lcEditing) << "Reading the category list failed:" << e.message();
    }
    return names;
}

} // namespace

RecordEditorBase::RecordEditorBase(DataModule &dm, Table &record, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_pickerHolidays(dm), m_record(record)
{}

RecordEditorBase::~RecordEditorBase() = default;

// --- Building the controls ---

void RecordEditorBase::buildFrame(const char *objectName, const QString &title, QSize size)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(title);
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    resize(size);
    setStyleSheet(styleSheet());

    lblTitle = named(new TitleLabel(QString(), this), "lblTitle");
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setStyleHint(QFont::Serif);
    titleFont.setPixelSize(27);
    lblTitle->setFont(titleFont);
    // A long subject is cut by the dialog's edge rather than widening it.
    lblTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    tabTask = named(new QWidget, "tabTask");
    tabComplete = named(new QWidget, "tabComplete");
    PageControl1->addTab(tabTask, QStringLiteral("Task"));
    PageControl1->addTab(tabComplete, QStringLiteral("Completed"));
}

void RecordEditorBase::buildCategoryBox(QWidget *page)
{
    cbCategory = named(new QComboBox(page), "cbCategory");
    cbCategory->setEditable(true);
    cbCategory->setInsertPolicy(QComboBox::NoInsert);
    cbCategory->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // The completion list passes every key it is given to the category box.
    // When the focus moves on while it is open (an Alt-letter, a click), it
    // goes too: the next letter typed belongs to the field now focused.
    connect(qApp, &QApplication::focusChanged, cbCategory, [box = cbCategory](QWidget *, QWidget *now) {
        QAbstractItemView *list = box->completer()->popup();
        if (list->isVisible() && now && now != box && !box->isAncestorOf(now) && now != list)
            list->hide();
    });
    SpeedButton3 = ellipsisButton(page, "SpeedButton3", QStringLiteral("Edit categories"));
}

QToolButton *RecordEditorBase::buildWhoBox(QWidget *page)
{
    edWho = readOnlyBox(page, "edWho");
    auto *whoButton = ellipsisButton(page, "btWho", QString());
    connect(whoButton, &QToolButton::clicked, this, guardedSlot([this] { edWhoCustomDlg(false); }));
    return whoButton;
}

void RecordEditorBase::buildPriorityBoxes(QWidget *page, const QString &privateHint)
{
    cbPriority = named(new QComboBox(page), "cbPriority");
    cbPrivate = named(new QCheckBox(QStringLiteral("Pri&vate"), page), "cbPrivate");
    cbPrivate->setToolTip(privateHint);
}

QToolButton *RecordEditorBase::buildSubjectBox(QWidget *page)
{
    edSubject = named(new QLineEdit(page), "edSubject");
    auto *subjectButton = ellipsisButton(page, "btSubject", QString());
    connect(subjectButton, &QToolButton::clicked, this, guardedSlot([this] { edSubjectCustomDlg(); }));
    return subjectButton;
}

QLayout *RecordEditorBase::buildAttachmentRow(QWidget *page)
{
    edAttach = named(new QLineEdit(page), "edAttach");
    auto *find = folderButton(page, "btAttach", QStringLiteral("Select an attachment file"));
    auto *launch = launchButton(page, "btLaunch", QStringLiteral("Launch application associated with attachment"));
    connect(find, &QToolButton::clicked, this, guardedSlot([this] { btAttachClick(); }));
    connect(launch, &QToolButton::clicked, this, guardedSlot([this] { btLaunchClick(); }));
    return row({edAttach, find, launch});
}

RecordEditorBase::CompletionBoxes RecordEditorBase::buildCompletionPage(const QString &doneCaption,
                                                                        const char *dateName, const char *timeName,
                                                                        const char *notesName)
{
    QWidget *p = tabComplete;
    cbComplete = named(new QCheckBox(doneCaption, p), "cbComplete");
    pnlComplete = named(new QWidget(p), "pnlComplete");
    cbDoneWho = readOnlyBox(pnlComplete, "cbDoneWho");
    auto *whoButton = ellipsisButton(pnlComplete, "btDoneWho", QString());
    connect(whoButton, &QToolButton::clicked, this, guardedSlot([this] { edWhoCustomDlg(true); }));
    CompletionBoxes boxes;
    boxes.date = named(new DateBox(pnlComplete), dateName);
    boxes.time = named(new TimeBox(pnlComplete), timeName);
    boxes.notes = named(new RichNotesEdit(pnlComplete), notesName);
    m_doneNotes = boxes.notes;

    auto *g = new QGridLayout(pnlComplete);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(caption(pnlComplete, QStringLiteral("&Completed by:"), cbDoneWho), 0, 0);
    g->addLayout(row({cbDoneWho, whoButton}), 0, 1);
    g->addWidget(caption(pnlComplete, QStringLiteral("Co&mpleted on:"), boxes.date), 1, 0);
    g->addLayout(row({boxes.date, boxes.time}), 1, 1);
    g->addWidget(caption(pnlComplete, QStringLiteral("Completion &notes:"), boxes.notes), 2, 0, 1, 2);
    g->addWidget(boxes.notes, 3, 0, 1, 2);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);

    boxes.layout = new QVBoxLayout(p);
    boxes.layout->addWidget(cbComplete);
    boxes.layout->addWidget(pnlComplete, 1);
    return boxes;
}

void RecordEditorBase::buildOptionsButton(const QString &cloneCaption, std::initializer_list<MenuCommand> own)
{
    btOptions = named(new QPushButton(QStringLiteral("Options"), this), "btOptions");
    btOptions->setAutoDefault(false);
    auto *menu = new QMenu(btOptions);
    const auto add = [menu](const QString &text, const char *name) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    Print1 = add(QStringLiteral("Print"), "Print1");
    Clone1 = add(cloneCaption, "Clone1");
    for (const MenuCommand &command : own)
        *command.action = add(command.caption, command.name);
    menu->addSeparator();
    SpellCheck1 = add(QStringLiteral("Spell check notes"), "SpellCheck1");
    SpellCheck2 = add(QStringLiteral("Spell check completion notes"), "SpellCheck2");
    // The menu opens to the right of its button.
    connect(btOptions, &QPushButton::clicked, this,
            [this, menu] { menu->exec(btOptions->mapToGlobal(QPoint(btOptions->width(), 0))); });
}

void RecordEditorBase::buildOkCancel()
{
    btOK = named(new QPushButton(QStringLiteral("&OK"), this), "btOK");
    btOK->setDefault(true);
    btCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "btCancel");
    btCancel->setAutoDefault(false);
}

void RecordEditorBase::finishLayout(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right)
{
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(lblTitle);
    layout->addWidget(PageControl1, 1);
    auto *bottom = new QHBoxLayout;
    for (QWidget *w : left)
        bottom->addWidget(w);
    bottom->addStretch();
    for (QWidget *w : right)
        bottom->addWidget(w);
    layout->addLayout(bottom);
}

void RecordEditorBase::connectSharedHandlers()
{
    // Every handler runs under the error policy: an engine error is told
    // and never leaves the slot; the dialog stays open with what was typed.
    connect(m_binder, &RecordBinder::dataChanged, this, guardedSlot([this] { recordChanged(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guardedSlot([this] { SpeedButton3Click(); }));
    onPick(edWho, guardedSlot([this] { edWhoCustomDlg(false); }));
    onPick(cbDoneWho, guardedSlot([this] { edWhoCustomDlg(true); }));
    onPick(edSubject, guardedSlot([this] { edSubjectCustomDlg(); }));
    onDoubleClick(edAttach, guardedSlot([this] { btLaunchClick(); }));
    connect(SpellCheck1, &QAction::triggered, this, guardedSlot([this] { SpellCheck1Click(false); }));
    connect(SpellCheck2, &QAction::triggered, this, guardedSlot([this] { SpellCheck1Click(true); }));
    connect(btOK, &QPushButton::clicked, this, guardedSlot([this] { btOKClick(); }));
    connect(btCancel, &QPushButton::clicked, this, guardedSlot([this] { btCancelClick(); }));
}

void RecordEditorBase::finishCreate()
{
    // The lines that show the record (its subject, user IDs and names) show
    // them as typed, never as markup.
    for (QLabel *label :
         {static_cast<QLabel *>(lblTitle), lblFrom, lblAdded, findChild<QLabel *>(QStringLiteral("lblEdited"))}) {
        if (label)
            label->setTextFormat(Qt::PlainText);
    }
    PageControl1->setCurrentWidget(tabTask);
    cbPriority->addItems(Options::current().priorities);
    cbCategory->addItems(categoryNames(m_dm.tblCat));
    HintFilter::install(this);
}

// --- The record ---

bool RecordEditorBase::editing() const { return m_record.state() == Table::State::Edit; }

bool RecordEditorBase::inserting() const { return m_record.state() == Table::State::Insert; }

void RecordEditorBase::recordChanged() { pnlComplete->setVisible(m_record.asBoolean(F::Done)); }

void RecordEditorBase::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        // A record that cannot be shown is not edited: the user is told why
        // and the dialog closes (dropping the edit) instead of showing
        // something half loaded.
        if (!guarded([this] { FormShow(); }))
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    QDialog::showEvent(event);
}

void RecordEditorBase::loadRecord()
{
    Table &t = m_record;
    if (m_completionMode) {
        PageControl1->setCurrentWidget(tabComplete);
        if (!t.asBoolean(F::Done) && m_binder->ensureEditing()) {
            m_dm.rules().stampDone(t);
            save();
        }
    }
    m_binder->load();
    if (m_completionMode) {
        pnlComplete->show();
        m_doneNotes->setFocus();
    }
}

bool RecordEditorBase::typedValuesAccepted()
{
    for (PickerBox *box : findChildren<PickerBox *>()) {
        const QString why = box->refusal();
        if (why.isEmpty())
            continue;
        ShowError(why);
        for (QWidget *w = box; w && w != this; w = w->parentWidget()) {
            const int page = PageControl1->indexOf(w);
            if (page >= 0)
                PageControl1->setCurrentIndex(page);
        }
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

bool RecordEditorBase::save()
{
    if (!typedValuesAccepted())
        return false;
    try {
        if (!m_record.post())
            return false;
        return true;
    } catch (const EngineError &e) {
        // The dialog stays open with the record still in edit; saying why
        // spares the user guessing.
        reportEngineError(e);
        return false;
    }
}

bool RecordEditorBase::confirmBeforeSave()
{
    Table &t = m_record;
    if (t.asString(F::Subject).isEmpty())
        t.setValue(F::Subject, TaskTexts::subjectFromNotes(t.asString(F::Description)));
    return !(TaskTexts::asksPrivateQuestion(t.asBoolean(F::Private), t.asString(F::Who), CurrentUserId()) &&
             !AskYesNo(TaskTexts::privateQuestion()));
}

bool RecordEditorBase::cloneRecord()
{
    try {
        CloneRecord(m_dm.store(), m_record.def().name, m_record);
    } catch (const EngineError &e) {
        reportEngineError(e);
        return false;
    }
    ShowInfo(QStringLiteral("Task was cloned"));
    return true;
}

void RecordEditorBase::reloadCategories()
{
    const QString current = cbCategory->currentText();
    cbCategory->blockSignals(true);
    cbCategory->clear();
    cbCategory->addItems(categoryNames(m_dm.tblCat));
    cbCategory->setEditText(current);
    cbCategory->blockSignals(false);
}

// --- Handlers ---

void RecordEditorBase::btCancelClick() { reject(); }

void RecordEditorBase::reject()
{
    if (editing() || inserting())
        m_record.cancel();
    QDialog::reject();
}

void RecordEditorBase::edWhoCustomDlg(bool completedBy)
{
    const QString chosen = ChooseAssignees(this, m_dm.tblUsers, m_record.asString(F::Who));
    m_binder->write(completedBy ? F::DoneWho : F::Who, chosen);
}

void RecordEditorBase::SpeedButton3Click()
{
    const QString entry = EditorActions::chooseListEntry(this, m_dm.tblCat, false);
    // Both editors show the list as the dialog left it.
    reloadCategories();
    if (!entry.isEmpty())
        m_binder->write(F::Category, entry);
}

void RecordEditorBase::edSubjectCustomDlg()
{
    const QString entry = EditorActions::chooseListEntry(this, m_dm.tblSubject, true);
    if (!entry.isEmpty())
        m_binder->write(F::Subject, entry);
}

void RecordEditorBase::btAttachClick()
{
    FilePickRequest request;
    request.title = attachmentDialogTitle();
    request.filters = EditorActions::attachmentFilters();
    request.selectedFilter = QStringLiteral("Any file");
    const QString path = pickOpenFile(this, request);
    if (!path.isEmpty())
        m_binder->write(F::Attachment, path);
}

void RecordEditorBase::btLaunchClick() { EditorActions::launchAttachment(edAttach->text()); }

void RecordEditorBase::SpellCheck1Click(bool completionNotes)
{
    PageControl1->setCurrentWidget(completionNotes ? tabComplete : tabTask);
    EditorActions::spellCheck(this, completionNotes ? m_doneNotes : m_notes);
}

} // namespace dv
