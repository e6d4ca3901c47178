#pragma once

#include <QColor>
#include <QDialog>

class QCalendarWidget;
class QComboBox;

namespace dv {

// "Set Color": picks a text (ForeGround) and a background colour from the
// standard colours, shown on a small month calendar whose day cells are
// painted in them.
class SetColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetColorDialog(QWidget *parent = nullptr);

    void setColors(const QColor &foreground, const QColor &background);
    // The sample month starts its weeks as the calendars do.
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    QColor foreground() const;
    QColor background() const;

    // The sixteen standard colours and their names, in list order.
    static const QList<QPair<QString, QColor>> &standardColors();

private:
    void fillColorCombo(QComboBox *combo);
    void selectColor(QComboBox *combo, const QColor &color);
    void repaintPreview();

    QCalendarWidget *m_preview = nullptr;
    QComboBox *m_foreground = nullptr;
    QComboBox *m_background = nullptr;
};

} // namespace dv
