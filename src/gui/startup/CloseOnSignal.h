#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace dv {

// Turns SIGTERM and SIGHUP (a desktop session ending, a shutdown, `kill`) into
// an ordinary close request on the event loop, so the program ends through
// its close sequence: the user is logged out and the hand-off file and the
// window layout are written, as with File > Exit. The signal handler only
// writes a byte to a socket pair (all a handler may safely do); the notifier
// on the other end runs close in the event loop. One per process.
class CloseOnSignal : public QObject {
    Q_OBJECT
public:
    explicit CloseOnSignal(std::function<void()> close, QObject *parent = nullptr);
    ~CloseOnSignal() override;

private:
    void readSignal();

    std::function<void()> m_close;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace dv
