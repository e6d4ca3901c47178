// The controls of the to-do editor and where they sit.
#include "gui/editing/TfrmEditNonTask.h"

#include "gui/common/TitleLabel.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/EditorWidgets.h"
#include "gui/editing/RichNotesEdit.h"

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

// Sets the Qt object name from a C string and returns the same pointer typed as W. This lets a
// widget be created, named and stored in one expression.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Lays the widgets in a row with 2 pixels between them. The first widget gets stretch 1 and the
// rest get 0, so only the first grows. In {edAttach, find, launch}, for example, the line edit
// widens and both buttons keep their size. An empty list gives an empty layout, which the caller
// places with addLayout.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *l = new QHBoxLayout;
    l->setSpacing(2);
    bool first = true;
    for (QWidget *w : widgets) {
        l->addWidget(w, first ? 1 : 0);
        first = false;
    }
    return l;
}

} // namespace

// Stacks the title, a two-page tab control and a bottom row of Options, OK and Cancel. The tabs
// are added before their builders run, because those builders fill tabTask and tabComplete.
void TfrmEditNonTask::buildUi()
{
    setObjectName(QStringLiteral("frmEditNonTask"));
    setWindowTitle(QStringLiteral("Edit To-Do"));
    // Adds the title-bar context help button to the flags already set.
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    resize(520, 400);
    setStyleSheet(styleSheet());

    lblTitle = named(new TitleLabel(QString(), this), "lblTitle");
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setStyleHint(QFont::Serif);
    // A pixel size, not a point size, so the title's height in pixels does not follow the screen's
    // DPI setting.
    titleFont.setPixelSize(27);
    lblTitle->setFont(titleFont);
    // A long subject is cut by the dialog's edge rather than widening it.
    lblTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    tabTask = named(new QWidget, "tabTask");
    tabComplete = named(new QWidget, "tabComplete");
    PageControl1->addTab(tabTask, QStringLiteral("Task"));
    PageControl1->addTab(tabComplete, QStringLiteral("Completed"));
    buildTaskPage();
    buildCompletePage();

    btOptions = named(new QPushButton(QStringLiteral("Options"), this), "btOptions");
    // The menu is a child of btOptions, so it lives as long as the button. Its actions are kept as
    // members so connectHandlers can wire them.
    auto *menu = new QMenu(btOptions);
    Print1 = menu->addAction(QStringLiteral("Print"));
    Print1->setObjectName(QStringLiteral("Print1"));
    Clone1 = menu->addAction(QStringLiteral("Clone this to-do"));
    Clone1->setObjectName(QStringLiteral("Clone1"));
    Sendtodotoclipboard1 = menu->addAction(QStringLiteral("Send to-do to clipboard"));
    Sendtodotoclipboard1->setObjectName(QStringLiteral("Sendtodotoclipboard1"));
    menu->addSeparator();
    SpellCheck1 = menu->addAction(QStringLiteral("Spell check notes"));
    SpellCheck1->setObjectName(QStringLiteral("SpellCheck1"));
    SpellCheck2 = menu->addAction(QStringLiteral("Spell check completion notes"));
    SpellCheck2->setObjectName(QStringLiteral("SpellCheck2"));
    // Opens the menu at the button's top-right corner in screen coordinates. exec blocks until an
    // entry is chosen or the menu closes.
    connect(btOptions, &QPushButton::clicked, this, [this, menu] {
        menu->exec(btOptions->mapToGlobal(QPoint(btOptions->width(), 0)));
    });
    btOK = named(new QPushButton(QStringLiteral("&OK"), this), "btOK");
    // OK is the default button for Enter. Options and Cancel are kept from becoming default when
    // they take focus.
    btOK->setDefault(true);
    btCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "btCancel");
    btOptions->setAutoDefault(false);
    btCancel->setAutoDefault(false);

    // Memo1 is never shown. The clipboard command passes it to EditorActions::copyLines.
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->hide();

    // The tab control gets stretch 1, so it takes all extra height. Options sits alone on the
    // left, and OK and Cancel are pushed to the right.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(lblTitle);
    layout->addWidget(PageControl1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btOptions);
    bottom->addStretch();
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
}

// Builds the to-do page. The who and subject buttons open their choosers, and the find and launch
// buttons act on the attachment path.
void TfrmEditNonTask::buildTaskPage()
{
    QWidget *p = tabTask;
    edWho = named(new QLineEdit(p), "edWho");
    // Who cannot be typed into. It changes only through its button, which calls
    // edWhoCustomDlg(false).
    edWho->setReadOnly(true);
    auto *whoButton = ellipsisButton(p, "btWho", QString());
    connect(whoButton, &QToolButton::clicked, this, [this] { edWhoCustomDlg(false); });
    cbCategory = named(new QComboBox(p), "cbCategory");
    // Category accepts typed text but never adds it to the list. It offers matching entries in a
    // popup as the user types.
    cbCategory->setEditable(true);
    cbCategory->setInsertPolicy(QComboBox::NoInsert);
    cbCategory->completer()->setCompletionMode(QCompleter::PopupCompletion);
    SpeedButton3 = ellipsisButton(p, "SpeedButton3", QStringLiteral("Edit categories"));
    cbPriority = named(new QComboBox(p), "cbPriority");
    cbPriority->setToolTip(QStringLiteral("Priority of this to-do"));
    cbPrivate = named(new QCheckBox(QStringLiteral("Pri&vate"), p), "cbPrivate");
    cbPrivate->setToolTip(QStringLiteral("Is this to-do private?"));
    edSubject = named(new QLineEdit(p), "edSubject");
    auto *subjectButton = ellipsisButton(p, "btSubject", QString());
    connect(subjectButton, &QToolButton::clicked, this, &TfrmEditNonTask::edSubjectCustomDlg);
    edMemo = named(new RichNotesEdit(p), "edMemo");
    edAttach = named(new QLineEdit(p), "edAttach");
    auto *find = folderButton(p, "btAttach", QStringLiteral("Select an attachment file"));
    auto *launch = launchButton(p, "btLaunch", QStringLiteral("Launch application associated with attachment"));
    connect(find, &QToolButton::clicked, this, &TfrmEditNonTask::btAttachClick);
    connect(launch, &QToolButton::clicked, this, &TfrmEditNonTask::btLaunchClick);
    lblAdded = named(new QLabel(p), "lblAdded");
    lblFrom = named(new QLabel(p), "lblFrom");

    // Captions go in columns 0 and 2 and fields in 1 and 3. The notes edit in row 4 takes the
    // extra height, and columns 1 and 3 share the extra width.
    auto *g = new QGridLayout(p);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(4);
    g->addWidget(caption(p, QStringLiteral("&Who:"), edWho), 0, 0);
    g->addLayout(row({edWho, whoButton}), 0, 1);
    g->addWidget(caption(p, QStringLiteral("&Priority:"), cbPriority), 0, 2);
    g->addLayout(row({cbPriority, cbPrivate}), 0, 3);
    g->addWidget(caption(p, QStringLiteral("&Category:"), cbCategory), 1, 0);
    g->addLayout(row({cbCategory, SpeedButton3}), 1, 1);
    g->addWidget(lblFrom, 1, 3);
    g->addWidget(caption(p, QStringLiteral("S&ubject:"), edSubject), 2, 0);
    // Subject and attachment rows span columns 1 to 3. lblFrom takes column 3 of the category row
    // instead.
    g->addLayout(row({edSubject, subjectButton}), 2, 1, 1, 3);
    g->addWidget(caption(p, QStringLiteral("&Notes:"), edMemo), 3, 0, 1, 4);
    g->addWidget(edMemo, 4, 0, 1, 4);
    g->addWidget(caption(p, QStringLiteral("Attac&hment:"), edAttach), 5, 0);
    g->addLayout(row({edAttach, find, launch}), 5, 1, 1, 3);
    g->addWidget(lblAdded, 6, 0, 1, 4);
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

// The completion fields sit in pnlComplete, apart from the check box, so the panel can be shown or
// hidden as one unit.
void TfrmEditNonTask::buildCompletePage()
{
    QWidget *p = tabComplete;
    cbComplete = named(new QCheckBox(QStringLiteral("&To-do has been completed"), p), "cbComplete");
    pnlComplete = named(new QWidget(p), "pnlComplete");
    cbDoneWho = named(new QLineEdit(pnlComplete), "cbDoneWho");
    // Completed-by cannot be typed into. Its button passes true to edWhoCustomDlg to mark the
    // completed-by case.
    cbDoneWho->setReadOnly(true);
    auto *whoButton = ellipsisButton(pnlComplete, "btDoneWho", QString());
    connect(whoButton, &QToolButton::clicked, this, [this] { edWhoCustomDlg(true); });
    cbCompleteDate = named(new DateBox(pnlComplete), "cbCompleteDate");
    cbCompleteTime = named(new TimeBox(pnlComplete), "cbCompleteTime");
    memNotes = named(new RichNotesEdit(pnlComplete), "memNotes");
    memNotes->setToolTip(QStringLiteral("Right click for options."));

    auto *g = new QGridLayout(pnlComplete);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(caption(pnlComplete, QStringLiteral("&Completed by:"), cbDoneWho), 0, 0);
    g->addLayout(row({cbDoneWho, whoButton}), 0, 1);
    g->addWidget(caption(pnlComplete, QStringLiteral("Co&mpleted on:"), cbCompleteDate), 1, 0);
    g->addLayout(row({cbCompleteDate, cbCompleteTime}), 1, 1);
    g->addWidget(caption(pnlComplete, QStringLiteral("Completion &notes:"), memNotes), 2, 0, 1, 2);
    g->addWidget(memNotes, 3, 0, 1, 2);
    // The completion notes in row 3 take the extra height, and the field column takes the extra
    // width.
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);

    auto *v = new QVBoxLayout(p);
    v->addWidget(cbComplete);
    // pnlComplete fills everything below the check box.
    v->addWidget(pnlComplete, 1);
}

} // namespace dv
