/*
 * Builds the dialog that shows one received broadcast. It has two title lines: the sender, then
 * the current time beside the time the message was sent. Below them are the message in a read-only
 * view and Reply and Cancel buttons. The received record is held as a member copy, so sender()
 * still answers after the caller's value is gone. Reply sets the reply flag and accepts, while
 * Cancel rejects, so a caller can tell the two apart after exec() through replyChosen() or the
 * result code.
 */
#include "gui/messaging/BroadcastPopup.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/TitleLabel.h"
#include "gui/messaging/MessagingWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace dv {

BroadcastPopup::BroadcastPopup(const Broadcasts::Received &received, bool shadows, QWidget *parent)
    : QDialog(parent), m_received(received)
{
    setObjectName(QStringLiteral("frmBroadCastReceive"));
    HelpWindow::installHelpKey(this, QStringLiteral("Broadcast_Screen"));
    setWindowTitle(QStringLiteral("Receive new broadcast message"));
    auto *layout = new QVBoxLayout(this);
    m_senderTitle = new TitleLabel(QStringLiteral("You have a message from %1").arg(received.sender), this);
    m_senderTitle->setObjectName(QStringLiteral("lblTitle1"));
    // The clock is read once, when the dialog is built, so the "now" shown does not move on while
    // the popup stays open.
    m_timeTitle = new TitleLabel(QStringLiteral("It is now ") + DisplayFormats::timeText(Clock::now().time()) +
                                     QStringLiteral("  Sent at : ") + DisplayFormats::timeText(received.sentAt),
                                 this);
    m_timeTitle->setObjectName(QStringLiteral("lblTitle2"));
    // The sender's ID is shown as it is stored, never as markup.
    m_senderTitle->setTextFormat(Qt::PlainText);
    m_timeTitle->setTextFormat(Qt::PlainText);
    QFont small = m_timeTitle->font();
    // Two points smaller than the first title, but never below 8: a 12-point font gives 10 and a
    // 9-point font gives 8. A font sized in pixels reports -1, which also ends at 8.
    small.setPointSize(qMax(8, small.pointSize() - 2));
    m_timeTitle->setFont(small);
    applyTitleShadow(m_senderTitle, shadows);
    applyTitleShadow(m_timeTitle, shadows);
    layout->addWidget(m_senderTitle);
    layout->addWidget(m_timeTitle);
    m_view = new QTextEdit(this);
    m_view->setObjectName(QStringLiteral("reMessage"));
    m_view->setReadOnly(true);
    // Only selection flags are set, so the text can be selected and copied by mouse or keyboard
    // but nothing in it reacts to a click.
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setMinimumSize(420, 160);
    setOfflineRichText(m_view, received.text);
    layout->addWidget(m_view, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *reply = new QPushButton(QStringLiteral("&Reply"), this);
    reply->setObjectName(QStringLiteral("btReply"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    // Cancel is the default button, so Enter dismisses the popup rather than starting a reply.
    cancel->setDefault(true);
    buttons->addWidget(reply);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(reply, &QPushButton::clicked, this, &BroadcastPopup::reply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Both return the title text as built in the constructor, with the sender and times already filled
// in.
QString BroadcastPopup::upperTitle() const { return m_senderTitle->text(); }
QString BroadcastPopup::lowerTitle() const { return m_timeTitle->text(); }

void BroadcastPopup::reply()
{
    // The flag is set before accept(), so it is already true when exec() returns to the caller.
    m_reply = true;
    accept();
}

} // namespace dv
