#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace dv::test {

// Answers the modal windows of a test as they open, one step each, in
// order; records the caption of every window it answered (titles) and its
// class with the caption ("QPrintPreviewDialog:Daily Task Summary", seen).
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
            seen << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->windowTitle();
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            step(w);
        });
        m_timer.start();
    }
    QStringList titles;
    QStringList seen;

private:
    QTimer m_timer;
    std::deque<Step> m_steps;
    QWidget *m_last = nullptr;
};

} // namespace dv::test
