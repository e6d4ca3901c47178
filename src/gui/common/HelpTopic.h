#pragma once

#include <QString>
#include <functional>

namespace dv {

// Every dialog's Help button opens a topic of the program's help pages by
// name. The help window installs the handler; without one the request is
// dropped (tests, tools).
void showHelpTopic(const QString &topic);
void setHelpTopicHandler(std::function<void(const QString &topic)> handler);

} // namespace dv
