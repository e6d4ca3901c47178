#include "gui/mainwindow/CalendarColourKey.h"

#include "core/options/Options.h"
#include "gui/common/HelpWindow.h"
#include "gui/common/MonthCalendar.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace {
const QString kOff = QStringLiteral(" (not shown: turned off in the options)");

// A sample day cell drawn as the calendars draw theirs.
QPixmap sampleDay(const CalendarColourKey::Entry &e, const QFont &font)
{
    const QSize size(34, 24);
    QPixmap pixmap(size);
    pixmap.fill(e.fill);
    QPainter p(&pixmap);
    const QRect cell(QPoint(0, 0), size);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    if (e.frame.isValid()) {
        p.setPen(e.frame);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    if (e.mark.isValid())
        paintCornerMark(p, cell, e.mark);
    if (e.selected) {
        const auto [outside, inside] = MonthCalendar::selectedFrameColours();
        p.setPen(outside);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(inside);
        p.drawRect(cell.adjusted(1, 1, -2, -2));
    }
    p.setFont(font);
    p.setPen(e.text);
    p.drawText(cell, Qt::AlignCenter, QStringLiteral("12"));
    return pixmap;
}
} // namespace

QList<CalendarColourKey::Entry> CalendarColourKey::entries(const Options &o, const QColor &selectedFill,
                                                           const QColor &buttonFace, const QColor &windowText)
{
    QList<Entry> list;
    list.append({o.notDoneBack,
                 o.notDoneText,
                 {},
                 {},
                 false,
                 QStringLiteral("Tasks not yet done") + (o.colorNotDone ? QString() : kOff)});
    list.append(
        {o.doneBack, o.doneText, {}, {}, false, QStringLiteral("All tasks done") + (o.colorDone ? QString() : kOff)});
    list.append({o.holidayBack,
                 o.holidayText,
                 {},
                 {},
                 false,
                 QStringLiteral("A holiday") + (o.colorHolidays ? QString() : kOff)});
    list.append({o.notDoneBack,
                 o.notDoneText,
                 o.holidayBack,
                 {},
                 false,
                 QStringLiteral("A holiday with tasks: the task colours, the holiday's colour in the corner") +
                     (o.colorHolidays ? QString() : kOff)});
    list.append({buttonFace, windowText, {}, QColor(128, 0, 0), false, QStringLiteral("Today (framed)")});
    list.append({selectedFill, windowText, {}, {}, true, QStringLiteral("The selected day")});
    return list;
}

CalendarColourKey::CalendarColourKey(const Options &options, const QColor &selectedFill, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CalendarColourKey"));
    HelpWindow::installHelpKey(this, QStringLiteral("Calendars"));
    setWindowTitle(QStringLiteral("Calendar Colours"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    const QList<Entry> list =
        entries(options, selectedFill, palette().color(QPalette::Button), palette().color(QPalette::WindowText));
    QFont dayFont = options.calendarFont;
    dayFont.setPointSize(std::clamp(dayFont.pointSize(), 7, 10));
    for (int i = 0; i < list.size(); ++i) {
        auto *sample = new QLabel(this);
        sample->setPixmap(sampleDay(list[i], dayFont));
        auto *meaning = new QLabel(list[i].meaning, this);
        meaning->setTextFormat(Qt::PlainText);
        meaning->setObjectName(QStringLiteral("lblKey%1").arg(i + 1));
        grid->addWidget(sample, i, 0);
        grid->addWidget(meaning, i, 1);
    }
    auto *note = new QLabel(QStringLiteral("Rest the mouse on a day to see the names of its holidays. "
                                           "The colours are set in Options."),
                            this);
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btClose"));
    close->setText(QStringLiteral("&Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
}

} // namespace dv
