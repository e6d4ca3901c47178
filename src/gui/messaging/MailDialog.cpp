/*
 * Builds the mail hub dialog: a mailbox picture and a line giving the user's number of pending
 * messages. Its buttons open the composer, the new-message list and the browse window, each modal.
 * Every path that can change the number ends in recount(): each child dialog closing, each showing
 * of this dialog, and the change watcher reporting the message table while the dialog is visible.
 * The data-module function is only passed on to the browse window.
 */
#include "gui/messaging/MailDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/datastore/Store.h"
#include "core/messaging/MessageStore.h"
#include "core/records/Tables.h"
#include "gui/common/ButtonIcons.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpTopic.h"
#include "gui/messaging/MailBrowser.h"
#include "gui/messaging/MessageComposer.h"
#include "gui/messaging/NewMessagesList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace dv {

MailDialog::MailDialog(MessageStore &msg, std::function<DataModule *()> data, QWidget *parent)
    : QDialog(parent), m_msg(msg), m_data(std::move(data))
{
    setObjectName(QStringLiteral("frmMsgDriver"));
    HelpWindow::installHelpKey(this, QStringLiteral("Dayvault_Pro_Mail"));
    setWindowTitle(QStringLiteral("Dayvault Pro Mail"));
    auto *layout = new QGridLayout(this);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgMailbox"));
    m_picture->setFixedSize(40, 40);
    m_picture->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblPending"));
    // The user's ID is shown as typed, never as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumWidth(280);
    QFont f = m_text->font();
    f.setBold(true);
    m_text->setFont(f);
    layout->addWidget(m_picture, 0, 0);
    layout->addWidget(m_text, 0, 1);
    auto *buttons = new QHBoxLayout;
    // Each button is created, named and added to the row in call order, so the row reads Send,
    // Receive, Browse, Close, Help.
    auto add = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton *send = add("btSend", QStringLiteral("&Send"));
    QPushButton *receive = add("btReceive", QStringLiteral("&Receive"));
    QPushButton *browse = add("btBrowse", QStringLiteral("&Browse"));
    QPushButton *close = add("btClose", QStringLiteral("Close"));
    QPushButton *help = add("btHelp", QStringLiteral("&Help"));
    // Send is the default, so Enter opens the composer.
    send->setDefault(true);
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(send, &QPushButton::clicked, this, &MailDialog::writeMessage);
    connect(receive, &QPushButton::clicked, this, &MailDialog::readNewMessages);
    connect(browse, &QPushButton::clicked, this, &MailDialog::browseMessages);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Dayvault_Pro_Mail")); });
    // Mail from other workstations changes the count while the dialog is open.
    m_watcher = msg.store().watcher();
    if (m_watcher) {
        connect(m_watcher, &ChangeWatcher::tablesChanged, this, [this](const QStringList &tables) {
            // Events that arrive while the dialog is hidden are skipped; showEvent counts again
            // when it appears.
            if (isVisible() && tables.contains(TableNames::Messages))
                recount();
        });
        m_watcher->start();
    }
}

QString MailDialog::pendingText() const
{
    // Example: user AB with 3 waiting gives "AB, you have 3 pending messages". The number is the
    // last one read, not a fresh read.
    return QStringLiteral("%1, you have %2 pending messages").arg(m_msg.userId()).arg(m_count);
}

void MailDialog::recount()
{
    // Through a handle of its own: the screens opened from here keep their
    // place on the message handle.
    int n = m_count;
    // n starts at the old count, so a failed read leaves the count, the text and the picture as
    // the old count would show them.
    guarded([&] { n = m_msg.computeNumberOfMessages(m_msg.userId()); });
    m_count = n;
    m_text->setText(pendingText());
    // Any count above 0 shows the full mailbox picture, and 0 the empty one.
    m_picture->setPixmap(
        ButtonIcons::icon(n > 0 ? QStringLiteral("mailfull") : QStringLiteral("mailempty")).pixmap(32, 32));
}

void MailDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    recount();
}

void MailDialog::writeMessage()
{
    // A new reply record is appended before the composer opens, so it edits a fresh record. If the
    // append fails, the composer is not shown, but the count is still read again.
    if (guarded([this] { m_msg.tblMsgReply.append(); })) {
        MessageComposer send(m_msg, this);
        send.exec();
    }
    recount();
}

void MailDialog::readNewMessages()
{
    m_msg.resetPendingMail(m_msg.userId());
    {
        // Scoped so the list is destroyed before the count is read again.
        NewMessagesList list(m_msg, this);
        list.exec();
    }
    recount();
}

void MailDialog::browseMessages()
{
    {
        // Scoped so the browse is destroyed, saving its placement, before the recount.
        MailBrowser browse(m_msg, m_data, this);
        browse.exec();
    }
    recount();
}

} // namespace dv
