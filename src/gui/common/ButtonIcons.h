#pragma once

#include <QIcon>
#include <QString>

namespace dv {

// The glyphs of the main window's buttons, drawn from the SVG pictures
// shipped in the program. Each icon also has its "hot" picture (the same
// glyph in the highlight colour) for when the mouse is over the button.
namespace ButtonIcons {
QIcon icon(const QString &name); // "today", "search", "filteron", ...
} // namespace ButtonIcons

} // namespace dv
