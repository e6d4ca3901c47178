#pragma once

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace dv::test {

// Answers the modal windows of a test as they open, one step each, in
// order; records the caption of every window it answered (titles) and its
// object name with the caption ("frmWho:Send a broadcast message", seen);
// a window without an object name (a message box) by its class
// ("QMessageBox:Confirm").
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget *)>;
    explicit ModalScript(std::deque<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w == m_last || m_steps.empty())
                return;
            m_last = w;
            titles << w->windowTitle();
            seen << windowName(w) + QLatin1Char(':') + w->windowTitle();
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            step(w);
        });
        m_timer.start();
    }
    QStringList titles;
    QStringList seen;

    static QString windowName(const QWidget *w)
    {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }

private:
    QTimer m_timer;
    std::deque<Step> m_steps;
    // Held weakly: a window opened after the last one closed may be given
    // the same address, and must still be answered.
    QPointer<QWidget> m_last;
};

} // namespace dv::test
