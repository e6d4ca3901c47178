/*
 * Dialog for picking users from the users table in a multi-selection list. The caller sets the
 * starting list with setWhoList() and shows the dialog. On each show that is not spontaneous,
 * FormShow() refills the list from the table and selects the IDs the input names. OK turns the
 * selection into m_output: a list of IDs each ended by ';', or the everybody text when every row
 * is picked.
 */
#include "gui/startup/TfrmWho.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"
#include "gui/common/TitleLabel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dv {

TfrmWho::TfrmWho(Table &users, QWidget *parent) : QDialog(parent), m_users(users)
{
    setObjectName(QStringLiteral("frmWho"));
    setWindowTitle(QStringLiteral("Assign task to the following users:"));
    m_title = new TitleLabel(QStringLiteral("List of Users"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbUsers"));
    // In MultiSelection mode each click toggles a row without clearing the others.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setMinimumSize(300, 200);

    auto *btAll = new QPushButton(QStringLiteral("&All"), this);
    btAll->setObjectName(QStringLiteral("btAll"));
    auto *btNone = new QPushButton(QStringLiteral("&None"), this);
    btNone->setObjectName(QStringLiteral("btNone"));
    auto *btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    auto *btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btAll, &QPushButton::clicked, this, &TfrmWho::btAllClick);
    connect(btNone, &QPushButton::clicked, this, &TfrmWho::btNoneClick);
    connect(btOK, &QPushButton::clicked, this, &TfrmWho::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btAll);
    buttons->addWidget(btNone);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

void TfrmWho::setWhoList(const QString &list, bool leaveOutCurrentUser)
{
    m_input = list;
    // The output starts as the input, and Cancel never changes it, so a cancelled dialog yields
    // the list it was given.
    m_output = list;
    m_leaveOut = leaveOutCurrentUser;
}

void TfrmWho::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as one sent by the window system, does not refill the list, so the
    // user's picks survive.
    if (!event->spontaneous())
        FormShow();
}

void TfrmWho::FormShow()
{
    ApplyTitleShadow(m_title, Options::current().shadows);
    // Each show starts again from the input, discarding the result of an earlier run.
    m_output = m_input;
    m_list->clear();
    const QString me = CurrentUserId();
    try {
        // This walks the shared users handle, so its cursor is left at the end afterwards.
        for (m_users.first(); !m_users.eof(); m_users.next()) {
            const QString id = m_users.asString(Fields::Users::Who);
            if (m_leaveOut && id == me)
                continue;
            const bool on = m_users.asBoolean(Fields::Users::IsOn);
            auto *item = new QListWidgetItem(id + u'\t' + m_users.asString(Fields::Users::FullName) + u' ' +
                                                 (on ? QStringLiteral("(ON-LINE)") : QStringLiteral("(off-line)")),
                                             m_list);
            // The ID is kept in UserRole because the row text also holds the name and the online
            // state.
            item->setData(Qt::UserRole, id);
        }
    } catch (const EngineError &e) {
        // On an engine error the rows added before it stay in the list.
        ShowError(e.message());
    }
    // The everybody text selects every row; an empty input leaves nothing selected.
    if (m_input == EverybodyText()) {
        m_list->selectAll();
    } else if (!m_input.isEmpty()) {
        const QStringList entries = ParseWhoList(m_input);
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem *item = m_list->item(i);
            // An ID must match a parsed entry exactly to be selected; entries with no row are
            // dropped from the result on OK.
            item->setSelected(entries.contains(item->data(Qt::UserRole).toString()));
        }
    }
}

void TfrmWho::btAllClick() { m_list->selectAll(); }

void TfrmWho::btNoneClick() { m_list->clearSelection(); }

void TfrmWho::btOKClick()
{
    int selected = 0;
    QString list;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        if (item->isSelected()) {
            ++selected;
            // Example: picking "ann" and "bob" out of three rows gives "ann;bob;".
            list += item->data(Qt::UserRole).toString() + u';';
        }
    }
    // All picked means everybody, even when the current user was left out.
    m_output = (selected > 0 && selected == m_list->count()) ? EverybodyText() : list;
    accept();
}

} // namespace dv
