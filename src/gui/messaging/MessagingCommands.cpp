/*
 * Wires a host window's mail and broadcast actions to the messaging dialogs and keeps its mailbox
 * indicator current. Everything taken from the host comes through Host members, each tested before
 * use, and the message store is the host's shared one when there is one. Work begins after the
 * window is shown: start counts the mail, connects the store's change watcher and checks for a
 * broadcast; later table changes repeat the count, the hand-off write and that check. Only one
 * broadcast pop-up is open at a time, and a check arriving meanwhile is run again after it closes.
 */
#include "gui/messaging/MessagingCommands.h"

#include "core/common/Session.h"
#include "core/datastore/Store.h"
#include "core/messaging/Broadcasts.h"
#include "core/messaging/MessageStore.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/common/Guarded.h"
#include "gui/messaging/BroadcastDialog.h"
#include "gui/messaging/BroadcastPopup.h"
#include "gui/messaging/MailDialog.h"
#include "gui/messaging/MessagingWidgets.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

namespace dv {

Q_LOGGING_CATEGORY(lcMessagingGui, "dv.messaging.gui")

MessagingCommands::MessagingCommands(Host host, QAction *mail, QAction *broadcast, QObject *parent)
    : QObject(parent), m_host(std::move(host))
{
    for (QAction *a : {mail, broadcast})
        a->setEnabled(true);
    connect(mail, &QAction::triggered, this, &MessagingCommands::openMail);
    connect(broadcast, &QAction::triggered, this, [this] { openBroadcast(); });
    if (m_host.window)
        m_host.window->installEventFilter(this);
}

// The watcher is not deleted here, so its signals into this object are cut.
MessagingCommands::~MessagingCommands()
{
    if (m_watcher)
        m_watcher->disconnect(this);
}

// Prefers the host's shared store; otherwise builds its own once from the data module. A store
// that fails to open is dropped so the next call tries again, and null means neither could be had.
MessageStore *MessagingCommands::messages()
{
    if (MessageStore *shared = m_host.messages ? m_host.messages() : nullptr)
        return shared;
    if (!m_own) {
        DataModule *data = m_host.data ? m_host.data() : nullptr;
        if (!data)
            return nullptr;
        m_own = std::make_unique<MessageStore>(data->store());
        if (!guarded([this] { m_own->openAll(); })) {
            m_own.reset();
            return nullptr;
        }
    }
    return m_own.get();
}

// The start is queued so it runs after the show event is handled; start checks m_started again
// because several shows could queue it before it runs.
bool MessagingCommands::eventFilter(QObject *watched, QEvent *event)
{
    // The window's first showing attaches the data module: the mailbox and
    // the live delivery start right after it.
    if (watched == m_host.window && event->type() == QEvent::Show && !m_started)
        QTimer::singleShot(0, this, &MessagingCommands::start);
    return QObject::eventFilter(watched, event);
}

void MessagingCommands::start()
{
    if (m_started)
        return;
    // Without a data module m_started stays false, so a later showing of the window tries again.
    DataModule *data = m_host.data ? m_host.data() : nullptr;
    if (!data)
        return;
    m_started = true;
    refreshMailbox();
    m_watcher = data->store().watcher();
    if (m_watcher) {
        connect(m_watcher, &ChangeWatcher::tablesChanged, this, &MessagingCommands::tablesChanged);
        m_watcher->start();
    }
    // A broadcast that waited while the program was starting.
    QTimer::singleShot(0, this, &MessagingCommands::checkBroadcast);
}

void MessagingCommands::tablesChanged(const QStringList &tables)
{
    // While the window is hidden, changes are ignored.
    if (!m_host.window || !m_host.window->isVisible())
        return;
    const bool users = tables.contains(TableNames::Users);
    const bool mail = tables.contains(TableNames::Messages);
    // Only new or changed messages can change the count.
    if (mail)
        refreshMailbox();
    // The hand-off file carries every user's pending mail (users table).
    if ((users || mail) && m_host.writeHandOff)
        guarded([this] { m_host.writeHandOff(); });
    if (users)
        QTimer::singleShot(0, this, &MessagingCommands::checkBroadcast);
}

// Returns whether the count differs from the previous one. An unreadable count leaves both
// m_lastCount and the indicator as they were; the indicator only says whether the count is above
// zero.
bool MessagingCommands::refreshMailbox()
{
    MessageStore *msg = messages();
    if (!msg)
        return false;
    int count = 0;
    try {
        count = msg->computeNumberOfMessages(msg->userId());
    } catch (const EngineError &e) {
        qCWarning(lcMessagingGui) << "mail count unreadable:" << e.message();
        return false;
    }
    const bool changed = count != m_lastCount;
    m_lastCount = count;
    if (m_host.setMailbox)
        m_host.setMailbox(count > 0);
    return changed;
}

void MessagingCommands::openMail()
{
    MessageStore *msg = messages();
    if (!msg)
        return;
    {
        // The dialog lives in its own scope so it is gone before the hand-off write and the
        // recount.
        MailDialog dialog(*msg, m_host.data, m_host.window);
        dialog.exec();
    }
    if (m_host.writeHandOff)
        guarded([this] { m_host.writeHandOff(); });
    refreshMailbox();
}

void MessagingCommands::openBroadcast(const QString &to)
{
    DataModule *data = m_host.data ? m_host.data() : nullptr;
    if (!data)
        return;
    // A reply to a pop-up that came over another dialog opens over that dialog too.
    QWidget *modal = QApplication::activeModalWidget();
    BroadcastDialog dialog(data->store(), currentUserId(), modal ? modal : m_host.window);
    dialog.setTo(to);
    // A broadcast waiting for this user is shown before the user's own one is sent.
    dialog.beforeSend = [this] { checkBroadcast(); };
    dialog.exec();
}

// Only a broadcast from another user is taken and shown. QPointer notices if the dialog that was
// modal is deleted while the pop-up is open. Choosing reply opens a broadcast addressed to the
// sender followed by ';'. std::exchange clears the flag and, when a check came in during the
// pop-up, queues it again.
void MessagingCommands::checkBroadcast()
{
    if (m_showingBroadcast) {
        m_checkAgain = true;
        return;
    }
    DataModule *data = m_host.data ? m_host.data() : nullptr;
    const QString user = currentUserId();
    if (!data || user.isEmpty() || !m_host.window || !m_host.window->isVisible())
        return;
    Broadcasts::Received received;
    try {
        Table users(data->store(), TableNames::Users);
        users.open();
        if (Broadcasts::check(users, user) != Broadcasts::Waiting::FromOther)
            return;
        received = Broadcasts::take(users, user);
    } catch (const EngineError &e) {
        // The next check tries again.
        qCWarning(lcMessagingGui) << "broadcast check failed:" << e.message();
        return;
    }
    m_showingBroadcast = true;
    // Over the dialog the user is in, if any: the main window is raised only
    // when nothing modal is open (raising it would hide that dialog), and
    // the dialog gets the keyboard back afterwards.
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    QWidget *window = m_host.window;
    if (!modal) {
        window->raise();
        window->activateWindow();
    }
    bool reply = false;
    {
        BroadcastPopup dialog(received, m_host.shadows ? m_host.shadows() : true, modal ? modal.data() : window);
        playBroadcastSound(received.sound, this);
        dialog.exec();
        reply = dialog.replyChosen();
    }
    if (modal) {
        modal->raise();
        modal->activateWindow();
    }
    m_showingBroadcast = false;
    if (reply)
        openBroadcast(received.sender + QLatin1Char(';'));
    if (std::exchange(m_checkAgain, false))
        QTimer::singleShot(0, this, &MessagingCommands::checkBroadcast);
}

} // namespace dv
