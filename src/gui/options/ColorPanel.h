#pragma once

#include <QColor>
#include <QLabel>

namespace dv {

// A small panel that shows its caption in a text colour on a background
// colour, and reports clicks (the colour choices of the options dialog).
class ColorPanel : public QLabel {
    Q_OBJECT
public:
    explicit ColorPanel(const QString &caption, QWidget *parent = nullptr);

    void setColors(const QColor &text, const QColor &background);
    QColor textColor() const { return m_text; }
    QColor backgroundColor() const { return m_background; }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_text;
    QColor m_background;
};

} // namespace dv
