/*
 * Forwards help-topic requests to one installed function; with none installed, showHelpTopic does
 * nothing.
 */
#include "gui/common/HelpTopic.h"

namespace dv {

namespace {
std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> h;
    return h;
}
} // namespace

void showHelpTopic(const QString &topic)
{
    if (handler())
        handler()(topic);
}

void setHelpTopicHandler(std::function<void(const QString &)> h) { handler() = std::move(h); }

} // namespace dv
