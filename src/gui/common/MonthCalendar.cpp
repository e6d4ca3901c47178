#include "gui/common/MonthCalendar.h"

#include "core/common/Clock.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <qdrawutil.h>

namespace dv {

namespace {
constexpr int kColumns = 7;
constexpr int kRows = 6;

QFont calendarFont()
{
    QFont f(QStringLiteral("Times New Roman"), 8);
    f.setStyleHint(QFont::Serif);
    return f;
}
} // namespace

MonthCalendar::MonthCalendar(QWidget *parent)
    : QWidget(parent), m_date(Clock::today()), m_selectedBackground(palette().color(QPalette::Button)),
      m_cellFont(calendarFont()), m_selectedFont(calendarFont()), m_monthFont(calendarFont()),
      m_yearFont(calendarFont()), m_selectedColor(palette().color(QPalette::WindowText))
{
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MonthCalendar::setDate(const QDate &date)
{
    if (!date.isValid() || date == m_date)
        return;
    const QDate old = m_date;
    m_date = date;
    update();
    Q_EMIT dateChanged();
    if (old.month() != date.month() || old.year() != date.year())
        Q_EMIT monthChanged();
    if (old.year() != date.year())
        Q_EMIT yearChanged();
}

void MonthCalendar::moveDays(int days) { setDate(m_date.addDays(days)); }
void MonthCalendar::moveMonths(int months) { setDate(m_date.addMonths(months)); } // clamps the day
void MonthCalendar::moveYears(int years) { setDate(m_date.addYears(years)); }     // 29 Feb -> 28 Feb

int MonthCalendar::positionOfFirst() const
{
    const QDate first(m_date.year(), m_date.month(), 1);
    return (first.dayOfWeek() - int(m_firstDay) + 7) % 7 + 1;
}

QDate MonthCalendar::dateOfCell(int position) const
{
    const QDate first(m_date.year(), m_date.month(), 1);
    return first.addDays(position - positionOfFirst());
}

bool MonthCalendar::isInMonth(int position) const
{
    if (position < 1 || position > kRows * kColumns)
        return false;
    const QDate d = dateOfCell(position);
    return d.month() == m_date.month() && d.year() == m_date.year();
}

int MonthCalendar::dayOfCell(int position) const
{
    if (position < 1 || position > kRows * kColumns)
        return 0;
    return dateOfCell(position).day();
}

MonthCalendar::Geometry MonthCalendar::areas() const
{
    Geometry g;
    g.inner = rect().adjusted(m_bevelWidth, m_bevelWidth, -m_bevelWidth, -m_bevelWidth);
    int top = g.inner.top();
    if (m_showLabels) {
        const int h = std::max(QFontMetrics(m_monthFont).height(), QFontMetrics(m_yearFont).height()) + 2;
        g.labels = QRect(g.inner.left(), top, g.inner.width(), h);
        top += h;
    }
    if (m_showHeader) {
        const int h = QFontMetrics(m_cellFont).height() + 1;
        g.header = QRect(g.inner.left(), top, g.inner.width(), h);
        top += h;
    }
    g.cells = QRect(g.inner.left(), top, g.inner.width(), std::max(0, g.inner.bottom() + 1 - top));
    return g;
}

QRect MonthCalendar::cellRect(int position) const
{
    if (position < 1 || position > kRows * kColumns)
        return {};
    const QRect c = areas().cells;
    const int row = (position - 1) / kColumns;
    const int col = (position - 1) % kColumns;
    // Cumulative division spreads the remainder pixels over the cells.
    const int x0 = c.left() + col * c.width() / kColumns;
    const int x1 = c.left() + (col + 1) * c.width() / kColumns;
    const int y0 = c.top() + row * c.height() / kRows;
    const int y1 = c.top() + (row + 1) * c.height() / kRows;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

int MonthCalendar::cellAt(const QPoint &point) const
{
    const QRect c = areas().cells;
    if (!c.contains(point) || c.width() < kColumns || c.height() < kRows)
        return -1;
    const int col = std::min(kColumns - 1, (point.x() - c.left()) * kColumns / c.width());
    const int row = std::min(kRows - 1, (point.y() - c.top()) * kRows / c.height());
    return row * kColumns + col + 1;
}

// --- appearance -----------------------------------------------------------

void MonthCalendar::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    if (m_firstDay != day) {
        m_firstDay = day;
        update();
    }
}

void MonthCalendar::setShowWeekdayHeader(bool on) { setLook(m_showHeader, on); }
void MonthCalendar::setShowLabels(bool on) { setLook(m_showLabels, on); }
void MonthCalendar::setCellBevel(Bevel bevel) { setLook(m_cellBevel, bevel); }
void MonthCalendar::setLabelStyle(TextStyle style) { setLook(m_labelStyle, style); }
void MonthCalendar::setOuterBevel(Bevel bevel) { setLook(m_outerBevel, bevel); }
void MonthCalendar::setBevelWidth(int width) { setLook(m_bevelWidth, std::max(0, width)); }
void MonthCalendar::setSelectedBackground(const QColor &colour) { setLook(m_selectedBackground, colour); }
void MonthCalendar::setSelectedFrame(bool on) { setLook(m_selectedFrame, on); }
void MonthCalendar::setCellFont(const QFont &font) { setLook(m_cellFont, font); }
void MonthCalendar::setCellTextColor(const QColor &colour) { setLook(m_cellColor, colour); }
void MonthCalendar::setSelectedFont(const QFont &font) { setLook(m_selectedFont, font); }
void MonthCalendar::setSelectedTextColor(const QColor &colour) { setLook(m_selectedColor, colour); }
void MonthCalendar::setMonthFont(const QFont &font) { setLook(m_monthFont, font); }
void MonthCalendar::setYearFont(const QFont &font) { setLook(m_yearFont, font); }

void MonthCalendar::setAllFontSizes(int pointSize)
{
    if (pointSize <= 0)
        return;
    for (QFont *f : {&m_cellFont, &m_selectedFont, &m_monthFont, &m_yearFont})
        f->setPointSize(pointSize);
    update();
}

std::pair<QColor, QColor> MonthCalendar::selectedFrameColours() { return {Qt::black, Qt::white}; }

void MonthCalendar::setMarkToday(bool on) { setLook(m_markToday, on); }

QSize MonthCalendar::sizeHint() const { return {160, 140}; }
QSize MonthCalendar::minimumSizeHint() const { return {kColumns * 4, kRows * 4}; }

// --- painting -------------------------------------------------------------

void MonthCalendar::drawStyledText(QPainter &p, const QRect &r, int flags, const QString &text, const QColor &colour,
                                   TextStyle style)
{
    if (style == TextStyle::Raised) {
        p.setPen(palette().color(QPalette::Light));
        p.drawText(r.translated(-1, -1), flags, text);
        p.setPen(palette().color(QPalette::Dark));
        p.drawText(r.translated(1, 1), flags, text);
    }
    p.setPen(colour);
    p.drawText(r, flags, text);
}

void MonthCalendar::paintLabels(QPainter &p, const QRect &r)
{
    const QLocale locale;
    const QString monthText = locale.standaloneMonthName(m_date.month(), QLocale::LongFormat);
    const QString yearText = QString::number(m_date.year());
    const int gap = QFontMetrics(m_monthFont).horizontalAdvance(QLatin1Char(' '));
    const int wm = QFontMetrics(m_monthFont).horizontalAdvance(monthText);
    const int wy = QFontMetrics(m_yearFont).horizontalAdvance(yearText);
    const int left = r.left() + std::max(0, (r.width() - wm - gap - wy) / 2);
    const QColor colour = palette().color(QPalette::ButtonText);
    p.setFont(m_monthFont);
    drawStyledText(p, QRect(left, r.top(), wm + 2, r.height()), Qt::AlignLeft | Qt::AlignVCenter, monthText, colour,
                   m_labelStyle);
    p.setFont(m_yearFont);
    drawStyledText(p, QRect(left + wm + gap, r.top(), wy + 2, r.height()), Qt::AlignLeft | Qt::AlignVCenter, yearText,
                   colour, m_labelStyle);
}

void MonthCalendar::paintHeader(QPainter &p, const QRect &r)
{
    const QLocale locale;
    p.setFont(m_cellFont);
    const QRect c = areas().cells;
    for (int col = 0; col < kColumns; ++col) {
        const int weekday = (int(m_firstDay) - 1 + col) % 7 + 1; // Qt: 1 = Monday
        const QString letter = locale.dayName(weekday, QLocale::ShortFormat).left(1);
        const int x0 = c.left() + col * c.width() / kColumns;
        const int x1 = c.left() + (col + 1) * c.width() / kColumns;
        drawStyledText(p, QRect(x0, r.top(), x1 - x0, r.height()), Qt::AlignCenter, letter,
                       palette().color(QPalette::ButtonText), m_labelStyle);
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(r.left() + 2, r.bottom(), r.right() - 2, r.bottom());
}

void MonthCalendar::paintCell(QPainter &p, int position)
{
    CalendarCell cell;
    cell.rect = cellRect(position);
    cell.position = position;
    cell.date = dateOfCell(position);
    cell.day = cell.date.day();
    cell.inMonth = isInMonth(position);
    cell.selected = cell.inMonth && cell.date == m_date;
    cell.fill = palette().color(QPalette::Button);
    if (cell.selected) {
        cell.fill = m_selectedBackground;
        cell.text = m_selectedColor;
    } else if (cell.inMonth) {
        cell.text = m_cellColor;
    } else {
        cell.text = palette().color(QPalette::Disabled, QPalette::WindowText);
    }
    if (m_painter)
        m_painter->drawCell(*this, cell);
    if (!cell.controlDraws)
        return;

    p.fillRect(cell.rect, cell.fill);
    if (m_cellBevel == Bevel::Lowered)
        qDrawShadePanel(&p, cell.rect, palette(), true, 1);
    if (m_markToday && cell.inMonth && cell.date == Clock::today()) {
        p.setPen(QColor(128, 0, 0));
        p.drawRect(cell.rect.adjusted(0, 0, -1, -1));
    }
    if (cell.mark.isValid())
        paintCornerMark(p, cell.rect, cell.mark);
    if (cell.selected && m_selectedFrame) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(selectedFrameColours().first, 1));
        p.drawRect(cell.rect.adjusted(0, 0, -1, -1));
        p.setPen(QPen(selectedFrameColours().second, 1));
        p.drawRect(cell.rect.adjusted(1, 1, -2, -2));
    }
    p.setFont(cell.selected ? m_selectedFont : m_cellFont);
    p.setPen(cell.text);
    p.drawText(cell.rect, Qt::AlignCenter, QString::number(cell.day));
}

int cornerMarkSize(const QRect &cell) { return std::max(5, std::min(cell.width(), cell.height()) / 2); }

void paintCornerMark(QPainter &p, const QRect &cell, const QColor &colour)
{
    const int size = std::min({cornerMarkSize(cell), cell.width(), cell.height()});
    const QPoint topRight(cell.right() + 1, cell.top());
    const QPolygon corner({topRight, topRight - QPoint(size, 0), topRight + QPoint(0, size)});
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(corner);
    p.setPen(QPen(colour.darker(250), 1));
    p.drawLine(topRight - QPoint(size, 0), topRight + QPoint(0, size));
    p.restore();
}

bool MonthCalendar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int pos = cellAt(help->pos());
        const QString tip =
            pos > 0 && m_painter ? m_painter->cellToolTip(*this, dateOfCell(pos), isInMonth(pos)) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this, cellRect(pos));
        }
        return true;
    }
    return QWidget::event(event);
}

void MonthCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (m_outerBevel != Bevel::None && m_bevelWidth > 0)
        qDrawShadePanel(&p, rect(), palette(), m_outerBevel == Bevel::Lowered, m_bevelWidth);
    const Geometry g = areas();
    p.setClipRect(g.inner);
    if (m_showLabels)
        paintLabels(p, g.labels);
    if (m_showHeader)
        paintHeader(p, g.header);
    if (g.cells.width() >= kColumns && g.cells.height() >= kRows) {
        if (m_painter)
            m_painter->beginPaint(*this);
        for (int pos = 1; pos <= kRows * kColumns; ++pos)
            paintCell(p, pos);
        if (m_painter)
            m_painter->endPaint(*this);
    }
}

// --- mouse and drops ------------------------------------------------------

void MonthCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int pos = cellAt(event->position().toPoint());
        if (pos > 0 && isInMonth(pos))
            setDate(dateOfCell(pos));
        Q_EMIT clicked();
    }
    QWidget::mousePressEvent(event);
}

void MonthCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int pos = cellAt(event->position().toPoint());
        if (pos > 0)
            Q_EMIT cellDoubleClicked(dayOfCell(pos), pos, isInMonth(pos));
    }
}

void MonthCalendar::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMoved(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

bool MonthCalendar::acceptDrag(QDropEvent *event)
{
    bool accept = false;
    Q_EMIT dragOver(event->source(), event->position().toPoint(), &accept);
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
    return accept;
}

void MonthCalendar::dragEnterEvent(QDragEnterEvent *event) { acceptDrag(event); }
void MonthCalendar::dragMoveEvent(QDragMoveEvent *event) { acceptDrag(event); }

void MonthCalendar::dropEvent(QDropEvent *event)
{
    if (!acceptDrag(event))
        return;
    Q_EMIT dropped(event->source(), event->position().toPoint());
}

} // namespace dv
