#pragma once

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace dv::EditorWidgets {

// The editors' look: edit boxes in button-face colour that turn window
// colour while they have the focus.
QString styleSheet();

// A small button beside a box: "..." or a standard icon.
QToolButton *ellipsisButton(QWidget *parent, const char *name, const QString &hint);
QToolButton *folderButton(QWidget *parent, const char *name, const QString &hint);
QToolButton *launchButton(QWidget *parent, const char *name, const QString &hint);
QToolButton *soundButton(QWidget *parent, const char *name, const QString &hint);

// A label whose mnemonic focuses the buddy.
QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy = nullptr);

// Runs action on a double-click on the widget.
void onDoubleClick(QWidget *widget, std::function<void()> action);

} // namespace dv::EditorWidgets
