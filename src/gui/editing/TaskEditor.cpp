#include "gui/editing/TaskEditor.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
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
#include "gui/common/TitleLabel.h"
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

TaskEditor::TaskEditor(DataModule &dm, QWidget *parent) : RecordEditorBase(dm, dm.tblEvents, parent)
{
    buildUi();
    m_binder = new RecordBinder(dm.tblEvents, this);
    m_contact = std::make_unique<ContactLinkPanel>(*this, dm.tblContact());
    m_sound = new QSoundEffect(this);
    bindFields();
    connectHandlers();

    // FormCreate
    PageControl2->setCurrentWidget(TabSheet4);
    m_contactDb = dm.tblContact() && dm.tblContact()->isOpen();
    finishCreate();
}

TaskEditor::~TaskEditor() = default;

void TaskEditor::bindFields()
{
    RecordBinder &b = *m_binder;
    b.bindPicker(edDate, F::Date);
    b.bindPicker(cdTime, F::Time);
    b.bindCombo(cbCategory, F::Category);
    b.bindText(edWho, F::Who);
    b.bindCombo(cbPriority, F::Priority);
    b.bindCheck(cbPrivate, F::Private);
    b.bindText(edSubject, F::Subject);
    b.bindNotes(richEd, F::Description);
    b.bindCheck(dbAlarm, F::Alarm);
    b.bindSpin(edDays, F::AlarmLeadDay);
    b.bindDuration(edLead, F::AlarmLeadMin);
    b.bindText(edSound, F::AlarmFile);
    b.bindDuration(edDuration, F::Duration);
    b.bindText(edAttach, F::Attachment);
    b.bindCheck(cbComplete, F::Done);
    b.bindText(cbDoneWho, F::DoneWho);
    b.bindPicker(cbDoneDate, F::DoneDate);
    b.bindPicker(cbDoneTime, F::DoneTime);
    b.bindNotes(edComplete, F::DoneNotes);
}

void TaskEditor::connectHandlers()
{
    connectSharedHandlers();
    // A time chosen in the dialog puts the record into edit mode even when
    // it is the time it had.
    for (TimeBox *box : {cdTime, cbDoneTime})
        connect(box, &PickerBox::valueChosen, m_binder, guardedSlot([this] { m_binder->ensureEditing(); }));
    connect(spnDurTodo, &SpinButtons::upClicked, this, guardedSlot([this] { spnDurTodoClick(true); }));
    connect(spnDurTodo, &SpinButtons::downClicked, this, guardedSlot([this] { spnDurTodoClick(false); }));
    connect(OvcSpinner1, &SpinButtons::upClicked, this, guardedSlot([this] { OvcSpinner1Click(true); }));
    connect(OvcSpinner1, &SpinButtons::downClicked, this, guardedSlot([this] { OvcSpinner1Click(false); }));
    connect(sbDuration, &QToolButton::clicked, this, guardedSlot([this] { sbDurationClick(); }));
    connect(sbAlarm, &QToolButton::clicked, this, guardedSlot([this] { sbAlarmClick(); }));
    connect(Clone1, &QAction::triggered, this, guardedSlot([this] { Clone1Click(); }));
    connect(Print1, &QAction::triggered, this, guardedSlot([this] { Print1Click(); }));
    connect(Sendtasktoclipboard1, &QAction::triggered, this, guardedSlot([this] { Sendtasktoclipboard1Click(); }));
    connect(Repeat1, &QAction::triggered, this, guardedSlot([this] { btRepeatClick(); }));
    connect(btRepeat, &QPushButton::clicked, this, guardedSlot([this] { btRepeatClick(); }));
    connect(btHelp, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Edit_Task_Screen")); });
    connect(btEmail, &QPushButton::clicked, this, guardedSlot([this] { btEmailClick(); }));
    connect(btClipContact, &QPushButton::clicked, this, guardedSlot([this] { btClipContactClick(); }));
    connect(btLookup, &QPushButton::clicked, this, guardedSlot([this] { btLookupClick(); }));
    connect(btClear, &QPushButton::clicked, this, guardedSlot([this] { btClearClick(); }));
    connect(m_sound, &QSoundEffect::playingChanged, this, [this] {
        if (!m_sound->isPlaying())
            m_soundTest = false;
    });
}

void TaskEditor::recordChanged()
{
    RecordEditorBase::recordChanged();
    pnlAlarm->setVisible(task().asBoolean(F::Alarm));
}

void TaskEditor::FormShow()
{
    Table &t = task();
    m_soundTest = false;
    lblAdded->setText(TaskTexts::addedLine(t));
    lblEdited->setText(TaskTexts::editedLine(t));
    lblTitle->setText(TaskTexts::taskTitle(inserting(), t.asBoolean(F::Done), t.asString(F::Subject)));
    applyTitleShadow(lblTitle, Options::current().shadows);
    lblFrom->setText(TaskTexts::fromLine(t));
    setSplitterPercent(SettingsStore::instance().readInteger(kSection, kSplit, kDefaultSplit));

    loadRecord();
    m_contact->show(m_contactDb);
}

bool TaskEditor::saveIfEditing()
{
    if (!editing() && !inserting())
        return true;
    const bool saved = save();
    m_binder->load();
    return saved;
}

void TaskEditor::btOKClick()
{
    Table &t = task();
    if (editing() || inserting()) {
        if (!typedValuesAccepted())
            return;
        if (inserting()) {
            const AssigneeHoliday h = FindAssigneeHoliday(m_dm.tblHoliday, t.asString(F::Who), t.asDate(F::Date));
            if (!h.userId.isEmpty() &&
                !AskYesNo(TaskTexts::holidayQuestion(h.userId, h.holiday), Prompter::Kind::Error)) {
                PageControl1->setCurrentWidget(tabTask);
                edDate->setFocus();
                return;
            }
        }
        if (!confirmBeforeSave())
            return;
        bool propagate = false;
        const QString recno = t.asString(F::Recno);
        const QString master = t.asString(F::MasterRecno);
        if (!master.isEmpty())
            propagate = AskYesNo(SeriesUpdate::updateQuestion());
        if (!save())
            return;
        if (propagate) {
            // This task is saved either way; the user hears of every member
            // that kept its old values.
            try {
                const SeriesUpdate::Outcome outcome = SeriesUpdate::apply(m_dm.tblRepeat, recno, master);
                if (!outcome.complete())
                    ShowError(SeriesUpdate::notUpdatedMessage(outcome));
            } catch (const EngineError &e) {
                reportEngineError(e);
            }
        }
    }
    accept();
}

void TaskEditor::done(int result)
{
    if (shown())
        SettingsStore::instance().writeInteger(kSection, kSplit, splitterPercent());
    m_sound->stop();
    QDialog::done(result);
}

int TaskEditor::splitterPercent() const
{
    const QList<int> sizes = RzSplitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    return total > 0 ? qRound(sizes.value(0) * 100.0 / total) : kDefaultSplit;
}

void TaskEditor::setSplitterPercent(int percent)
{
    percent = qBound(5, percent, 95);
    RzSplitter1->setSizes({percent * 100, (100 - percent) * 100});
}

void TaskEditor::stepMinutes(const QString &field, int delta)
{
    m_binder->write(field, qMax(0, task().asInteger(field) + delta));
}

void TaskEditor::spnDurTodoClick(bool up) { stepMinutes(F::Duration, up ? 5 : -5); }

void TaskEditor::OvcSpinner1Click(bool up) { stepMinutes(F::AlarmLeadMin, up ? 5 : -5); }

void TaskEditor::sbDurationClick()
{
    edDuration->setFocus();
    DurationDialog picker(this);
    picker.setValue(task().asInteger(F::Duration));
    if (picker.exec() == QDialog::Accepted)
        m_binder->write(F::Duration, picker.value());
}

void TaskEditor::sbAlarmClick()
{
    edLead->setFocus();
    DurationDialog picker(this);
    picker.setWindowTitle(QStringLiteral("Alarm lead time"));
    picker.setValue(task().asInteger(F::AlarmLeadMin));
    if (picker.exec() == QDialog::Accepted)
        m_binder->write(F::AlarmLeadMin, picker.value());
}

QString TaskEditor::attachmentDialogTitle() const { return QStringLiteral("Task Attachment"); }

void TaskEditor::btSoundClick()
{
    FilePickRequest request;
    request.filters = QStringLiteral("Wav sound files|*.wav|All files|*.*");
    request.selectedFilter = QStringLiteral("Wav sound files");
    request.defaultSuffix = QStringLiteral("wav");
    request.directory = QFileInfo(Options::current().defaultSoundFile).absolutePath();
    const QString path = pickOpenFile(this, request);
    if (!path.isEmpty())
        m_binder->write(F::AlarmFile, path);
}

void TaskEditor::btTestSoundClick()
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

void TaskEditor::btRepeatClick()
{
    try {
        RepeatTask(m_dm, this);
    } catch (const EngineError &e) {
        reportEngineError(e);
    }
    m_binder->load();
}

void TaskEditor::Print1Click()
{
    // The details of this task, as saved: pending changes are saved first.
    if (!saveIfEditing())
        return;
    ReportRequest request;
    request.kind = ReportKind::DailyDetails;
    request.onlyRecno = task().asString(F::Recno);
    request.userId = CurrentUserId();
    ReportPreview::show(this, m_dm, request);
}

void TaskEditor::Clone1Click()
{
    if (saveIfEditing())
        cloneRecord();
}

void TaskEditor::Sendtasktoclipboard1Click()
{
    if (!saveIfEditing())
        return;
    const QString crecno = task().asString(F::Crecno);
    const bool linked = m_contactDb && !crecno.isEmpty();
    const RecordView *contact = linked ? m_contact->find(crecno) : nullptr;
    EditorActions::copyLines(Memo1, TaskTexts::taskClipboardLines(task(), linked, contact));
}

void TaskEditor::btEmailClick() { m_contact->sendEmail(); }

void TaskEditor::btClipContactClick()
{
    const QString crecno = task().asString(F::Crecno);
    QStringList lines;
    if (m_contactDb && !crecno.isEmpty())
        if (const RecordView *contact = m_contact->find(crecno))
            lines = TaskTexts::contactBlock(*contact, QString());
    EditorActions::copyLines(Memo1, lines);
}

void TaskEditor::btLookupClick()
{
    const QString recno = m_contact->lookup();
    if (recno.isEmpty())
        return;
    if (m_binder->write(F::Crecno, recno))
        save();
    m_binder->load();
    m_contact->show(m_contactDb);
}

void TaskEditor::btClearClick()
{
    if (!AskYesNo(QStringLiteral("Clear contact link?")))
        return;
    if (m_binder->write(F::Crecno, QVariant()))
        save();
    m_binder->load();
    m_contact->show(m_contactDb);
}

} // namespace dv
