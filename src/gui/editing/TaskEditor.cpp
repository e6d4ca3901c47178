/*
 * Implements the task dialog on top of RecordEditorBase. The constructor builds the widgets, binds
 * them to event fields through a RecordBinder, connects the buttons, and only then calls
 * finishCreate. OK checks the typed values, an assignee's holiday for new tasks and
 * confirmBeforeSave, then saves and may push the changes to the rest of a repeat series. Commands
 * that need stored data call saveIfEditing first. The notes splitter position is kept as a
 * percentage in settings, read whenever a record is shown and written when the dialog closes.
 */
#include "gui/editing/TaskEditor.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/editing/TaskTexts.h"
#include "core/holidays/HolidayFinder.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/repeat/SeriesUpdate.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpTopic.h"
#include "gui/editing/ContactLinkPanel.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/DurationDialog.h"
#include "gui/editing/EditorActions.h"
#include "gui/editing/RecordBinder.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/editing/SpinButtons.h"
#include "gui/repeat/RepeatCommand.h"
#include "gui/reports/ReportPreview.h"

#include <QCheckBox>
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

const QString kSection = QStringLiteral("Task");
const QString kSplit = QStringLiteral("Split");
constexpr int kDefaultSplit = 49;

namespace F = Fields::Events;

} // namespace

// The order matters: widgets must exist before the binder binds them, and m_binder and m_sound
// must exist before connectHandlers connects to them.
TaskEditor::TaskEditor(DataModule &dm, QWidget *parent) : RecordEditorBase(dm, dm.tblEvents, parent)
{
    buildUi();
    HelpWindow::installHelpKey(this, QStringLiteral("Edit_Task_Screen"));
    m_binder = new RecordBinder(dm.tblEvents, this);
    m_contact = std::make_unique<ContactLinkPanel>(*this, dm.tblContact());
    m_sound = new QSoundEffect(this);
    bindFields();
    connectHandlers();

    detailPages->setCurrentWidget(alarmPage);
    // Contacts are used only when the contact table exists and is open. setContactDbAvailable can
    // change this later.
    m_contactDb = dm.tblContact() && dm.tblContact()->isOpen();
    finishCreate();
}

TaskEditor::~TaskEditor() = default;

void TaskEditor::bindFields()
{
    bindSharedFields();
    RecordBinder &b = *m_binder;
    b.bindPicker(edDate, F::Date);
    b.bindPicker(cdTime, F::Time);
    b.bindCheck(dbAlarm, F::Alarm);
    b.bindSpin(edDays, F::AlarmLeadDay);
    b.bindDuration(edLead, F::AlarmLeadMin);
    b.bindText(edSound, F::AlarmFile);
    b.bindDuration(edDuration, F::Duration);
}

void TaskEditor::connectHandlers()
{
    connectSharedHandlers();
    // A time chosen in the dialog puts the record into edit mode even when
    // it is the time it had.
    connect(cdTime, &PickerBox::valueChosen, m_binder, guardedSlot([this] { m_binder->ensureEditing(); }));
    connect(durationSpin, &SpinButtons::upClicked, this, guardedSlot([this] { stepDuration(true); }));
    connect(durationSpin, &SpinButtons::downClicked, this, guardedSlot([this] { stepDuration(false); }));
    connect(leadSpin, &SpinButtons::upClicked, this, guardedSlot([this] { stepLeadTime(true); }));
    connect(leadSpin, &SpinButtons::downClicked, this, guardedSlot([this] { stepLeadTime(false); }));
    connect(sbDuration, &QToolButton::clicked, this, guardedSlot([this] { chooseDuration(); }));
    connect(sbAlarm, &QToolButton::clicked, this, guardedSlot([this] { chooseLeadTime(); }));
    connect(repeatAction, &QAction::triggered, this, guardedSlot([this] { editRepeat(); }));
    connect(btRepeat, &QPushButton::clicked, this, guardedSlot([this] { editRepeat(); }));
    connect(btHelp, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Edit_Task_Screen")); });
    connect(btEmail, &QPushButton::clicked, this, guardedSlot([this] { sendEmail(); }));
    connect(btClipContact, &QPushButton::clicked, this, guardedSlot([this] { copyContact(); }));
    connect(btLookup, &QPushButton::clicked, this, guardedSlot([this] { lookUpContact(); }));
    connect(btClear, &QPushButton::clicked, this, guardedSlot([this] { clearContact(); }));
    // When playback stops by itself, the test flag clears, so the next toggle plays the sound
    // instead of stopping it.
    connect(m_sound, &QSoundEffect::playingChanged, this, [this] {
        if (!m_sound->isPlaying())
            m_soundTest = false;
    });
}

void TaskEditor::recordChanged()
{
    RecordEditorBase::recordChanged();
    // The alarm panel is visible only while the record's alarm flag is set.
    pnlAlarm->setVisible(task().asBoolean(F::Alarm));
}

void TaskEditor::showRecord()
{
    Table &t = task();
    m_soundTest = false;
    lblAdded->setText(TaskTexts::addedLine(t));
    lblEdited->setText(TaskTexts::editedLine(t));
    showTitle(TaskTexts::taskTitle(inserting(), t.asBoolean(F::Done), t.asString(F::Subject)));
    // The saved split is applied on every show, falling back to 49 when no setting exists.
    setSplitterPercent(SettingsStore::instance().readInteger(kSection, kSplit, kDefaultSplit));

    loadRecord();
    m_contact->show(m_contactDb);
}

bool TaskEditor::saveIfEditing()
{
    // With nothing pending there is nothing to save, which counts as success.
    if (!editing() && !inserting())
        return true;
    const bool saved = save();
    // The binder reloads even after a failed save, so the controls show what the table holds.
    m_binder->load();
    return saved;
}

void TaskEditor::accept()
{
    Table &t = task();
    if (editing() || inserting()) {
        if (!typedValuesAccepted())
            return;
        if (inserting()) {
            // Only new tasks are checked. A non-empty userId means the assignee is on holiday on
            // that date, and answering No returns the user to the date field.
            const AssigneeHoliday h = findAssigneeHoliday(m_dm.tblHoliday, t.asString(F::Who), t.asDate(F::Date));
            if (!h.userId.isEmpty() &&
                !askYesNo(TaskTexts::holidayQuestion(h.userId, h.holiday), Prompter::Kind::Error)) {
                pages->setCurrentWidget(tabTask);
                edDate->setFocus();
                return;
            }
        }
        if (!confirmBeforeSave())
            return;
        bool propagate = false;
        const QString recno = t.asString(F::Recno);
        const QString master = t.asString(F::MasterRecno);
        // Only a task with a master record is part of a series. The question is asked before
        // saving, and a failed save skips propagation entirely.
        if (!master.isEmpty())
            propagate = askYesNo(SeriesUpdate::updateQuestion());
        if (!save())
            return;
        if (propagate) {
            // This task is saved either way; the user hears of every member
            // that kept its old values.
            try {
                // The record number and master are read before the save and passed to apply.
                const SeriesUpdate::Outcome outcome = SeriesUpdate::apply(m_dm.tblRepeat, recno, master);
                if (!outcome.complete())
                    showError(SeriesUpdate::notUpdatedMessage(outcome));
            } catch (const EngineError &e) {
                reportEngineError(e);
            }
        }
    }
    // In browse mode OK closes without any checks or saving.
    QDialog::accept();
}

void TaskEditor::done(int result)
{
    // The split is written back only from a dialog that was shown.
    if (shown())
        SettingsStore::instance().writeInteger(kSection, kSplit, splitterPercent());
    // Stops any sound test still playing when the dialog closes.
    m_sound->stop();
    QDialog::done(result);
}

int TaskEditor::splitterPercent() const
{
    const QList<int> sizes = notesSplitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // The result is the first pane's share, rounded: sizes 300 and 200 give 60. With both sizes
    // zero, the default 49 is returned.
    return total > 0 ? qRound(sizes.value(0) * 100.0 / total) : kDefaultSplit;
}

void TaskEditor::setSplitterPercent(int percent)
{
    // The value is clamped to 5..95 so neither pane collapses. The sizes are proportions: 49 gives
    // 4900 and 5100, which QSplitter scales to its real size.
    percent = qBound(5, percent, 95);
    notesSplitter->setSizes({percent * 100, (100 - percent) * 100});
}

void TaskEditor::stepMinutes(const QString &field, int delta)
{
    // Steps never go below zero: a value of 3 stepped down by 5 becomes 0, not -2.
    m_binder->write(field, qMax(0, task().asInteger(field) + delta));
}

void TaskEditor::stepDuration(bool up) { stepMinutes(F::Duration, up ? 5 : -5); }

void TaskEditor::stepLeadTime(bool up) { stepMinutes(F::AlarmLeadMin, up ? 5 : -5); }

void TaskEditor::chooseDuration()
{
    // Focus goes to the box first, and the picked value is written only when the dialog is
    // accepted.
    edDuration->setFocus();
    DurationDialog picker(this);
    picker.setValue(task().asInteger(F::Duration));
    if (picker.exec() == QDialog::Accepted)
        m_binder->write(F::Duration, picker.value());
}

void TaskEditor::chooseLeadTime()
{
    edLead->setFocus();
    DurationDialog picker(this);
    picker.setWindowTitle(QStringLiteral("Alarm lead time"));
    picker.setValue(task().asInteger(F::AlarmLeadMin));
    if (picker.exec() == QDialog::Accepted)
        m_binder->write(F::AlarmLeadMin, picker.value());
}

QString TaskEditor::attachmentDialogTitle() const { return QStringLiteral("Task Attachment"); }

void TaskEditor::chooseSound()
{
    FilePickRequest request;
    request.filters = QStringLiteral("Wav sound files|*.wav|All files|*.*");
    request.selectedFilter = QStringLiteral("Wav sound files");
    request.defaultSuffix = QStringLiteral("wav");
    // The file dialog opens in the folder of the default sound file set in the options.
    request.directory = QFileInfo(Options::current().defaultSoundFile).absolutePath();
    const QString path = pickOpenFile(this, request);
    if (!path.isEmpty())
        m_binder->write(F::AlarmFile, path);
}

void TaskEditor::toggleSoundTest()
{
    // m_soundTest records whether a test is playing. A new test plays the file named in edSound,
    // made absolute, exactly once.
    if (m_soundTest) {
        m_sound->stop();
    } else {
        m_sound->setSource(QUrl::fromLocalFile(QFileInfo(edSound->text()).absoluteFilePath()));
        m_sound->setLoopCount(1);
        m_sound->play();
    }
    m_soundTest = !m_soundTest;
}

void TaskEditor::editRepeat()
{
    try {
        // Engine errors are reported, not propagated. The binder reloads in either case so the
        // controls show the record as it now stands.
        repeatTask(m_dm, this);
    } catch (const EngineError &e) {
        reportEngineError(e);
    }
    m_binder->load();
}

void TaskEditor::printDetails()
{
    // The details of this task, as saved: pending changes are saved first.
    if (!saveIfEditing())
        return;
    printReport(ReportKind::DailyDetails);
}

void TaskEditor::makeClone()
{
    // The clone is made only after any pending edit has saved.
    if (saveIfEditing())
        cloneRecord();
}

void TaskEditor::sendToClipboard()
{
    if (!saveIfEditing())
        return;
    const QString crecno = task().asString(F::Crecno);
    // The contact part is included only when contacts are usable and the task is linked to one.
    // find may still return null.
    const bool linked = m_contactDb && !crecno.isEmpty();
    const RecordView *contact = linked ? m_contact->find(crecno) : nullptr;
    EditorActions::copyLines(clipboardMemo, TaskTexts::taskClipboardLines(task(), linked, contact));
}

void TaskEditor::sendEmail() { m_contact->sendEmail(); }

void TaskEditor::copyContact()
{
    const QString crecno = task().asString(F::Crecno);
    QStringList lines;
    if (m_contactDb && !crecno.isEmpty())
        if (const RecordView *contact = m_contact->find(crecno))
            lines = TaskTexts::contactBlock(*contact, QString());
    EditorActions::copyLines(clipboardMemo, lines);
}

void TaskEditor::lookUpContact()
{
    const QString recno = m_contact->lookup();
    if (recno.isEmpty())
        return;
    // The record is saved only when the binder accepts the new value. The controls and the contact
    // panel are refreshed either way.
    if (m_binder->write(F::Crecno, recno))
        save();
    m_binder->load();
    m_contact->show(m_contactDb);
}

void TaskEditor::clearContact()
{
    // Clearing the link is asked for first, and a No answer leaves everything unchanged.
    if (!askYesNo(QStringLiteral("Clear contact link?")))
        return;
    if (m_binder->write(F::Crecno, QVariant()))
        save();
    m_binder->load();
    m_contact->show(m_contactDb);
}

} // namespace dv
