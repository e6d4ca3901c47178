#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dv {

// An input box: a title, a prompt and a text box with OK and Cancel. True
// with the typed text in value when OK was chosen. Tests install a handler
// that answers instead of the box.
bool inputQuery(QWidget *parent, const QString &title, const QString &prompt, QString &value);

using InputQueryHandler = std::function<bool(const QString &title, const QString &prompt, QString &value)>;
// Replaces the box (an empty handler restores it).
void setInputQueryHandler(InputQueryHandler handler);

} // namespace dv
