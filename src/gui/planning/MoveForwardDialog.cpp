/*
 * Lets a user find past tasks that are not done and move the ticked ones to today. Count runs
 * MoveForward::candidates with the options chosen and fills a checkable list. Its rows follow the
 * order of m_candidates, so row i is candidate i. Move gathers the ticked rows by that index, asks
 * for confirmation and calls MoveForward::move. It reports any tasks left behind and always closes
 * the dialog. reject sets m_closing, which makes the counting callback stop the scan.
 */
#include "gui/planning/MoveForwardDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/options/Options.h"
#include "gui/common/DialogButton.h"
#include "gui/common/Guarded.h"
#include "gui/common/TitleLabel.h"
#include "gui/common/WaitCursor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {

// Builds the two tabs and the buttons. Move, All and None stay disabled until a count has filled
// the list.
MoveForwardDialog::MoveForwardDialog(Store &store, const QString &userId, const QDate &today, QWidget *parent)
    : QDialog(parent), m_store(store), m_userId(userId), m_today(today)
{
    setObjectName(QStringLiteral("TfrmMoveForward"));
    HelpWindow::installHelpKey(this, QStringLiteral("Planning_and_Overview"));
    setWindowTitle(QStringLiteral("Move non-done tasks forward"));

    auto *title = new TitleLabel(QStringLiteral("Move not done tasks forward to today's date"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    applyTitleShadow(title, Options::current().shadows);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblCount"));
    m_count->setAlignment(Qt::AlignCenter);
    QFont bold = m_count->font();
    bold.setBold(true);
    m_count->setFont(bold);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    auto *options = new QWidget(m_pages);
    options->setObjectName(QStringLiteral("tsOptions"));
    auto *text = new QLabel(QStringLiteral("Those tasks that are not done, belong to you exclusively and in the past "
                                           "can be moved up to today's date.  "),
                            options);
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true);
    auto *note =
        new QLabel(QStringLiteral("Note: You will lose the \"age\" of the tasks by moving them forward."), options);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    // Two different Alt-letters, so that each reaches its own box.
    m_privateOnly = new QCheckBox(QStringLiteral("Move &private tasks only"), options);
    m_privateOnly->setObjectName(QStringLiteral("cbPrivate"));
    m_repeating = new QCheckBox(QStringLiteral("Move &repeating tasks"), options);
    m_repeating->setObjectName(QStringLiteral("cbRepeating"));
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(text);
    optionsLayout->addWidget(note);
    optionsLayout->addSpacing(8);
    optionsLayout->addWidget(m_privateOnly);
    optionsLayout->addWidget(m_repeating);
    optionsLayout->addStretch();

    auto *preview = new QWidget(m_pages);
    preview->setObjectName(QStringLiteral("tsPreview"));
    m_list = new QListWidget(preview);
    m_list->setObjectName(QStringLiteral("lbPreview"));
    m_all = dialogButton(preview, "btAll", QStringLiteral("All"));
    m_none = dialogButton(preview, "btNone", QStringLiteral("None"));
    m_all->setEnabled(false);
    m_none->setEnabled(false);
    auto *pickLayout = new QVBoxLayout;
    pickLayout->addWidget(m_all);
    pickLayout->addWidget(m_none);
    pickLayout->addStretch();
    auto *previewLayout = new QHBoxLayout(preview);
    previewLayout->addWidget(m_list, 1);
    previewLayout->addLayout(pickLayout);

    m_pages->addTab(options, QStringLiteral("Options"));
    m_pages->addTab(preview, QStringLiteral("Preview"));

    m_move = dialogButton(this, "btMove", QStringLiteral("Move"), QStringLiteral("Move daily tasks"));
    // Move is the default button, but it is only enabled after a count.
    m_move->setAutoDefault(true);
    m_move->setDefault(true);
    m_move->setEnabled(false);
    auto *cancel = dialogButton(this, "btCancel", QStringLiteral("Cancel"));
    auto *count =
        dialogButton(this, "btCount", QStringLiteral("&Count"), QStringLiteral("Count only ... do not reschedule"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_move);
    buttons->addWidget(cancel);
    buttons->addWidget(count);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_count);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    connect(count, &QPushButton::clicked, this, guardedSlot([this] { countTasks(); }));
    connect(m_move, &QPushButton::clicked, this, guardedSlot([this] { moveTasks(); }));
    connect(cancel, &QPushButton::clicked, this, &MoveForwardDialog::reject);
    connect(m_all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(m_none, &QPushButton::clicked, this, [this] { tickAll(false); });
    resize(560, 400);
}

MoveForward::Choice MoveForwardDialog::choice() const
{
    MoveForward::Choice c;
    c.userId = m_userId;
    c.today = m_today;
    c.privateOnly = m_privateOnly->isChecked();
    c.repeating = m_repeating->isChecked();
    return c;
}

void MoveForwardDialog::countTasks()
{
    m_list->clear();
    m_candidates.clear();
    {
        WaitCursor wait;
        // Called as records are read: it shows the running count and paints pending events without
        // accepting user input. It returns false once reject has run, which asks the scan to stop.
        m_candidates = MoveForward::candidates(m_store, choice(), [this](int read) {
            m_count->setText(QStringLiteral("Working %1").arg(read));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return !m_closing;
        });
    }
    // Rows are created in candidate order and all start unticked; moveTasks relies on row i
    // matching m_candidates[i].
    for (const MoveForward::Candidate &c : std::as_const(m_candidates)) {
        auto *line = new QListWidgetItem(MoveForward::lineText(c), m_list);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
    }
    m_count->setText(QStringLiteral("%1 tasks").arg(m_candidates.size()));
    // Move is enabled even after a count of zero; moveTasks then reports that there is nothing to
    // move.
    m_move->setEnabled(true);
    m_all->setEnabled(m_list->count() > 0);
    m_none->setEnabled(m_list->count() > 0);
    // Switches to the Preview tab so the found tasks are in view.
    m_pages->setCurrentIndex(1);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void MoveForwardDialog::tickAll(bool on)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Every return path closes the dialog, since CloseAfter accepts it in its destructor: empty list,
// nothing ticked, a "no" answer, success or a partial result.
void MoveForwardDialog::moveTasks()
{
    // Closes whatever the outcome.
    struct CloseAfter {
        MoveForwardDialog *dialog;
        ~CloseAfter() { dialog->accept(); }
    } closeAfter{this};
    if (m_list->count() == 0) {
        showError(QStringLiteral("There are no tasks to reschedule"));
        return;
    }
    QList<MoveForward::Candidate> ticked;
    // Bounded by both sizes, so a row without a matching candidate is never read.
    for (int i = 0; i < m_list->count() && i < m_candidates.size(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            ticked << m_candidates.at(i);
    if (ticked.isEmpty()) {
        showError(QStringLiteral("There are no tasks checked"));
        return;
    }
    if (!askYesNo(
            QStringLiteral("Really move %1 tasks forward to today for user \"%2\"?").arg(ticked.size()).arg(m_userId)))
        return;
    {
        WaitCursor wait;
        m_outcome = MoveForward::move(m_store, ticked, choice());
    }
    // When everything moved, no message is shown.
    if (m_outcome.allMoved())
        return;
    QStringList lines;
    // For example, with 5 ticked and 3 moved, the heading reads "3 of 5". One line follows for
    // each task held, gone or changed, with its reason.
    lines << QStringLiteral("%1 of %2 tasks were moved to today. These were left as they are:")
                 .arg(m_outcome.moved)
                 .arg(ticked.size());
    auto add = [&lines](const QList<MoveForward::Candidate> &tasks, const QString &why) {
        for (const MoveForward::Candidate &c : tasks)
            lines << MoveForward::lineText(c) + QStringLiteral(" - ") + why;
    };
    add(m_outcome.held, QStringLiteral("being edited at another workstation"));
    add(m_outcome.gone, QStringLiteral("deleted meanwhile"));
    add(m_outcome.changed, QStringLiteral("done, moved or reassigned meanwhile"));
    showWarning(lines.join(QLatin1Char('\n')));
}

// Sets the flag before closing, so a count still running stops at its next progress call.
void MoveForwardDialog::reject()
{
    m_closing = true;
    QDialog::reject();
}

} // namespace dv
