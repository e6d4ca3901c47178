#include "gui/messaging/TfrmMsgDriver.h"

#include "core/datastore/Store.h"
#include "core/messaging/TdmMsg.h"
#include "core/records/Tables.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpTopic.h"
#include "gui/mainwindow/MainIcons.h"
#include "gui/messaging/TfrmMsgBrowse.h"
#include "gui/messaging/TfrmMsgNew.h"
#include "gui/messaging/TfrmMsgSend.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace dv {

TfrmMsgDriver::TfrmMsgDriver(TdmMsg &msg, std::function<DataModule *()> data, QWidget *parent)
    : QDialog(parent), m_msg(msg), m_data(std::move(data))
{
    setObjectName(QStringLiteral("frmMsgDriver"));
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
    send->setDefault(true);
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(send, &QPushButton::clicked, this, &TfrmMsgDriver::btSendClick);
    connect(receive, &QPushButton::clicked, this, &TfrmMsgDriver::btReceiveClick);
    connect(browse, &QPushButton::clicked, this, &TfrmMsgDriver::btBrowseClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Dayvault_Pro_Mail")); });
    // Mail from other workstations changes the count while the dialog is open.
    m_watcher = msg.store().watcher();
    if (m_watcher) {
        connect(m_watcher, &ChangeWatcher::tablesChanged, this, [this](const QStringList &tables) {
            if (isVisible() && tables.contains(TableNames::Messages))
                recount();
        });
        m_watcher->start();
    }
}

QString TfrmMsgDriver::pendingText() const
{
    return QStringLiteral("%1, you have %2 pending messages").arg(m_msg.userId()).arg(m_count);
}

void TfrmMsgDriver::recount()
{
    // Through a handle of its own: the screens opened from here keep their
    // place on the message handle.
    int n = m_count;
    guarded([&] { n = m_msg.ComputeNumberOfMessages(m_msg.userId()); });
    m_count = n;
    m_text->setText(pendingText());
    m_picture->setPixmap(
        MainIcons::icon(n > 0 ? QStringLiteral("mailfull") : QStringLiteral("mailempty")).pixmap(32, 32));
}

void TfrmMsgDriver::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    recount();
}

void TfrmMsgDriver::btSendClick()
{
    if (guarded([this] { m_msg.tblMsgReply.append(); })) {
        TfrmMsgSend send(m_msg, this);
        send.exec();
    }
    recount();
}

void TfrmMsgDriver::btReceiveClick()
{
    m_msg.resetPendingMail(m_msg.userId());
    {
        TfrmMsgNew list(m_msg, this);
        list.exec();
    }
    recount();
}

void TfrmMsgDriver::btBrowseClick()
{
    {
        TfrmMsgBrowse browse(m_msg, m_data, this);
        browse.exec();
    }
    recount();
}

} // namespace dv
