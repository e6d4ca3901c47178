#pragma once

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"

#include <QApplication>
#include <type_traits>
#include <utility>

namespace dv {

// Tells the user of an engine error that no rule handled. A lost server is
// told once per outage in the program's words (the status bar keeps the
// notice until it is back; the technical text goes to the log); any other
// error shows the engine's own message.
void reportEngineError(const EngineError &e);

// Runs fn; an engine error reaches the user through reportEngineError.
// Returns whether fn ran to its end.
template<typename Fn>
bool guarded(Fn &&fn)
{
    try {
        fn();
        return true;
    } catch (const EngineError &e) {
        reportEngineError(e);
        return false;
    }
}

// A slot that runs fn under guarded(): connect(button, &QPushButton::clicked,
// this, guardedSlot([this] { edit(); })). No engine error leaves a Qt slot.
// fn takes the signal's arguments, or none (clicked(bool) may run [this] {}).
template<typename Fn>
auto guardedSlot(Fn fn)
{
    return [fn = std::move(fn)](auto &&...args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<const Fn &, decltype(args)...>)
                fn(std::forward<decltype(args)>(args)...);
            else
                fn();
        });
    };
}

// The application object of the programs with windows: an exception that
// escapes an event handler all the same is logged and told to the user in
// plain words, and the program goes on; nothing the user typed is lost.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace dv
