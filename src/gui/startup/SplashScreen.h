#pragma once

#include <QWidget>

namespace dv {

// The splash window shown while the main window is being made: a 600 by 400
// picture with the version below it, centred and on top of other windows.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

    static QPixmap picture();
};

} // namespace dv
