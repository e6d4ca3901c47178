#pragma once

class QTextEdit;

namespace dv {

// Tab and Shift+Tab leave a multi-line text box for the next or the previous
// control, as they leave a one-line box; Ctrl+Tab types a tab character.
// So a user going through a window by Tab never types into a box by mistake.
void tabLeavesTextBox(QTextEdit *box);

} // namespace dv
