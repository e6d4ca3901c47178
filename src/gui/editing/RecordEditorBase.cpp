/*
 * Shared base of the task and to-do editors. The subclass builds the dialog piece by piece with
 * the build* calls, sets m_binder, binds and wires the shared fields, then calls finishCreate. The
 * record is the caller's table handle and is edited in place: the binder writes each user change
 * straight into it, save() posts it and reject() cancels an unfinished edit or insert. Loading
 * waits for the first showEvent, where the subclass's showRecord runs under guarded(), and a
 * failure there closes the dialog. Binder dataChanged drives recordChanged, which shows the
 * completion panel only while the record is done.
 */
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
#include "gui/reports/ReportPreview.h"

#include <QAbstractItemView>
#include <QAction>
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

// Walks the category table from first to eof, leaving its cursor at the end. On an engine error it
// returns the names read so far.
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

// m_binder stays null here; the subclass must set it before bindSharedFields and
// connectSharedHandlers, which both dereference it.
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
    // The serif style hint lets Qt substitute a serif face when this family is missing. The size
    // is set in pixels, not points.
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setStyleHint(QFont::Serif);
    titleFont.setPixelSize(27);
    lblTitle->setFont(titleFont);
    // A long subject is cut by the dialog's edge rather than widening it.
    lblTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // The two page widgets are created without a parent; addTab reparents them into the tab
    // control.
    pages = named(new QTabWidget(this), "PageControl1");
    tabTask = named(new QWidget, "tabTask");
    tabComplete = named(new QWidget, "tabComplete");
    pages->addTab(tabTask, QStringLiteral("Task"));
    pages->addTab(tabComplete, QStringLiteral("Completed"));
}

void RecordEditorBase::buildCategoryBox(QWidget *page)
{
    cbCategory = named(new QComboBox(page), "cbCategory");
    cbCategory->setEditable(true);
    cbCategory->setInsertPolicy(QComboBox::NoInsert);
    // NoInsert keeps typed text out of the list. The completer shows its matches in a popup list
    // rather than inline.
    cbCategory->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // The completion list passes every key it is given to the category box.
    // When the focus moves on while it is open (an Alt-letter, a click), it
    // goes too: the next letter typed belongs to the field now focused.
    connect(qApp, &QApplication::focusChanged, cbCategory, [box = cbCategory](QWidget *, QWidget *now) {
        QAbstractItemView *list = box->completer()->popup();
        // Focus moving into the box's own line edit or the list itself, or leaving the application
        // (now is null), keeps the list open.
        if (list->isVisible() && now && now != box && !box->isAncestorOf(now) && now != list)
            list->hide();
    });
    categoryButton = ellipsisButton(page, "SpeedButton3", QStringLiteral("Edit categories"));
}

QToolButton *RecordEditorBase::buildWhoBox(QWidget *page)
{
    edWho = readOnlyBox(page, "edWho");
    auto *whoButton = ellipsisButton(page, "btWho", QString());
    // The who button edits the Who field; the completion page's button edits DoneWho.
    connect(whoButton, &QToolButton::clicked, this, guardedSlot([this] { chooseWho(false); }));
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
    connect(subjectButton, &QToolButton::clicked, this, guardedSlot([this] { chooseSubject(); }));
    return subjectButton;
}

QLayout *RecordEditorBase::buildAttachmentRow(QWidget *page)
{
    edAttach = named(new QLineEdit(page), "edAttach");
    auto *find = folderButton(page, "btAttach", QStringLiteral("Select an attachment file"));
    auto *launch = launchButton(page, "btLaunch", QStringLiteral("Launch application associated with attachment"));
    connect(find, &QToolButton::clicked, this, guardedSlot([this] { chooseAttachment(); }));
    connect(launch, &QToolButton::clicked, this, guardedSlot([this] { launchAttachment(); }));
    // The box and its two buttons share one row.
    return row({edAttach, find, launch});
}

void RecordEditorBase::buildNotesEdit(QWidget *page, const char *objectName)
{
    edNotes = named(new RichNotesEdit(page), objectName);
}

QVBoxLayout *RecordEditorBase::buildCompletionPage(const QString &doneCaption, const char *dateName,
                                                   const char *timeName, const char *notesName)
{
    // Relies on buildFrame having created tabComplete.
    QWidget *p = tabComplete;
    cbComplete = named(new QCheckBox(doneCaption, p), "cbComplete");
    pnlComplete = named(new QWidget(p), "pnlComplete");
    cbDoneWho = readOnlyBox(pnlComplete, "cbDoneWho");
    auto *whoButton = ellipsisButton(pnlComplete, "btDoneWho", QString());
    connect(whoButton, &QToolButton::clicked, this, guardedSlot([this] { chooseWho(true); }));
    cbDoneDate = named(new DateBox(pnlComplete), dateName);
    cbDoneTime = named(new TimeBox(pnlComplete), timeName);
    edDoneNotes = named(new RichNotesEdit(pnlComplete), notesName);

    auto *g = new QGridLayout(pnlComplete);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(caption(pnlComplete, QStringLiteral("&Completed by:"), cbDoneWho), 0, 0);
    g->addLayout(row({cbDoneWho, whoButton}), 0, 1);
    g->addWidget(caption(pnlComplete, QStringLiteral("Co&mpleted on:"), cbDoneDate), 1, 0);
    g->addLayout(row({cbDoneDate, cbDoneTime}), 1, 1);
    g->addWidget(caption(pnlComplete, QStringLiteral("Completion &notes:"), edDoneNotes), 2, 0, 1, 2);
    g->addWidget(edDoneNotes, 3, 0, 1, 2);
    // The notes row takes the spare height and the value column takes the spare width.
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(p);
    layout->addWidget(cbComplete);
    // The panel gets the page's remaining height below the check box.
    layout->addWidget(pnlComplete, 1);
    return layout;
}

void RecordEditorBase::buildOptionsButton(const QString &cloneCaption, std::initializer_list<MenuCommand> own,
                                          const char *sendName, const QString &sendCaption)
{
    btOptions = named(new QPushButton(QStringLiteral("Options"), this), "btOptions");
    // With autoDefault off, Enter does not press Options; OK is the default button.
    btOptions->setAutoDefault(false);
    auto *menu = new QMenu(btOptions);
    const auto add = [menu](const QString &text, const char *name) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    printAction = add(QStringLiteral("Print"), "Print1");
    cloneAction = add(cloneCaption, "Clone1");
    // Each editor command writes its new action into the pointer the subclass supplies, between
    // Clone and Send to clipboard.
    for (const MenuCommand &command : own)
        *command.action = add(command.caption, command.name);
    sendToClipboardAction = add(sendCaption, sendName);
    menu->addSeparator();
    spellCheckNotesAction = add(QStringLiteral("Spell check notes"), "SpellCheck1");
    spellCheckDoneNotesAction = add(QStringLiteral("Spell check completion notes"), "SpellCheck2");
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
    // The memo is created hidden and takes no part in the layout below.
    clipboardMemo = named(new QPlainTextEdit(this), "Memo1");
    clipboardMemo->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(lblTitle);
    layout->addWidget(pages, 1);
    auto *bottom = new QHBoxLayout;
    for (QWidget *w : left)
        bottom->addWidget(w);
    // The stretch pushes the right-hand buttons to the dialog's right edge.
    bottom->addStretch();
    for (QWidget *w : right)
        bottom->addWidget(w);
    layout->addLayout(bottom);
}

void RecordEditorBase::bindSharedFields()
{
    RecordBinder &b = *m_binder;
    b.bindCombo(cbCategory, F::Category);
    b.bindText(edWho, F::Who);
    b.bindCombo(cbPriority, F::Priority);
    b.bindCheck(cbPrivate, F::Private);
    b.bindText(edSubject, F::Subject);
    b.bindNotes(edNotes, F::Description);
    b.bindText(edAttach, F::Attachment);
    b.bindCheck(cbComplete, F::Done);
    b.bindText(cbDoneWho, F::DoneWho);
    // The completion date and time are pickers, so they write through their own links rather than
    // through store().
    b.bindPicker(cbDoneDate, F::DoneDate);
    b.bindPicker(cbDoneTime, F::DoneTime);
    b.bindNotes(edDoneNotes, F::DoneNotes);
}

void RecordEditorBase::connectSharedHandlers()
{
    // Every handler runs under the error policy: an engine error is told
    // and never leaves the slot; the dialog stays open with what was typed.
    connect(m_binder, &RecordBinder::dataChanged, this, guardedSlot([this] { recordChanged(); }));
    connect(categoryButton, &QToolButton::clicked, this, guardedSlot([this] { editCategories(); }));
    onPick(edWho, guardedSlot([this] { chooseWho(false); }));
    onPick(cbDoneWho, guardedSlot([this] { chooseWho(true); }));
    onPick(edSubject, guardedSlot([this] { chooseSubject(); }));
    onDoubleClick(edAttach, guardedSlot([this] { launchAttachment(); }));
    connect(spellCheckNotesAction, &QAction::triggered, this, guardedSlot([this] { spellCheck(false); }));
    connect(spellCheckDoneNotesAction, &QAction::triggered, this, guardedSlot([this] { spellCheck(true); }));
    // A time chosen in the dialog puts the record into edit mode even when
    // it is the time it had.
    connect(cbDoneTime, &PickerBox::valueChosen, m_binder, guardedSlot([this] { m_binder->ensureEditing(); }));
    connect(printAction, &QAction::triggered, this, guardedSlot([this] { printDetails(); }));
    connect(cloneAction, &QAction::triggered, this, guardedSlot([this] { makeClone(); }));
    connect(sendToClipboardAction, &QAction::triggered, this, guardedSlot([this] { sendToClipboard(); }));
    connect(btOK, &QPushButton::clicked, this, guardedSlot([this] { accept(); }));
    connect(btCancel, &QPushButton::clicked, this, guardedSlot([this] { reject(); }));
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
    pages->setCurrentWidget(tabTask);
    cbPriority->addItems(Options::current().priorities);
    // Fills the category list once here; reloadCategories refills it after the category dialog.
    cbCategory->addItems(categoryNames(m_dm.tblCat));
    HintFilter::install(this);
}

// --- The record ---

bool RecordEditorBase::editing() const { return m_record.state() == Table::State::Edit; }

bool RecordEditorBase::inserting() const { return m_record.state() == Table::State::Insert; }

// Follows the Done field. Ticking cbComplete stores Done, emits dataChanged, and so shows or hides
// the panel at once.
void RecordEditorBase::recordChanged() { pnlComplete->setVisible(m_record.asBoolean(F::Done)); }

void RecordEditorBase::showTitle(const QString &title)
{
    lblTitle->setText(title);
    applyTitleShadow(lblTitle, Options::current().shadows);
    lblFrom->setText(TaskTexts::fromLine(m_record));
}

void RecordEditorBase::showEvent(QShowEvent *event)
{
    // The flag makes the record load only on the first show, even if the dialog is hidden and
    // shown again.
    if (!m_shown) {
        m_shown = true;
        // A record that cannot be shown is not edited: the user is told why
        // and the dialog closes (dropping the edit) instead of showing
        // something half loaded.
        if (!guarded([this] { showRecord(); }))
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    QDialog::showEvent(event);
}

void RecordEditorBase::loadRecord()
{
    Table &t = m_record;
    if (m_completionMode) {
        pages->setCurrentWidget(tabComplete);
        // Only a record not yet done is stamped. If it cannot be put into edit mode, the stamp is
        // skipped and the record is only shown.
        if (!t.asBoolean(F::Done) && m_binder->ensureEditing()) {
            m_dm.rules().stampDone(t);
            // save's result is not checked; the record is loaded next either way.
            save();
        }
    }
    // Loading after the stamp shows the stamped completion values.
    m_binder->load();
    if (m_completionMode) {
        pnlComplete->show();
        edDoneNotes->setFocus();
    }
}

bool RecordEditorBase::typedValuesAccepted()
{
    // Stops at the first box that refuses its text.
    for (PickerBox *box : findChildren<PickerBox *>()) {
        const QString why = box->refusal();
        if (why.isEmpty())
            continue;
        showError(why);
        // Walks up the parents until one is a page of the tab control, and opens that page so the
        // box can be seen. For example, cbDoneTime sits in pnlComplete on tabComplete, which is
        // index 1.
        for (QWidget *w = box; w && w != this; w = w->parentWidget()) {
            const int page = pages->indexOf(w);
            if (page >= 0)
                pages->setCurrentIndex(page);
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
        // A post that returns false reports nothing here; the caller only sees false.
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
    // An empty subject is filled from the notes before the private question is asked.
    if (t.asString(F::Subject).isEmpty())
        t.setValue(F::Subject, TaskTexts::subjectFromNotes(t.asString(F::Description)));
    // False only when the question applies and the user answers no.
    return !(TaskTexts::asksPrivateQuestion(t.asBoolean(F::Private), t.asString(F::Who), currentUserId()) &&
             !askYesNo(TaskTexts::privateQuestion()));
}

bool RecordEditorBase::cloneRecord()
{
    try {
        // Qualified with dv:: so that it calls the free function, not this member of the same
        // name.
        dv::cloneRecord(m_dm.store(), m_record.def().name, m_record);
    } catch (const EngineError &e) {
        reportEngineError(e);
        return false;
    }
    showInfo(QStringLiteral("Task was cloned"));
    return true;
}

void RecordEditorBase::printReport(ReportKind kind)
{
    ReportRequest request;
    request.kind = kind;
    // The record number limits the report to this one record.
    request.onlyRecno = m_record.asString(F::Recno);
    request.userId = currentUserId();
    ReportPreview::show(this, m_dm, request);
}

void RecordEditorBase::reloadCategories()
{
    const QString current = cbCategory->currentText();
    // Blocked while the list is cleared and refilled, so these changes emit no signals.
    cbCategory->blockSignals(true);
    cbCategory->clear();
    cbCategory->addItems(categoryNames(m_dm.tblCat));
    // Restores the text shown, which clear() had wiped.
    cbCategory->setEditText(current);
    cbCategory->blockSignals(false);
}

// --- Handlers ---

void RecordEditorBase::reject()
{
    // Only a pending edit or insert is cancelled; a browsed record is left as it is.
    if (editing() || inserting())
        m_record.cancel();
    QDialog::reject();
}

void RecordEditorBase::chooseWho(bool completedBy)
{
    const QString chosen = chooseAssignees(this, m_dm.tblUsers, m_record.asString(F::Who));
    // write() puts the record into edit mode and reloads every control. The chosen text is written
    // even when empty.
    m_binder->write(completedBy ? F::DoneWho : F::Who, chosen);
}

void RecordEditorBase::editCategories()
{
    const QString entry = EditorActions::chooseListEntry(this, m_dm.tblCat, false);
    // Both editors show the list as the dialog left it.
    reloadCategories();
    // An empty entry writes nothing, but the list was still reloaded.
    if (!entry.isEmpty())
        m_binder->write(F::Category, entry);
}

void RecordEditorBase::chooseSubject()
{
    const QString entry = EditorActions::chooseListEntry(this, m_dm.tblSubject, true);
    if (!entry.isEmpty())
        m_binder->write(F::Subject, entry);
}

void RecordEditorBase::chooseAttachment()
{
    FilePickRequest request;
    request.title = attachmentDialogTitle();
    request.filters = EditorActions::attachmentFilters();
    request.selectedFilter = QStringLiteral("Any file");
    const QString path = pickOpenFile(this, request);
    // An empty path writes nothing.
    if (!path.isEmpty())
        m_binder->write(F::Attachment, path);
}

void RecordEditorBase::launchAttachment() { EditorActions::launchAttachment(edAttach->text()); }

void RecordEditorBase::spellCheck(bool completionNotes)
{
    // The page is switched first so the edit being checked is visible.
    pages->setCurrentWidget(completionNotes ? tabComplete : tabTask);
    EditorActions::spellCheck(this, completionNotes ? edDoneNotes : edNotes);
}

} // namespace dv
