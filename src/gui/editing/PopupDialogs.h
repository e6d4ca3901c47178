#pragma once

namespace dv {

class DateBox;
class TimeBox;

// Open the date picker or the time dialog for an edit box, placed next to
// the box and kept on the screen, and store the chosen value: into the
// box's field when it is linked and the value changed (the box's tag then
// becomes 1), into the box's text otherwise. True when the user chose OK.
bool showDateDialog(DateBox *box);
bool showTimeDialog(TimeBox *box);

} // namespace dv
