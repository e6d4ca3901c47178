#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace dv::EditorWidgets {

// The widget, given the object name the editors' controls are known by.
template<typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A box the user fills only through its dialog.
QLineEdit *readOnlyBox(QWidget *parent, const char *name);

// A box with its buttons on one row; the widget at stretchIndex takes the
// spare width (none with -1).
QHBoxLayout *row(std::initializer_list<QWidget *> widgets, int stretchIndex = 0);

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

// The keys that open a box's picker: Alt+Down and F4.
bool isPickKey(const QKeyEvent *event);
// Runs action on a double-click or a pick key in the widget: a box filled
// through a dialog opens it from the keyboard as from the mouse.
void onPick(QWidget *widget, std::function<void()> action);

} // namespace dv::EditorWidgets
