#pragma once

#include <QObject>

#include <functional>

namespace dv {

// Runs fn from the event loop as soon as no modal window is open, so the
// questions and notices of the start-up come one after another instead of
// one over the other. Nothing runs when context is gone first.
void runWhenNoModal(QObject *context, std::function<void()> fn);

} // namespace dv
