#include "gui/common/TextBoxKeys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTextEdit>

namespace dv {

namespace {

bool isCtrlTab(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Tab && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

class CtrlTabTypesTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QTextEdit *>(watched);
        if (!box)
            return false;
        if (event->type() == QEvent::ShortcutOverride && isCtrlTab(event)) {
            // Ctrl+Tab is the box's own key here, not a window's shortcut.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isCtrlTab(event)) {
            if (!box->isReadOnly())
                box->textCursor().insertText(QStringLiteral("\t"));
            return true;
        }
        return false;
    }
};

} // namespace

void tabLeavesTextBox(QTextEdit *box)
{
    static CtrlTabTypesTab *filter = new CtrlTabTypesTab(qApp);
    box->setTabChangesFocus(true);
    box->installEventFilter(filter);
}

} // namespace dv
