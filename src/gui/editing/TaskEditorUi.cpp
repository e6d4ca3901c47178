// The controls of the task editor and where they sit.
#include "gui/editing/TaskEditor.h"

#include "gui/common/Guarded.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/EditorWidgets.h"
#include "gui/editing/RichNotesEdit.h"
#include "gui/editing/SpinButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

using namespace EditorWidgets;

// Builds the editor in a fixed order. The contact tab is appended after whatever buildFrame put
// into pages, so it comes after those tabs. The page builders then fill tabs that already exist,
// and finishLayout runs last because it takes buttons that only buildButtons creates.
void TaskEditor::buildUi()
{
    buildFrame("frmEditTask", QStringLiteral("Edit Task"), QSize(589, 432));
    contactPage = named(new QWidget, "TabSheet1");
    pages->addTab(contactPage, QStringLiteral("Contact link"));

    buildTaskPage();
    buildCompletePage();
    buildContactPage();
    buildButtons();
    // The first list holds the Options and Repeat buttons and the second holds OK, Cancel and
    // Help. Each of these pointers is set by buildButtons, so this call has to come after it.
    finishLayout({btOptions, btRepeat}, {btOK, btCancel, btHelp});
}

// Fills tabTask. The date and time, category, who, priority with the private box, subject and
// origin label come first, then the notes edit stacked over a second tab control that holds the
// alarm and duration pages.
void TaskEditor::buildTaskPage()
{
    QWidget *p = tabTask;
    edDate = named(new DateBox(p), "edDate");
    // A task without a date would leave the calendar.
    edDate->setRequired(true);
    cdTime = named(new TimeBox(p), "cdTime");
    // Each minimum width is the advance of a sample string plus 40 pixels. A date sample 70 pixels
    // wide gives a 110-pixel box, so a full value still fits beside the box's own parts.
    edDate->setMinimumWidth(edDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 40);
    cdTime->setMinimumWidth(cdTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00 AM")) + 40);
    buildCategoryBox(p);
    QToolButton *whoButton = buildWhoBox(p);
    buildPriorityBoxes(p, QStringLiteral("Is this task private?"));
    QToolButton *subjectButton = buildSubjectBox(p);
    lblFrom = named(new QLabel(p), "lblFrom");

    // The splitter and the Notes caption below both use edNotes, so the notes edit is built before
    // them.
    buildNotesEdit(p, "richEd");
    detailPages = named(new QTabWidget(p), "PageControl2");
    alarmPage = named(new QWidget, "TabSheet4");
    durationPage = named(new QWidget, "TabSheet5");
    detailPages->addTab(alarmPage, QStringLiteral("Alarm"));
    detailPages->addTab(durationPage, QStringLiteral("Duration/Attachment"));
    // These two calls fill alarmPage and durationPage, so they run only after both widgets exist
    // and are added as tabs.
    buildAlarmPage();
    buildDurationPage();
    notesSplitter = named(new QSplitter(Qt::Vertical, p), "RzSplitter1");
    notesSplitter->addWidget(edNotes);
    notesSplitter->addWidget(detailPages);
    // Neither pane can be dragged down to nothing, so the notes and the detail tabs both stay
    // reachable.
    notesSplitter->setChildrenCollapsible(false);

    // The grid has four columns, with captions in 0 and 2 and fields in 1 and 3. Columns 1 and 3
    // share the extra width, and row 4, the splitter, takes all the extra height.
    auto *g = new QGridLayout(p);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(4);
    g->addWidget(caption(p, QStringLiteral("&When:"), edDate), 0, 0);
    g->addLayout(row({edDate, cdTime}), 0, 1);
    g->addWidget(caption(p, QStringLiteral("&Priority:"), cbPriority), 0, 2);
    g->addLayout(row({cbPriority, cbPrivate}), 0, 3);
    g->addWidget(caption(p, QStringLiteral("&Category:"), cbCategory), 1, 0);
    g->addLayout(row({cbCategory, categoryButton}), 1, 1);
    g->addWidget(caption(p, QStringLiteral("Who:"), edWho), 1, 2);
    g->addLayout(row({edWho, whoButton}), 1, 3);
    g->addWidget(caption(p, QStringLiteral("S&ubject:"), edSubject), 2, 0);
    // The subject spans columns 1 and 2, which leaves column 3 of that row for the origin label.
    g->addLayout(row({edSubject, subjectButton}), 2, 1, 1, 2);
    g->addWidget(lblFrom, 2, 3);
    g->addWidget(caption(p, QStringLiteral("&Notes:"), edNotes), 3, 0, 1, 4);
    g->addWidget(notesSplitter, 4, 0, 1, 4);
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

// The lead-time and sound controls sit in pnlAlarm, apart from the dbAlarm check box, so the panel
// can be shown or hidden as one unit while the box stays visible.
void TaskEditor::buildAlarmPage()
{
    QWidget *p = alarmPage;
    dbAlarm = named(new QCheckBox(QStringLiteral("&Alarm?"), p), "dbAlarm");
    pnlAlarm = named(new QWidget(p), "pnlAlarm");
    edDays = named(new QSpinBox(pnlAlarm), "edDays");
    // Lead days run from 0 to 7 in steps of one.
    edDays->setRange(0, 7);
    edDays->setSingleStep(1);
    edLead = named(new QLineEdit(pnlAlarm), "edLead");
    leadSpin = named(new SpinButtons(pnlAlarm), "OvcSpinner1");
    // The spin buttons take the line edit's height so the row lines up.
    leadSpin->setFixedHeight(edLead->sizeHint().height());
    sbAlarm = ellipsisButton(pnlAlarm, "sbAlarm", QString());
    edSound = named(new QLineEdit(pnlAlarm), "edSound");
    auto *find = folderButton(pnlAlarm, "btSound", QStringLiteral("Find sound file"));
    auto *test = soundButton(pnlAlarm, "btTestSound", QStringLiteral("Test sound file"));
    connect(find, &QToolButton::clicked, this, guardedSlot([this] { chooseSound(); }));
    connect(test, &QToolButton::clicked, this, &TaskEditor::toggleSoundTest);

    auto *g = new QGridLayout(pnlAlarm);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(caption(pnlAlarm, QStringLiteral("&Lead days:"), edDays), 0, 0);
    g->addWidget(edDays, 0, 1);
    g->addWidget(caption(pnlAlarm, QStringLiteral("Lead time:"), edLead), 0, 2);
    g->addLayout(row({edLead, leadSpin, sbAlarm}), 0, 3);
    g->addWidget(caption(pnlAlarm, QStringLiteral("Pla&y this WAV sound file:"), edSound), 1, 0, 1, 4);
    g->addLayout(row({edSound, find, test}), 2, 0, 1, 4);
    // Column 3 holds the lead-time row and takes the extra width. The sound caption and the sound
    // row span all four columns.
    g->setColumnStretch(3, 1);

    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(6, 4, 6, 4);
    v->addWidget(dbAlarm);
    v->addWidget(pnlAlarm);
    // The trailing stretch keeps the alarm controls at the top of the page.
    v->addStretch();
}

// Row 4 is left empty and given the stretch, so the duration, attachment and added/edited rows
// stay packed at the top.
void TaskEditor::buildDurationPage()
{
    QWidget *p = durationPage;
    edDuration = named(new QLineEdit(p), "edDuration");
    durationSpin = named(new SpinButtons(p), "spnDurTodo");
    durationSpin->setFixedHeight(edDuration->sizeHint().height());
    sbDuration = ellipsisButton(p, "sbDuration", QStringLiteral("Popup for duration"));
    // This call comes before the Attachment caption, which uses edAttach.
    QLayout *attachmentRow = buildAttachmentRow(p);
    lblAdded = named(new QLabel(p), "lblAdded");
    lblEdited = named(new QLabel(p), "lblEdited");

    auto *g = new QGridLayout(p);
    g->setContentsMargins(6, 4, 6, 4);
    g->addWidget(caption(p, QStringLiteral("&Duration:"), edDuration), 0, 0);
    g->addLayout(row({edDuration, durationSpin, sbDuration}), 0, 1);
    g->addWidget(caption(p, QStringLiteral("Attach&ment:"), edAttach), 1, 0);
    g->addLayout(attachmentRow, 1, 1);
    g->addWidget(lblAdded, 2, 0, 1, 2);
    g->addWidget(lblEdited, 3, 0, 1, 2);
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
}

// Passes the check box text and the object names for the done date, time and notes controls. It
// then gives cbComplete the task tooltip and ends the returned layout with a zero-factor stretch.
void TaskEditor::buildCompletePage()
{
    QVBoxLayout *page =
        buildCompletionPage(QStringLiteral("&Task has been completed"), "cbDoneDate", "cbDoneTime", "edComplete");
    cbComplete->setToolTip(QStringLiteral("Has the task been completed?"));
    page->addStretch(0);
}

// Puts two panels in one tab. One is for a task with no link and holds a short explanation. The
// other is a grid of read-only contact fields with e-mail and copy buttons. Lookup and Clear sit
// below both panels.
void TaskEditor::buildContactPage()
{
    QWidget *p = contactPage;
    pnlNotLinked = named(new QWidget(p), "pnlNotLinked");
    lblLinked = named(new QLabel(QStringLiteral("Task is not linked to a contact. "), pnlNotLinked), "lblLinked");
    auto *explanation =
        new QLabel(QStringLiteral("If Brennick Professional is installed, it is possible to link a task from Dayvault "
                                  "Professional to a contact record within Brennick Professional."),
                   pnlNotLinked);
    explanation->setWordWrap(true);
    auto *nl = new QVBoxLayout(pnlNotLinked);
    nl->addWidget(lblLinked);
    nl->addWidget(explanation);
    nl->addStretch();

    pnlLinked = named(new QWidget(p), "pnlLinked");
    auto *g = new QGridLayout(pnlLinked);
    // Each pair is a caption and the object name of its read-only box. The loop puts pair r into
    // grid row r, so the nine pairs fill rows 0 to 8.
    const QList<QPair<QString, const char *>> boxes{
        {QStringLiteral("Name"), "edContactName"},       {QStringLiteral("Company"), "edContactCompany"},
        {QStringLiteral("Addr1"), "edContactAddr1"},     {QStringLiteral("City/St/Zip"), "edContactCity"},
        {QStringLiteral("Country"), "edContactCountry"}, {QStringLiteral("Phone 1"), "edContactPhone1"},
        {QStringLiteral("Email 1"), "edContactEmail1"},  {QStringLiteral("Category"), "edContactCategory"},
        {QStringLiteral("DB"), "edContactDB"},
    };
    int r = 0;
    for (const auto &[label, name] : boxes) {
        g->addWidget(new QLabel(label, pnlLinked), r, 0);
        g->addWidget(readOnlyBox(pnlLinked, name), r, 1);
        ++r;
    }
    btEmail = named(new QPushButton(QStringLiteral("Send e-mail"), pnlLinked), "btEmail");
    btClipContact = named(new QPushButton(QStringLiteral("Copy address to clipboard"), pnlLinked), "btClipContact");
    // r now equals the number of boxes, 9, so the buttons land in the row just under the last box.
    g->addLayout(row({btEmail, btClipContact}, -1), r, 1);
    g->setColumnStretch(1, 1);

    btLookup = named(new QPushButton(QStringLiteral("Lookup"), p), "btLookup");
    btClear = named(new QPushButton(QStringLiteral("Clear"), p), "btClear");
    // With auto-default off, pressing Enter while one of these has focus does not press it.
    for (QPushButton *b : {btEmail, btClipContact, btLookup, btClear})
        b->setAutoDefault(false);

    auto *v = new QVBoxLayout(p);
    // Both panels are added with the same stretch factor.
    v->addWidget(pnlNotLinked, 1);
    v->addWidget(pnlLinked, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btLookup);
    buttons->addWidget(btClear);
    buttons->addStretch();
    v->addLayout(buttons);
}

// The Options button gets a clone entry, a Repeat action stored in repeatAction and a
// send-to-clipboard entry. Repeat and Help are kept from taking Enter when they have focus.
void TaskEditor::buildButtons()
{
    buildOptionsButton(QStringLiteral("Clone this task"), {{&repeatAction, "Repeat1", QStringLiteral("Repeat")}},
                       "Sendtasktoclipboard1", QStringLiteral("Send task to clipboard"));
    btRepeat = named(new QPushButton(QStringLiteral("&Repeat"), this), "btRepeat");
    btRepeat->setAutoDefault(false);
    buildOkCancel();
    btHelp = named(new QPushButton(QStringLiteral("&Help"), this), "btHelp");
    btHelp->setAutoDefault(false);
}

} // namespace dv
