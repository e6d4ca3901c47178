/*
 * Lets the user pick a time of day in one of three linked ways: a ruler picture with a pointer, a
 * clock dial and a time box. Each way updates the other two. Mouse presses and drags on the ruler
 * or its red line go through drawPointer, which moves the markers and then sets the box and dial
 * with the box's signals blocked. Edits in the box go through timeBoxChanged, which moves only the
 * pointer and dial. Arrow, page and Home keys are caught by the dialog's event filter before any
 * child control sees them. They all end in setTime. A one-second timer keeps the "It is" button
 * caption current.
 */
#include "gui/editing/TimePopup.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/editing/EditTexts.h"
#include "core/editing/TimeRuler.h"
#include "gui/common/HintFilter.h"
#include "gui/editing/ClockDial.h"
#include "gui/editing/RulerPictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeEdit>

namespace dv {

using namespace TimeRuler;

namespace {

constexpr int kRulerTop = 8;

QLabel *pictureLabel(QWidget *parent, const QPixmap &pm, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(pm);
    l->resize(pm.size());
    return l;
}

// "09:05a": twelve-hour clock, a or p.
QString rulerLabelText(const QTime &t)
{
    // Hours 0 and 12 both show as 12, so 00:07 reads "12:07a" and 13:05 reads "01:05p".
    int h12 = t.hour() % 12;
    if (h12 == 0)
        h12 = 12;
    return QStringLiteral("%1:%2%3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QLatin1Char('a') : QLatin1Char('p'));
}

} // namespace

TimePopup::TimePopup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTimePopup"));
    HelpWindow::installHelpKey(this, QStringLiteral("Date_Time_and_Duration_Pickers"));
    setWindowTitle(QStringLiteral("Time Entry"));
    setFixedSize(512, 133);

    m_ruler = pictureLabel(this, RulerPictures::ruler(), "Image1");
    m_ruler->move(kRulerLeft, kRulerTop);
    m_ruler->setToolTip(QStringLiteral("Click to select time"));
    m_ruler->setCursor(Qt::PointingHandCursor);

    m_top = pictureLabel(this, RulerPictures::topMarker(), "imTop");
    m_bottom = pictureLabel(this, RulerPictures::bottomMarker(), "imBot");
    // The pointer's vertical line is a 1-pixel-wide label filled red through its palette's window
    // colour.
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("imLine"));
    m_line->resize(1, 32);
    m_line->setAutoFillBackground(true);
    QPalette linePalette = m_line->palette();
    linePalette.setColor(QPalette::Window, Qt::red);
    m_line->setPalette(linePalette);
    m_line->setCursor(Qt::PointingHandCursor);

    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName(QStringLiteral("pnlTime"));
    m_timeLabel->resize(50, 17);
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setFrameShape(QFrame::Box);
    m_timeLabel->setAutoFillBackground(true);
    // The floating time label stays hidden except while the mouse button is held on the ruler.
    m_timeLabel->hide();

    const int bottomRow = kRulerTop + kRulerHeight + 6;
    auto *night = pictureLabel(this, RulerPictures::moon(18), "imNight");
    auto *day = pictureLabel(this, RulerPictures::sun(18), "imDay");

    m_clock = new ClockDial(this);
    m_clock->setObjectName(QStringLiteral("Clock1"));
    m_clock->setGeometry(8, bottomRow, 70, 70);
    night->move(86, bottomRow + 8);
    day->move(86, bottomRow + 40);

    m_timeEdit = new QTimeEdit(this);
    m_timeEdit->setObjectName(QStringLiteral("dtTime"));
    m_timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    m_timeEdit->setGeometry(114, bottomRow + 20, 80, 26);

    m_now = new QPushButton(this);
    m_now->setObjectName(QStringLiteral("sbNow"));
    m_now->setToolTip(QStringLiteral("Current time - click to set clock to current time"));
    m_now->setGeometry(204, bottomRow + 20, 120, 26);
    // With auto-default off, Enter does not go to this button and still triggers OK, the default
    // button.
    m_now->setAutoDefault(false);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    ok->setGeometry(340, bottomRow + 20, 78, 26);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setAutoDefault(false);
    cancel->setGeometry(426, bottomRow + 20, 78, 26);

    connect(ok, &QPushButton::clicked, this, &TimePopup::accept);
    connect(cancel, &QPushButton::clicked, this, &TimePopup::reject);
    connect(m_now, &QPushButton::clicked, this, [this] {
        // Seconds are dropped, and the box's timeChanged signal then moves the pointer and the
        // clock.
        m_timeEdit->setTime(QTime(Clock::now().time().hour(), Clock::now().time().minute()));
        refreshNowCaption();
    });
    connect(m_timeEdit, &QTimeEdit::timeChanged, this, &TimePopup::timeBoxChanged);
    // The caption is refreshed every second, so it follows the minute change within a second.
    m_secondTimer.setInterval(1000);
    connect(&m_secondTimer, &QTimer::timeout, this, &TimePopup::refreshNowCaption);
    m_secondTimer.start();

    m_ruler->installEventFilter(this);
    m_line->installEventFilter(this);
    // The dialog sees the keys first, whichever control has the focus.
    const auto children = findChildren<QWidget *>();
    // Only the children that exist at this point get the filter.
    for (QWidget *w : children)
        w->installEventFilter(this);
    installEventFilter(this);
    HintFilter::install(this);
    refreshNowCaption();
}

void TimePopup::setTime(const QTime &time)
{
    // Seconds are cut off, and an invalid time becomes midnight.
    const QTime t = time.isValid() ? QTime(time.hour(), time.minute()) : QTime(0, 0);
    m_timeEdit->setTime(t);
    // QTimeEdit emits timeChanged only when the value differs, so the pointer and clock are
    // redrawn directly here.
    timeBoxChanged(t); // also when the box held this time already
}

QTime TimePopup::time() const { return m_timeEdit->time(); }

void TimePopup::drawPointer(int x, bool setTime)
{
    // A position outside the ruler changes nothing, not even m_lastX.
    if (!pointerFits(x))
        return;
    m_lastX = x;
    m_top->move(x + 3, kRulerTop);
    m_bottom->move(x + 3, kRulerTop + kRulerHeight - kMarkerHeight);
    m_line->move(m_top->x() + 5, kRulerTop + kMarkerHeight - 1);
    // The time label is centred under the line: a 50-pixel label starts 25 pixels left of it.
    m_timeLabel->move(m_line->x() - m_timeLabel->width() / 2, m_line->y() + m_line->height());
    // Raising keeps the markers above the ruler picture, which was created first.
    m_top->raise();
    m_bottom->raise();
    m_line->raise();
    m_timeLabel->raise();
    if (!setTime)
        return;
    // The blocker also stops timeBoxChanged from running drawPointer again from inside itself.
    const QTime t = xToTime(x).toTime();
    {
        // The pointer stays where the mouse put it, not at the snapped time.
        const QSignalBlocker block(m_timeEdit);
        m_timeEdit->setTime(t);
    }
    m_clock->setTime(t);
    m_timeLabel->setText(rulerLabelText(t));
    QPalette pal = m_timeLabel->palette();
    // Hours before 7 or from 19 on are cyan, the others yellow: 06:55 and 19:00 are cyan, 18:55 is
    // yellow.
    pal.setColor(QPalette::Window, (t.hour() < 7 || t.hour() >= 19) ? QColor(Qt::cyan) : QColor(Qt::yellow));
    m_timeLabel->setPalette(pal);
}

void TimePopup::accept()
{
    // accepted() reports this flag once the dialog has closed.
    m_accepted = true;
    QDialog::accept();
}

void TimePopup::reject()
{
    m_accepted = false;
    QDialog::reject();
}

void TimePopup::showEvent(QShowEvent *event)
{
    // Drag state and the label are reset in case the dialog last closed during a drag.
    m_ruler->resize(kRulerWidth, kRulerHeight);
    m_dragging = false;
    m_timeLabel->hide();
    // Without setTime, showing the dialog moves the pointer but leaves the time as it was set.
    drawPointer(timeToX(time()), false);
    refreshNowCaption();
    m_clock->setTime(time());
    QDialog::showEvent(event); // The keyboard goes to the picker as it opens, also where the desktop
    // does not give new windows the focus.
    activateWindow();
}

void TimePopup::refreshNowCaption()
{
    m_now->setText(QStringLiteral("It is ") + EditTexts::timeText(Clock::now().time()));
}

void TimePopup::timeBoxChanged(const QTime &t)
{
    drawPointer(timeToX(t), false);
    m_clock->setTime(t);
}

bool TimePopup::handleKey(int key)
{
    // Any other key returns false, so it reaches the focused control as usual.
    QTime next;
    switch (key) {
    case Qt::Key_Up:
        next = stepTime(time(), TimeKey::Up);
        break;
    case Qt::Key_Down:
        next = stepTime(time(), TimeKey::Down);
        break;
    case Qt::Key_PageUp:
        next = stepTime(time(), TimeKey::PageUp);
        break;
    case Qt::Key_PageDown:
        next = stepTime(time(), TimeKey::PageDown);
        break;
    case Qt::Key_Home: {
        const QTime now = Clock::now().time();
        next = QTime(now.hour(), now.minute());
        break;
    }
    default:
        return false;
    }
    // Going through setTime cuts off seconds and redraws the pointer and clock even if the time
    // did not change.
    setTime(next);
    return true;
}

bool TimePopup::handleRulerMouse(QEvent *event, const QPoint &rulerPos)
{
    switch (event->type()) {
    // Every mouse event on the ruler or line is consumed, so neither widget handles them itself.
    case QEvent::MouseButtonPress:
        m_dragging = true;
        m_timeLabel->show();
        drawPointer(rulerPos.x(), true);
        return true;
    case QEvent::MouseMove:
        if (m_dragging)
            drawPointer(rulerPos.x(), true);
        return true;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        m_timeLabel->hide();
        return true;
    // The press before a double-click has already set the time, so OK takes the clicked time.
    case QEvent::MouseButtonDblClick:
        accept();
        return true;
    default:
        return false;
    }
}

bool TimePopup::eventFilter(QObject *watched, QEvent *event)
{
    // A key press on the dialog or any widget inside it counts, so Up in the time box steps here
    // instead of in the box's own section.
    if (event->type() == QEvent::KeyPress && (watched == this || isAncestorOf(qobject_cast<QWidget *>(watched)))) {
        if (handleKey(static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    if (watched == m_ruler || watched == m_line) {
        if (auto *me = dynamic_cast<QMouseEvent *>(event)) {
            // Positions are mapped into dialog coordinates and then made relative to the ruler's
            // origin, so a click on the line and one on the ruler under it give the same x.
            const QPoint pos = static_cast<QWidget *>(watched)->mapTo(this, me->position().toPoint()) - m_ruler->pos();
            return handleRulerMouse(event, pos);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dv
