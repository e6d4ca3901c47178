#pragma once

#include <QObject>

class QWidget;

namespace dv {

// Fly-by hints follow the options: while "Show fly-by hints?" is off, the
// tooltips of a dialog and all its controls stay hidden.
class HintFilter : public QObject {
    Q_OBJECT
public:
    // Watches the dialog and every control it holds now.
    static void install(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace dv
