/*
 * Shows a list of fields and either adds the chosen one to the grid's column list or removes the
 * chosen column, one choice per OK click or double-click. applySelected changes the caller's list
 * in place, drops the chosen entry from the dialog's own list so it cannot be picked twice, and
 * then runs the apply callback. Close only rejects, so every earlier choice stays applied.
 */
#include "gui/mainwindow/GridColumnsDialog.h"

#include "core/calendar/GridColumns.h"
#include "gui/common/HelpWindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

GridColumnsDialog::GridColumnsDialog(Mode mode, const QStringList &items, QStringList *columns,
                                     std::function<void()> apply, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_columns(columns), m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("frmAddColumns"));
    HelpWindow::installHelpKey(this, QStringLiteral("Daily_Tasks"));
    const bool add = mode == Mode::Add;
    setWindowTitle(add ? QStringLiteral("Add new columns") : QStringLiteral("Delete existing columns"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbFields"));
    m_list->setToolTip(tr("Double click to select"));
    m_list->addItems(items);
    m_ok = new QPushButton(add ? QStringLiteral("Add") : QStringLiteral("Delete"), this);
    m_ok->setObjectName(QStringLiteral("btOK"));
    m_ok->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btClose"));
    connect(m_ok, &QPushButton::clicked, this, &GridColumnsDialog::applySelected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &GridColumnsDialog::applySelected);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(260, 320);
}

void GridColumnsDialog::applySelected()
{
    const int row = m_list->currentRow();
    // No current row, no current item or no column list: nothing changes and apply is not run.
    if (row < 0 || !m_list->currentItem() || !m_columns)
        return;
    if (m_mode == Mode::Add) {
        // The column entry added is addedColumnText of the field's text, not the field text
        // itself.
        m_columns->append(addedColumnText(m_list->currentItem()->text()));
    } else {
        // In delete mode the list's rows stand for the columns in order, so the row index is used
        // as the column index; a row past the end of the column list changes nothing.
        if (row >= m_columns->size())
            return;
        m_columns->removeAt(row);
    }
    // takeItem gives the item up to the caller, so it is deleted here; the row removed keeps the
    // list aligned with the column list for the next deletion.
    delete m_list->takeItem(row);
    if (m_apply)
        m_apply();
}

} // namespace dv
