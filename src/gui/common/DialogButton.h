#pragma once

#include <QPushButton>

namespace dv {

// A dialog's push button with its control name; it does not take Enter for
// itself (the dialog's default button does), and shows a hint when given.
inline QPushButton *dialogButton(QWidget *parent, const char *name, const QString &text,
                                 const QString &hint = QString())
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace dv
