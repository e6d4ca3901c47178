#pragma once

#include <QWidget>
#include <array>

namespace dv {

// The days 1..31 laid out in 7 columns and 5 rows; a click on a day toggles
// it. Selected days are drawn white on black, the others black on white,
// each number at the top left of its cell. The last four cells hold no day.
class DayOfMonthGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 5;
    static constexpr int kDays = 31;

    explicit DayOfMonthGrid(QWidget *parent = nullptr);

    bool isSelected(int day) const;
    void setSelected(int day, bool on);
    // The cell under a point, 1..35; 0 outside the grid.
    int cellAt(const QPoint &pos) const;
    QRect cellRect(int cell) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void toggled(int day, bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // One flag per cell 1..35 (index 0 unused); cells above 31 never get set.
    std::array<bool, kColumns * kRows + 1> m_flags{};
};

} // namespace dv
