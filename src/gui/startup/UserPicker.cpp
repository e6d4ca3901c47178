/*
 * Dialog for picking users from the users table in a multi-selection list. It fills as TfrmWho
 * does, but also follows changes to the users table: while the dialog is visible, a change
 * rebuilds the list and keeps the picked IDs and the current row. fill() gathers every row before
 * it touches the list, and the list is replaced only when that read succeeded or the list was
 * empty. accept() writes m_output as a ';'-ended ID list or the everybody text.
 */
#include "gui/startup/UserPicker.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"
#include "gui/common/Guarded.h"
#include "gui/common/TableFollower.h"
#include "gui/common/TitleLabel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dv {

UserPicker::UserPicker(Table &users, QWidget *parent) : QDialog(parent), m_users(users)
{
    setObjectName(QStringLiteral("frmWho"));
    // F1 opens the help topic named here.
    HelpWindow::installHelpKey(this, QStringLiteral("Date_Time_and_Duration_Pickers"));
    setWindowTitle(QStringLiteral("Assign task to the following users:"));
    m_title = new TitleLabel(QStringLiteral("List of Users"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbUsers"));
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
    connect(btAll, &QPushButton::clicked, this, &UserPicker::selectAll);
    connect(btNone, &QPushButton::clicked, this, &UserPicker::selectNone);
    connect(btOK, &QPushButton::clicked, this, &UserPicker::accept);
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

    // The follower is parented to the dialog, so it lives as long as the dialog does. It calls
    // reread() when the Users table changes.
    new TableFollower(this, users.store(), {TableNames::Users}, [this] { reread(); });
}

void UserPicker::setWhoList(const QString &list, bool leaveOutCurrentUser)
{
    m_input = list;
    m_output = list;
    m_leaveOut = leaveOutCurrentUser;
}

void UserPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows keep the current picks instead of restarting from the input.
    if (!event->spontaneous())
        startFromList();
}

void UserPicker::startFromList()
{
    applyTitleShadow(m_title, Options::current().shadows);
    m_output = m_input;
    // The everybody text becomes an empty pick list with the everybody flag set, so fill() selects
    // every row it builds.
    fill(m_input == everybodyText() ? QStringList() : parseWhoList(m_input), m_input == everybodyText());
}

void UserPicker::reread()
{
    // A hidden dialog is not refilled; the next show rebuilds the list from m_input anyway.
    if (!isVisible())
        return;
    QStringList picked;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->isSelected())
            picked << m_list->item(i)->data(Qt::UserRole).toString();
    }
    // When every row was picked, the flag carries over to new rows. Example: 3 of 3 picked, then a
    // fourth user is added, and all 4 end up selected.
    const bool everybody = m_list->count() > 0 && picked.size() == m_list->count();
    fill(picked, everybody);
}

void UserPicker::fill(const QStringList &picked, bool everybody)
{
    const QString me = currentUserId();
    QList<QPair<QString, QString>> rows; // ID, line
    const bool read = guarded([&] {
        for (m_users.first(); !m_users.eof(); m_users.next()) {
            const QString id = m_users.asString(Fields::Users::Who);
            if (m_leaveOut && id == me)
                continue;
            const bool on = m_users.asBoolean(Fields::Users::IsOn);
            rows.append({id, id + u'\t' + m_users.asString(Fields::Users::FullName) + u' ' +
                                 (on ? QStringLiteral("(ON-LINE)") : QStringLiteral("(off-line)"))});
        }
    });
    // A failed reread keeps what the list showed.
    if (!read && m_list->count() > 0)
        return;
    // The current row's ID is kept so focus can return to the same user after the list is rebuilt.
    const QString current = m_list->currentItem() ? m_list->currentItem()->data(Qt::UserRole).toString() : QString();
    // This is reached after a failed read only when the list was empty, which then shows any rows
    // read before the failure.
    m_list->clear();
    for (const auto &[id, line] : std::as_const(rows)) {
        auto *item = new QListWidgetItem(line, m_list);
        item->setData(Qt::UserRole, id);
    }
    if (everybody) {
        m_list->selectAll();
    } else if (!picked.isEmpty()) {
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem *item = m_list->item(i);
            // Picked IDs that no longer have a row are dropped without notice.
            item->setSelected(picked.contains(item->data(Qt::UserRole).toString()));
        }
    }
    for (int i = 0; i < m_list->count(); ++i) {
        if (!current.isEmpty() && m_list->item(i)->data(Qt::UserRole).toString() == current)
            m_list->setCurrentItem(m_list->item(i), QItemSelectionModel::NoUpdate);
    }
}

void UserPicker::selectAll() { m_list->selectAll(); }

void UserPicker::selectNone() { m_list->clearSelection(); }

void UserPicker::accept()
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
    m_output = (selected > 0 && selected == m_list->count()) ? everybodyText() : list;
    // The base class is named explicitly: this override is what OK is wired to, so calling
    // accept() here would call itself.
    QDialog::accept();
}

} // namespace dv
