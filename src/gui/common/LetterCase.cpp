#include "gui/common/LetterCase.h"

#include <QLineEdit>

namespace dv {

void forceLetterCase(QLineEdit *edit, LetterCase letterCase)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, letterCase](const QString &text) {
        const QString changed = letterCase == LetterCase::Upper ? text.toUpper() : text.toLower();
        if (changed == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(changed);
        edit->setCursorPosition(qMin(cursor, int(changed.size())));
    });
}

} // namespace dv
