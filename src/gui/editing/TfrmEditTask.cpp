/*
 * Runs the task editor over the events table. The constructor builds and binds the controls, fills
 * the priority and category lists and records whether a contact table is open. The first show sets
 * the title and info labels and restores the notes splitter share from settings. In completion
 * mode it also stamps and saves the task as done before loading the controls. Field handlers
 * change values through the binder's write. OK checks holidays for a new task, fills an empty
 * subject and asks about privacy and the series before saving. Every close stores the splitter
 * share and stops any test sound.
 */
#include "gui/editing/TfrmEditTask.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/DataModule.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/RecordRules.h"
#include "core/editing/RecordClone.h"
#include "core/editing/TaskTexts.h"
#include "core/holidays/HolidayFinder.h"
#include "core/options/Options.h"
#include "core/startup/SettingsStore.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/AssigneeChoice.h"
#include "gui/editing/ContactLinkPanel.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/EditorActions.h"
#include "gui/editing/EditorWidgets.h"
#include "gui/editing/FilePick.h"
#include "gui/editing/HintFilter.h"
#include "gui/editing/RecordBinder.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/editing/SpinButtons.h"
#include "gui/editing/TfrmGetMinutes.h"
#include "gui/repeat/RepeatCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSoundEffect>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

namespace dv {

namespace {

// The settings section and key hold the notes pane's percent of the splitter.
const QString kSection = QStringLiteral("Task");
const QString kSplit = QStringLiteral("Split");
// Used when no share is stored yet, or when the splitter reports no size.
constexpr int kDefaultSplit = 49;

// Walks the table from its first row to eof, collecting each Category value, and leaves the cursor
// at the end. On an engine error it returns the names read so far, which may be none.
QStringList categoryNames(Table &categories)
{
    QStringList names;
    try {
        for (categories.first(); !categories.eof(); categories.next())
            names << categories.asString(QStringLiteral("Category"));
    } catch (const EngineError &) {
        // The list only offers choices; the box still takes typed text.
    }
    return names;
}

} // namespace

TfrmEditTask::TfrmEditTask(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_pickerHolidays(dm)
{
    buildUi();
    // buildUi runs first because everything made and wired here takes the widgets it creates. The
    // sound effect is parented to the dialog.
    m_binder = new RecordBinder(dm.tblEvents, this);
    m_contact = std::make_unique<ContactLinkPanel>(*this, dm.tblContact());
    m_sound = new QSoundEffect(this);
    bindFields();
    connectHandlers();

    // FormCreate
    m_completionMode = false;
    PageControl1->setCurrentWidget(tabTask);
    PageControl2->setCurrentWidget(TabSheet4);
    cbPriority->addItems(Options::current().priorities);
    cbCategory->addItems(categoryNames(dm.tblCat));
    // Computed once here. The contact panel, the clipboard commands and lookup all read this flag
    // instead of checking the table again.
    m_contactDb = dm.tblContact() && dm.tblContact()->isOpen();
    Print1->setEnabled(false); // the detail report comes with the printed reports
    HintFilter::install(this);
}

TfrmEditTask::~TfrmEditTask() = default;

Table &TfrmEditTask::task() const
{
    return m_dm.tblEvents;
}

// True while the events table holds an edit that has not been posted.
bool TfrmEditTask::editing() const
{
    return task().state() == Table::State::Edit;
}

// True while the events table holds an insert that has not been posted.
bool TfrmEditTask::inserting() const
{
    return task().state() == Table::State::Insert;
}

// Each control is tied to its events field by name. edLead and edDuration are bound as durations,
// stored in minutes, which stepMinutes and the minute pickers read as integers.
void TfrmEditTask::bindFields()
{
    RecordBinder &b = *m_binder;
    b.bindPicker(edDate, QStringLiteral("Date"));
    b.bindPicker(cdTime, QStringLiteral("Time"));
    b.bindCombo(cbCategory, QStringLiteral("Category"));
    b.bindText(edWho, QStringLiteral("Who"));
    b.bindCombo(cbPriority, QStringLiteral("Priority"));
    b.bindCheck(cbPrivate, QStringLiteral("Private"));
    b.bindText(edSubject, QStringLiteral("Subject"));
    b.bindNotes(richEd, QStringLiteral("Description"));
    b.bindCheck(dbAlarm, QStringLiteral("Alarm"));
    b.bindSpin(edDays, QStringLiteral("AlarmLeadDay"));
    b.bindDuration(edLead, QStringLiteral("AlarmLeadMin"));
    b.bindText(edSound, QStringLiteral("AlarmFile"));
    b.bindDuration(edDuration, QStringLiteral("Duration"));
    b.bindText(edAttach, QStringLiteral("Attachment"));
    b.bindCheck(cbComplete, QStringLiteral("Done"));
    b.bindText(cbDoneWho, QStringLiteral("DoneWho"));
    b.bindPicker(cbDoneDate, QStringLiteral("DoneDate"));
    b.bindPicker(cbDoneTime, QStringLiteral("DoneTime"));
    b.bindNotes(edComplete, QStringLiteral("DoneNotes"));
}

void TfrmEditTask::connectHandlers()
{
    using namespace EditorWidgets;
    // Every field change re-runs recordChanged, so the completion and alarm panels follow Done and
    // Alarm.
    connect(m_binder, &RecordBinder::dataChanged, this, &TfrmEditTask::recordChanged);
    // A time chosen in the dialog puts the record into edit mode even when
    // it is the time it had.
    for (TimeBox *box : {cdTime, cbDoneTime})
        connect(box, &PickerBox::valueChosen, m_binder, &RecordBinder::ensureEditing);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfrmEditTask::SpeedButton3Click);
    onDoubleClick(edWho, [this] { edWhoCustomDlg(false); });
    onDoubleClick(cbDoneWho, [this] { edWhoCustomDlg(true); });
    onDoubleClick(edSubject, [this] { edSubjectCustomDlg(); });
    onDoubleClick(edAttach, [this] { btLaunchClick(); });
    connect(spnDurTodo, &SpinButtons::upClicked, this, [this] { spnDurTodoClick(true); });
    connect(spnDurTodo, &SpinButtons::downClicked, this, [this] { spnDurTodoClick(false); });
    connect(OvcSpinner1, &SpinButtons::upClicked, this, [this] { OvcSpinner1Click(true); });
    connect(OvcSpinner1, &SpinButtons::downClicked, this, [this] { OvcSpinner1Click(false); });
    connect(sbDuration, &QToolButton::clicked, this, &TfrmEditTask::sbDurationClick);
    connect(sbAlarm, &QToolButton::clicked, this, &TfrmEditTask::sbAlarmClick);
    connect(Clone1, &QAction::triggered, this, &TfrmEditTask::Clone1Click);
    connect(Sendtasktoclipboard1, &QAction::triggered, this, &TfrmEditTask::Sendtasktoclipboard1Click);
    connect(SpellCheck1, &QAction::triggered, this, [this] { SpellCheck1Click(false); });
    connect(SpellCheck2, &QAction::triggered, this, [this] { SpellCheck1Click(true); });
    connect(Repeat1, &QAction::triggered, this, &TfrmEditTask::btRepeatClick);
    connect(btRepeat, &QPushButton::clicked, this, &TfrmEditTask::btRepeatClick);
    connect(btOK, &QPushButton::clicked, this, &TfrmEditTask::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &TfrmEditTask::btCancelClick);
    connect(btHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Edit_Task_Screen")); });
    connect(btEmail, &QPushButton::clicked, this, &TfrmEditTask::btEmailClick);
    connect(btClipContact, &QPushButton::clicked, this, &TfrmEditTask::btClipContactClick);
    connect(btLookup, &QPushButton::clicked, this, &TfrmEditTask::btLookupClick);
    connect(btClear, &QPushButton::clicked, this, &TfrmEditTask::btClearClick);
    // When playback stops by itself, m_soundTest resets, so the next test press plays again
    // instead of stopping.
    connect(m_sound, &QSoundEffect::playingChanged, this, [this] {
        if (!m_sound->isPlaying())
            m_soundTest = false;
    });
}

// Reads Done and Alarm from the table, not from the check boxes, so the panels match the values
// the binder has written.
void TfrmEditTask::recordChanged()
{
    pnlComplete->setVisible(task().asBoolean(QStringLiteral("Done")));
    pnlAlarm->setVisible(task().asBoolean(QStringLiteral("Alarm")));
}

// m_shown lets FormShow run only on the first show, so showing again does not restamp or reload.
// done also checks it before storing the splitter share.
void TfrmEditTask::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmEditTask::FormShow()
{
    Table &t = task();
    m_soundTest = false;
    lblAdded->setText(TaskTexts::addedLine(t));
    lblEdited->setText(TaskTexts::editedLine(t));
    lblTitle->setText(TaskTexts::taskTitle(inserting(), t.asBoolean(QStringLiteral("Done")),
                                           t.asString(QStringLiteral("Subject"))));
    ApplyTitleShadow(lblTitle, Options::current().shadows);
    lblFrom->setText(TaskTexts::fromLine(t));
    // Restores the share that done last stored, or 49 percent the first time.
    setSplitterPercent(SettingsStore::instance().readInteger(kSection, kSplit, kDefaultSplit));

    // In completion mode an undone task is stamped done and saved at once, before load, so the
    // controls show the stamped values. If ensureEditing fails, nothing is stamped.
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
        edComplete->setFocus();
    }
    m_contact->show(m_contactDb);
}

// Posts, then flushes. A false from post returns false without a message.
bool TfrmEditTask::save()
{
    try {
        if (!task().post())
            return false;
        task().flush();
        return true;
    } catch (const EngineError &e) {
        // The dialog stays open with the record still in edit; saying why
        // spares the user guessing.
        ShowError(e.message());
        return false;
    }
}

// With nothing pending this returns true without saving. Otherwise it saves and reloads the
// controls whatever the outcome, so they show the table's state even after a failed post.
bool TfrmEditTask::saveIfEditing()
{
    if (!editing() && !inserting())
        return true;
    const bool saved = save();
    m_binder->load();
    return saved;
}

// With nothing pending, OK just closes. For a new task, the holiday of the task's assignee on the
// task date is looked up first, and a no answer returns focus to the date box with the dialog
// still open.
void TfrmEditTask::btOKClick()
{
    Table &t = task();
    if (editing() || inserting()) {
        if (inserting()) {
            const AssigneeHoliday h =
                FindAssigneeHoliday(m_dm.tblHoliday, t.asString(QStringLiteral("Who")), t.asDate(QStringLiteral("Date")));
            if (!h.userId.isEmpty() && !AskYesNo(TaskTexts::holidayQuestion(h.userId, h.holiday))) {
                PageControl1->setCurrentWidget(tabTask);
                edDate->setFocus();
                return;
            }
        }
        // An empty subject is filled from the notes before saving.
        if (t.asString(QStringLiteral("Subject")).isEmpty())
            t.setValue(QStringLiteral("Subject"),
                       TaskTexts::subjectFromNotes(t.asString(QStringLiteral("Description"))));
        if (TaskTexts::asksPrivateQuestion(t.asBoolean(QStringLiteral("Private")), t.asString(QStringLiteral("Who")),
                                           CurrentUserId()) &&
            !AskYesNo(TaskTexts::privateQuestion()))
            return;
        // Recno and MasterRecno are read before the save and handed to PropogateChanges after it.
        // The series question comes only when MasterRecno is set, and propagation runs only after
        // a successful save.
        bool propagate = false;
        const QString recno = t.asString(QStringLiteral("Recno"));
        const QString master = t.asString(QStringLiteral("MasterRecno"));
        if (!master.isEmpty())
            propagate = AskYesNo(TaskTexts::seriesQuestion());
        if (!save())
            return;
        if (propagate) {
            try {
                m_dm.PropogateChanges(recno, master);
            } catch (const EngineError &e) {
                ShowError(e.message());
            }
        }
    }
    accept();
}

void TfrmEditTask::btCancelClick()
{
    reject();
}

// Escape and the close button both end up here, so any way of leaving without OK cancels a pending
// edit or insert.
void TfrmEditTask::reject()
{
    if (editing() || inserting())
        task().cancel();
    QDialog::reject();
}

// Accept and reject both pass through here. The test sound stops on every close, and the splitter
// share is stored only if the dialog was shown.
void TfrmEditTask::done(int result)
{
    if (m_shown)
        SettingsStore::instance().writeInteger(kSection, kSplit, splitterPercent());
    m_sound->stop();
    QDialog::done(result);
}

// Returns the top pane's share of the two panes, rounded. Sizes of 300 and 200 give 60. If both
// are 0, it returns the default of 49.
int TfrmEditTask::splitterPercent() const
{
    const QList<int> sizes = RzSplitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    return total > 0 ? qRound(sizes.value(0) * 100.0 / total) : kDefaultSplit;
}

// Clamps the percent to 5..95 so neither pane starts tiny, then passes sizes in that ratio. A
// percent of 49 gives 4900 and 5100, which QSplitter scales to its real height.
void TfrmEditTask::setSplitterPercent(int percent)
{
    percent = qBound(5, percent, 95);
    RzSplitter1->setSizes({percent * 100, (100 - percent) * 100});
}

// The chooser starts from the Who field. Its result goes to DoneWho when completedBy is set,
// otherwise to Who.
void TfrmEditTask::edWhoCustomDlg(bool completedBy)
{
    const QString chosen = ChooseAssignees(this, m_dm.tblUsers, task().asString(QStringLiteral("Who")));
    m_binder->write(completedBy ? QStringLiteral("DoneWho") : QStringLiteral("Who"), chosen);
}

// After the category editor closes, the list is rebuilt from the table with signals blocked, so
// clearing and refilling emits nothing, and the typed text is put back. Only a non-empty returned
// entry is written.
void TfrmEditTask::SpeedButton3Click()
{
    const QString entry = EditorActions::chooseListEntry(this, m_dm.tblCat, false);
    const QString current = cbCategory->currentText();
    cbCategory->blockSignals(true);
    cbCategory->clear();
    cbCategory->addItems(categoryNames(m_dm.tblCat));
    cbCategory->setEditText(current);
    cbCategory->blockSignals(false);
    if (!entry.isEmpty())
        m_binder->write(QStringLiteral("Category"), entry);
}

// Only a non-empty choice replaces the subject.
void TfrmEditTask::edSubjectCustomDlg()
{
    const QString entry = EditorActions::chooseListEntry(this, m_dm.tblSubject, true);
    if (!entry.isEmpty())
        m_binder->write(QStringLiteral("Subject"), entry);
}

// Adds delta to the field's integer value, floored at 0. A value of 3 minus 5 writes 0, and 3 plus
// 5 writes 8.
void TfrmEditTask::stepMinutes(const QString &field, int delta)
{
    m_binder->write(field, qMax(0, task().asInteger(field) + delta));
}

void TfrmEditTask::spnDurTodoClick(bool up)
{
    stepMinutes(QStringLiteral("Duration"), up ? 5 : -5);
}

void TfrmEditTask::OvcSpinner1Click(bool up)
{
    stepMinutes(QStringLiteral("AlarmLeadMin"), up ? 5 : -5);
}

// Focus moves to the duration box first. The picker starts at the stored minutes, and its value is
// written only on accept.
void TfrmEditTask::sbDurationClick()
{
    edDuration->setFocus();
    TfrmGetMinutes picker(this);
    picker.setValue(task().asInteger(QStringLiteral("Duration")));
    if (picker.exec() == QDialog::Accepted)
        m_binder->write(QStringLiteral("Duration"), picker.value());
}

// Works like the duration picker but on AlarmLeadMin, with its own window title.
void TfrmEditTask::sbAlarmClick()
{
    edLead->setFocus();
    TfrmGetMinutes picker(this);
    picker.setWindowTitle(QStringLiteral("Alarm lead time"));
    picker.setValue(task().asInteger(QStringLiteral("AlarmLeadMin")));
    if (picker.exec() == QDialog::Accepted)
        m_binder->write(QStringLiteral("AlarmLeadMin"), picker.value());
}

// An empty path leaves the attachment as it was.
void TfrmEditTask::btAttachClick()
{
    FilePickRequest request;
    request.title = QStringLiteral("Task Attachment");
    request.filters = EditorActions::attachmentFilters();
    request.selectedFilter = QStringLiteral("Any file");
    const QString path = PickOpenFile(this, request);
    if (!path.isEmpty())
        m_binder->write(QStringLiteral("Attachment"), path);
}

void TfrmEditTask::btLaunchClick()
{
    EditorActions::launchAttachment(edAttach->text());
}

// Starts in the folder of the default sound file option, with WAV files as the selected filter. An
// empty path is not written.
void TfrmEditTask::btSoundClick()
{
    FilePickRequest request;
    request.filters = QStringLiteral("Wav sound files|*.wav|All files|*.*");
    request.selectedFilter = QStringLiteral("Wav sound files");
    request.defaultSuffix = QStringLiteral("wav");
    request.directory = QFileInfo(Options::current().defaultSoundFile).absolutePath();
    const QString path = PickOpenFile(this, request);
    if (!path.isEmpty())
        m_binder->write(QStringLiteral("AlarmFile"), path);
}

// Each press toggles the test. While a test is running, a press stops playback. Otherwise the
// box's file, made absolute, plays once. The playingChanged handler also clears the flag when
// playback ends.
void TfrmEditTask::btTestSoundClick()
{
    if (m_soundTest) {
        m_sound->stop();
    } else {
        m_sound->setSource(QUrl::fromLocalFile(QFileInfo(edSound->text()).absoluteFilePath()));
        m_sound->setLoopCount(1);
        m_sound->play();
    }
    m_soundTest = !m_soundTest;
}

// Switches to the page that holds the notes being checked, so they are in view during the check.
void TfrmEditTask::SpellCheck1Click(bool completionNotes)
{
    PageControl1->setCurrentWidget(completionNotes ? tabComplete : tabTask);
    EditorActions::spellCheck(this, completionNotes ? edComplete : richEd);
}

// Errors from the repeat command are shown. The controls reload afterwards in either case.
void TfrmEditTask::btRepeatClick()
{
    try {
        RepeatTask(m_dm, this);
    } catch (const EngineError &e) {
        ShowError(e.message());
    }
    m_binder->load();
}

// Cloning works on the saved row, so a failed save stops here. The success message follows only a
// clone that threw no engine error.
void TfrmEditTask::Clone1Click()
{
    if (!saveIfEditing())
        return;
    try {
        CloneRecord(m_dm.store(), task().def().name, task());
    } catch (const EngineError &e) {
        ShowError(e.message());
        return;
    }
    ShowInfo(QStringLiteral("Task was cloned"));
}

// Contact details are asked for only when a contact table is open and the task has a Crecno. If
// find returns none, contact is null.
void TfrmEditTask::Sendtasktoclipboard1Click()
{
    if (!saveIfEditing())
        return;
    const QString crecno = task().asString(QStringLiteral("Crecno"));
    const bool linked = m_contactDb && !crecno.isEmpty();
    const RecordView *contact = linked ? m_contact->find(crecno) : nullptr;
    EditorActions::copyLines(Memo1, TaskTexts::taskClipboardLines(task(), linked, contact));
}

void TfrmEditTask::btEmailClick()
{
    m_contact->sendEmail();
}

// Without an open contact table, a Crecno and a found contact, an empty list is copied.
void TfrmEditTask::btClipContactClick()
{
    const QString crecno = task().asString(QStringLiteral("Crecno"));
    QStringList lines;
    if (m_contactDb && !crecno.isEmpty())
        if (const RecordView *contact = m_contact->find(crecno))
            lines = TaskTexts::contactBlock(*contact, QString());
    EditorActions::copyLines(Memo1, lines);
}

// An empty lookup result changes nothing. Otherwise the new Crecno is saved at once when write
// succeeds, and then the controls and the contact panel refresh.
void TfrmEditTask::btLookupClick()
{
    const QString recno = m_contact->lookup();
    if (recno.isEmpty())
        return;
    if (m_binder->write(QStringLiteral("Crecno"), recno))
        save();
    m_binder->load();
    m_contact->show(m_contactDb);
}

// After a yes, a null Crecno is written and saved at once when write succeeds, and the controls
// and contact panel then refresh.
void TfrmEditTask::btClearClick()
{
    if (!AskYesNo(QStringLiteral("Clear contact link?")))
        return;
    if (m_binder->write(QStringLiteral("Crecno"), QVariant()))
        save();
    m_binder->load();
    m_contact->show(m_contactDb);
}

} // namespace dv
