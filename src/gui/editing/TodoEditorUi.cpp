// The controls of the to-do editor and where they sit.
#include "gui/editing/TodoEditor.h"

#include "gui/editing/EditorWidgets.h"
#include "gui/editing/RichNotesEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace dv {

using namespace EditorWidgets;

// finishLayout receives btOK and btCancel, so buildOkCancel has to run before it.
void TodoEditor::buildUi()
{
    buildFrame("frmEditNonTask", QStringLiteral("Edit To-Do"), QSize(520, 400));
    buildTaskPage();
    buildCompletePage();

    buildOptionsButton(QStringLiteral("Clone this to-do"), {}, "Sendtodotoclipboard1",
                       QStringLiteral("Send to-do to clipboard"));
    buildOkCancel();
    finishLayout({btOptions}, {btOK, btCancel});
}

void TodoEditor::buildTaskPage()
{
    QWidget *p = tabTask;
    QToolButton *whoButton = buildWhoBox(p);
    buildCategoryBox(p);
    buildPriorityBoxes(p, QStringLiteral("Is this to-do private?"));
    cbPriority->setToolTip(QStringLiteral("Priority of this to-do"));
    QToolButton *subjectButton = buildSubjectBox(p);
    buildNotesEdit(p, "edMemo");
    QLayout *attachmentRow = buildAttachmentRow(p);
    lblAdded = named(new QLabel(p), "lblAdded");
    lblFrom = named(new QLabel(p), "lblFrom");

    // Four grid columns: captions in 0 and 2, fields in 1 and 3. Column 2 of the category row
    // stays empty, and lblFrom goes in column 3.
    auto *g = new QGridLayout(p);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(4);
    g->addWidget(caption(p, QStringLiteral("&Who:"), edWho), 0, 0);
    g->addLayout(row({edWho, whoButton}), 0, 1);
    g->addWidget(caption(p, QStringLiteral("&Priority:"), cbPriority), 0, 2);
    g->addLayout(row({cbPriority, cbPrivate}), 0, 3);
    g->addWidget(caption(p, QStringLiteral("&Category:"), cbCategory), 1, 0);
    g->addLayout(row({cbCategory, categoryButton}), 1, 1);
    g->addWidget(lblFrom, 1, 3);
    g->addWidget(caption(p, QStringLiteral("S&ubject:"), edSubject), 2, 0);
    // The subject row, like the attachment row, spans columns 1 to 3.
    g->addLayout(row({edSubject, subjectButton}), 2, 1, 1, 3);
    // The notes caption spans all four columns above the notes edit, which sits in row 4.
    g->addWidget(caption(p, QStringLiteral("&Notes:"), edNotes), 3, 0, 1, 4);
    g->addWidget(edNotes, 4, 0, 1, 4);
    g->addWidget(caption(p, QStringLiteral("Attac&hment:"), edAttach), 5, 0);
    g->addLayout(attachmentRow, 5, 1, 1, 3);
    g->addWidget(lblAdded, 6, 0, 1, 4);
    // When the dialog grows, only the notes row gets the extra height, and the two field columns
    // share the extra width.
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

void TodoEditor::buildCompletePage()
{
    // The completion page is built by shared code; these are the object names the to-do editor
    // gives its completion date, time and notes controls.
    buildCompletionPage(QStringLiteral("&To-do has been completed"), "cbCompleteDate", "cbCompleteTime", "memNotes");
    edDoneNotes->setToolTip(QStringLiteral("Right click for options."));
}

} // namespace dv
