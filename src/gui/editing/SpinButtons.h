#pragma once

#include <QWidget>

class QToolButton;

namespace dv {

// A pair of small stacked buttons, up above down, that repeat while held:
// the spinners next to duration boxes and the month and year panels. With
// captions ("+hr"/"-hr") they show text, otherwise arrows.
class SpinButtons : public QWidget {
    Q_OBJECT
public:
    explicit SpinButtons(QWidget *parent = nullptr, const QString &upText = QString(),
                         const QString &downText = QString());

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

Q_SIGNALS:
    void upClicked();
    void downClicked();

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace dv
