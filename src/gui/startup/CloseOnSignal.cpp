/*
 * Turns SIGTERM and SIGHUP into one byte written to a socket pair; a QSocketNotifier on the other
 * end drains the bytes and calls the close callback from the event loop. The pair is global
 * because the handler can reach nothing else. The destructor restores the default actions before
 * it closes the pair.
 */
#include "gui/startup/CloseOnSignal.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace dv {

Q_LOGGING_CATEGORY(lcSignal, "dv.startup.signal")

namespace {
int g_fds[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Nothing else is safe in a handler; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(g_fds[0], &byte, 1);
}
} // namespace

CloseOnSignal::CloseOnSignal(std::function<void()> close, QObject *parent) : QObject(parent), m_close(std::move(close))
{
    // Non-blocking, so the handler's write never stalls; close-on-exec keeps the pair out of
    // started programs.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0) {
        qCWarning(lcSignal) << "no socket pair: SIGTERM and SIGHUP keep their default action";
        return;
    }
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseOnSignal::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    qCInfo(lcSignal) << "termination signals close the program";
}

CloseOnSignal::~CloseOnSignal()
{
    if (!m_notifier)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    delete m_notifier;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void CloseOnSignal::readSignal()
{
    char buffer[16];
    // Several signals that arrive before the notifier fires are drained together and give one
    // close call.
    while (::read(g_fds[1], buffer, sizeof buffer) > 0) {}
    qCInfo(lcSignal) << "termination signal: closing";
    if (m_close)
        m_close();
}

} // namespace dv
