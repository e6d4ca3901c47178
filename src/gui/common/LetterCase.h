#pragma once

class QLineEdit;

namespace dv {

// Makes an edit field turn everything typed or pasted into upper (or lower)
// case, as the user-ID and password fields do.
enum class LetterCase { Upper, Lower };
void forceLetterCase(QLineEdit *edit, LetterCase letterCase);

} // namespace dv
