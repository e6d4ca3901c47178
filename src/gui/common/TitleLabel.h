#pragma once

#include <QColor>
#include <QLabel>

namespace dv {

// A dialog title: the text drawn over an olive shadow extruded down and to
// the right by `shadowDepth` pixels. applyTitleShadow gives it the program's
// two looks.
class TitleLabel : public QLabel {
    Q_OBJECT
public:
    explicit TitleLabel(const QString &text = QString(), QWidget *parent = nullptr);

    int shadowDepth() const { return m_depth; }
    void setShadowDepth(int depth);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    static QColor shadowColor() { return QColor(128, 128, 0); } // olive

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_depth = 4;
    QColor m_textColor{Qt::blue};
};

// The title look of every dialog: with shadows on, depth 4 and blue text;
// off, depth 1 and navy text. A null label is ignored.
void applyTitleShadow(TitleLabel *title, bool shadows);

} // namespace dv
