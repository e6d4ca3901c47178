#include "gui/common/InputQuery.h"

#include <QInputDialog>

namespace dv {

namespace {
InputQueryHandler &handler()
{
    static InputQueryHandler h;
    return h;
}
} // namespace

bool inputQuery(QWidget *parent, const QString &title, const QString &prompt, QString &value)
{
    if (handler())
        return handler()(title, prompt, value);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

void setInputQueryHandler(InputQueryHandler h) { handler() = std::move(h); }

} // namespace dv
