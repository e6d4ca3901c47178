/*
 * Builds the small pieces the record editors are made of: named read-only boxes, button rows, side
 * buttons with standard icons, captions and the editors' style sheet. onPick and onDoubleClick
 * attach a PickFilter owned by the widget. The filter runs an action on a double-click and, for
 * onPick, also on a pick key, and it swallows that event. PickerBox calls isPickKey directly, so
 * the same keys open pickers in boxes and in other widgets.
 */
#include "gui/editing/EditorWidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace dv::EditorWidgets {

namespace {

// Parented to the watched widget, so it lives as long as that widget; m_keys decides whether pick
// keys count as well as double-clicks.
class PickFilter : public QObject {
public:
    PickFilter(QObject *parent, std::function<void()> action, bool keys)
        : QObject(parent), m_action(std::move(action)), m_keys(keys)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick ||
            (m_keys && event->type() == QEvent::KeyPress && isPickKey(static_cast<QKeyEvent *>(event)))) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
    bool m_keys;
};

QToolButton *toolButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // In the tab order, so the keyboard reaches every button (Space presses it).
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

QLineEdit *readOnlyBox(QWidget *parent, const char *name)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    return box;
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets, int stretchIndex)
{
    auto *l = new QHBoxLayout;
    l->setSpacing(2);
    // The stretch goes by position: row({box, button}, 0) gives the box stretch 1 and the button
    // 0. A stretchIndex of -1 matches no position, because i starts at 0.
    int i = 0;
    for (QWidget *w : widgets)
        l->addWidget(w, i++ == stretchIndex ? 1 : 0);
    return l;
}

QString styleSheet()
{
    return QStringLiteral(
        "QLineEdit, QComboBox, QSpinBox, QTextEdit { background-color: palette(button); }"
        "QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QTextEdit:focus { background-color: palette(base); }");
}

QToolButton *ellipsisButton(QWidget *parent, const char *name, const QString &hint)
{
    QToolButton *b = toolButton(parent, name, hint);
    b->setText(QStringLiteral("..."));
    return b;
}

QToolButton *folderButton(QWidget *parent, const char *name, const QString &hint)
{
    QToolButton *b = toolButton(parent, name, hint);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    return b;
}

QToolButton *launchButton(QWidget *parent, const char *name, const QString &hint)
{
    QToolButton *b = toolButton(parent, name, hint);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_MediaPlay));
    return b;
}

QToolButton *soundButton(QWidget *parent, const char *name, const QString &hint)
{
    QToolButton *b = toolButton(parent, name, hint);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_MediaVolume));
    return b;
}

QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

void onDoubleClick(QWidget *widget, std::function<void()> action)
{
    widget->installEventFilter(new PickFilter(widget, std::move(action), false));
}

bool isPickKey(const QKeyEvent *event)
{
    // Alt+Down counts whatever other modifiers are held. F4 counts only without Alt or Ctrl, so
    // Shift+F4 opens the picker but Ctrl+F4 and Alt+F4 do not.
    return (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
           (event->key() == Qt::Key_F4 && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)));
}

void onPick(QWidget *widget, std::function<void()> action)
{
    widget->installEventFilter(new PickFilter(widget, std::move(action), true));
}

} // namespace dv::EditorWidgets
