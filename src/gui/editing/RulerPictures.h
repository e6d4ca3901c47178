#pragma once

#include <QPixmap>

namespace dv::RulerPictures {

// The 24-hour ruler: night shaded before 7:00 and from 19:00, a tick per
// quarter hour, hour numbers every second hour.
QPixmap ruler();
// The pointer's markers above (pointing down) and below (pointing up).
QPixmap topMarker();
QPixmap bottomMarker();
// The small day and night symbols beside the ruler.
QPixmap sun(int size);
QPixmap moon(int size);

} // namespace dv::RulerPictures
