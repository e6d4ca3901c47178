#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QRect>
#include <QWidget>
#include <utility>

class QPainter;

namespace dv {

class MonthCalendar;

// One day cell as the calendar is about to paint it. The calendar fills in
// the cell's facts and its own colours; a cell painter may change the colours
// or tell the calendar not to draw the cell at all.
struct CalendarCell {
    QRect rect;
    QDate date;       // also for the days of the neighbouring months
    int day = 0;      // the day number written in the cell
    int position = 0; // 1..42, row by row
    bool inMonth = false;
    bool selected = false;
    QColor fill;
    QColor text;
    QColor mark;              // valid: a corner in this colour (a holiday on a day with tasks)
    bool controlDraws = true; // false: the cell is left as plain background
};

// Per-cell owner drawing: called for every cell of every repaint, after
// beginPaint for that repaint.
class CalendarCellPainter {
public:
    virtual ~CalendarCellPainter() = default;
    virtual void beginPaint(MonthCalendar &calendar) { (void)calendar; }
    virtual void drawCell(MonthCalendar &calendar, CalendarCell &cell) = 0;
    virtual void endPaint(MonthCalendar &calendar) { (void)calendar; }
    // The hint shown while the mouse rests on a day (empty: none).
    virtual QString cellToolTip(MonthCalendar &calendar, const QDate &date, bool inMonth)
    {
        (void)calendar;
        (void)date;
        (void)inMonth;
        return {};
    }
};

// The corner mark of a day cell: a triangle in the cell's top right corner,
// edged in a darker shade so that it shows on any fill colour.
void paintCornerMark(QPainter &painter, const QRect &cell, const QColor &colour);
// Its size for a cell of this size: about half the shorter side, at least 5 pixels.
int cornerMarkSize(const QRect &cell);

// A month grid of 6 x 7 day cells with the month and year above it and an
// optional weekday header. Qt's own calendar widget cannot tell the geometry
// of a cell, draw cells one by one or take drops, which the main window needs.
//
// Setting the date emits dateChanged, then monthChanged and yearChanged when
// the month or the year changed with it. A click on a day of the displayed
// month selects it; clicks on the grey days of the neighbouring months only
// make the calendar emit clicked().
class MonthCalendar : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Lowered, Raised };
    enum class TextStyle { Flat, Raised };

    explicit MonthCalendar(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    int year() const { return m_date.year(); }
    int month() const { return m_date.month(); }
    int day() const { return m_date.day(); }

    // Relative moves. Month and year moves keep the day of the month, reduced
    // to the last day of a shorter target month (31 March + 1 month = 30 April).
    void moveDays(int days);
    void moveMonths(int months);
    void moveYears(int years);
    void prevDay() { moveDays(-1); }
    void nextDay() { moveDays(1); }
    void prevWeek() { moveDays(-7); }
    void nextWeek() { moveDays(7); }
    void prevMonth() { moveMonths(-1); }
    void nextMonth() { moveMonths(1); }
    void prevYear() { moveYears(-1); }
    void nextYear() { moveYears(1); }

    // Cell geometry. Positions run 1..42 row by row.
    int cellAt(const QPoint &point) const; // -1 when the point is on no cell
    QRect cellRect(int position) const;
    int positionOfFirst() const; // where the 1st of the displayed month sits
    QDate dateOfCell(int position) const;
    bool isInMonth(int position) const;
    int dayOfCell(int position) const;

    // Appearance.
    Qt::DayOfWeek firstDayOfWeek() const { return m_firstDay; }
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    bool showWeekdayHeader() const { return m_showHeader; }
    void setShowWeekdayHeader(bool on);
    bool showLabels() const { return m_showLabels; }
    void setShowLabels(bool on);
    Bevel cellBevel() const { return m_cellBevel; }
    void setCellBevel(Bevel bevel);
    TextStyle labelStyle() const { return m_labelStyle; }
    void setLabelStyle(TextStyle style);
    Bevel outerBevel() const { return m_outerBevel; }
    void setOuterBevel(Bevel bevel);
    int bevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int width);
    QColor selectedBackground() const { return m_selectedBackground; }
    void setSelectedBackground(const QColor &colour);
    // A double frame around the selected day: dark outside, light inside, so
    // that one of them stands out from any neighbouring colour.
    bool selectedFrame() const { return m_selectedFrame; }
    void setSelectedFrame(bool on);
    static std::pair<QColor, QColor> selectedFrameColours(); // outside, inside

    QFont cellFont() const { return m_cellFont; }
    void setCellFont(const QFont &font);
    QColor cellTextColor() const { return m_cellColor; }
    void setCellTextColor(const QColor &colour);
    QFont selectedFont() const { return m_selectedFont; }
    void setSelectedFont(const QFont &font);
    QColor selectedTextColor() const { return m_selectedColor; }
    void setSelectedTextColor(const QColor &colour);
    QFont monthFont() const { return m_monthFont; }
    void setMonthFont(const QFont &font);
    QFont yearFont() const { return m_yearFont; }
    void setYearFont(const QFont &font);
    // Every font gets this point size (the calendars scale with their height).
    void setAllFontSizes(int pointSize);

    void setCellPainter(CalendarCellPainter *painter) { m_painter = painter; } // not owned
    // Draws a thin frame around today's cell.
    void setMarkToday(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();
    void cellDoubleClicked(int day, int position, bool inMonth);
    void mouseMoved(const QPoint &point);
    // Connected directly: the receiver sets *accept.
    void dragOver(QObject *source, const QPoint &point, bool *accept);
    void dropped(QObject *source, const QPoint &point);
    void dateChanged();
    void monthChanged();
    void yearChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The appearance setters: store the value and repaint.
    template<typename T>
    void setLook(T &member, const T &value)
    {
        member = value;
        update();
    }

    struct Geometry {
        QRect inner, labels, header, cells;
    };
    Geometry areas() const;
    void paintLabels(QPainter &p, const QRect &r);
    void paintHeader(QPainter &p, const QRect &r);
    void paintCell(QPainter &p, int position);
    void drawStyledText(QPainter &p, const QRect &r, int flags, const QString &text, const QColor &colour,
                        TextStyle style);
    bool acceptDrag(QDropEvent *event);

    QDate m_date;
    Qt::DayOfWeek m_firstDay = Qt::Sunday;
    bool m_showHeader = true;
    bool m_showLabels = true;
    bool m_markToday = true;
    bool m_selectedFrame = false;
    Bevel m_cellBevel = Bevel::None;
    TextStyle m_labelStyle = TextStyle::Raised;
    Bevel m_outerBevel = Bevel::Lowered;
    int m_bevelWidth = 2;
    QColor m_selectedBackground;
    QFont m_cellFont, m_selectedFont, m_monthFont, m_yearFont;
    QColor m_cellColor = Qt::blue;
    QColor m_selectedColor;
    CalendarCellPainter *m_painter = nullptr;
};

} // namespace dv
