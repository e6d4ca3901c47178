/*
 * Builds the top toolbar from the kButtons table, in table order: each named row becomes a
 * CaptionButton and each empty row becomes a sunken groove. Each button keeps its caption in a
 * "label" property. setSmallButtons uses it to move the caption between the button's text and its
 * tooltip, and setFilterState changes it in either size. Buttons are found again by object name
 * through button(), and bind ties one to a QAction's trigger and enabled state. The window later
 * switches button size and the filter and mail pictures through the setters.
 */
#include "gui/mainwindow/MainToolbar.h"

#include "gui/common/ButtonIcons.h"

#include <QAction>
#include <QFrame>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace dv {

namespace {
// A large toolbar button: glyph above the caption. Draws its caption whole
// (the style would elide "Broadcast" in the 55-pixel button).
class CaptionButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Only the caption-under-glyph style is drawn by hand; icon-only (small) buttons keep the
    // style's own painting.
    void paintEvent(QPaintEvent *event) override
    {
        if (toolButtonStyle() != Qt::ToolButtonTextUnderIcon) {
            QToolButton::paintEvent(event);
            return;
        }
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // A checked button (the filter while one is on) stays pressed in.
        if (isEnabled() && (opt.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On))) {
            QStyleOption frame;
            frame.initFrom(this);
            // AutoRaise gives the panel a tool-button look. A checked button also gets Sunken, so
            // it is drawn pressed even when the mouse is elsewhere.
            frame.state = opt.state | QStyle::State_AutoRaise;
            if (opt.state & QStyle::State_On)
                frame.state |= QStyle::State_Sunken;
            p.drawPrimitive(QStyle::PE_PanelButtonTool, frame);
        }
        const int textHeight = fontMetrics().height();
        // The glyph is greyed on a disabled button, brighter (Active mode) while the mouse is over
        // an enabled one, and normal otherwise.
        const QIcon::Mode mode = !isEnabled()                            ? QIcon::Disabled
                                 : (opt.state & QStyle::State_MouseOver) ? QIcon::Active
                                                                         : QIcon::Normal;
        const QPixmap glyph = icon().pixmap(iconSize(), devicePixelRatio(), mode);
        // The glyph is centred in the band between two pixels below the top edge and three pixels
        // above the caption line.
        const QRect glyphArea(0, 2, width(), height() - textHeight - 3);
        const QSize glyphSize = glyph.deviceIndependentSize().toSize();
        p.drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, glyphSize, glyphArea), glyph);
        const QString caption = text();
        // A caption wider than the button is written a little smaller.
        QFont captionFont = font();
        // Each step takes half a point off, for at most six steps, so a caption ends at most three
        // points smaller even if it still does not fit. The size is read through QFontInfo because
        // the toolbar font is set in pixels, and QFont then reports no point size.
        for (int step = 0; step < 6 && QFontMetrics(captionFont).horizontalAdvance(caption) > width() - 2; ++step)
            captionFont.setPointSizeF(QFontInfo(captionFont).pointSizeF() - 0.5);
        p.setFont(captionFont);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // The caption line is one font height tall and sits one pixel above the bottom edge.
        p.drawText(QRect(0, height() - textHeight - 1, width(), textHeight), Qt::AlignCenter, caption);
    }
};

// A row whose name is null stands for a groove between two groups of buttons.
struct ButtonSpec {
    const char *name, *label, *icon, *hint;
};
// The labels are the captions of the large buttons (and the hints of the
// small ones); the hints those of the commands.
const ButtonSpec kButtons[] = {
    {"tbToday", "Today", "today", "Ctrl-Home - go to today's date"},
    {"tbSearch", "Search", "search", "Ctrl+Alt+S - Search for string with daily events"},
    {"tbFilter", "Filter", "filteroff", "Ctrl+F - Filter tasks and to-do's"},
    {"tbBrowse", "Browse", "browse", "Browse daily tasks"},
    {nullptr, nullptr, nullptr, nullptr},
    {"tbWeb", "HTML", "web", "Send calendar to a web page"},
    {"tbBroadcast", "Broadcast", "broadcast", "Broadcast messages to other users on-line"},
    {"tbMail", "Mail", "mailempty", "Send or check Dayvault Pro mail"},
    {nullptr, nullptr, nullptr, nullptr},
    {"tbOpts", "Options", "options", "Ctrl+O - Set options"},
    {"tbHoliday", "Holiday", "holiday", "Holidays and vacations"},
    {nullptr, nullptr, nullptr, nullptr},
    {"tbHelp", "Help", "help", "On-line Help"},
    {nullptr, nullptr, nullptr, nullptr},
    {"tbExit", "Exit", "exit", "Exit the program"},
};
} // namespace

MainToolbar::MainToolbar(QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("RzToolbar1"));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setContentsMargins(0, 0, 0, 0);
    // Eleven 55-pixel buttons and their grooves fit the window's default width.
    setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; }"));
    QFont f = font();
    // Captions are 11 pixels high whatever the system font is; CaptionButton shrinks them only
    // when they are too wide.
    f.setPixelSize(11);
    setFont(f);
    // The table's order is the order on screen, grooves included.
    for (const ButtonSpec &b : kButtons) {
        if (!b.name)
            addSpacer();
        else
            addButton(QLatin1String(b.name), QLatin1String(b.label), QLatin1String(b.icon), QLatin1String(b.hint));
    }
}

QToolButton *MainToolbar::addButton(const QString &name, const QString &label, const QString &icon, const QString &hint)
{
    // The caption goes into the "label" property as well as the text, because small buttons clear
    // their text and need it back later.
    auto *b = new CaptionButton(this);
    b->setObjectName(name);
    b->setProperty("label", label);
    b->setText(label);
    b->setToolTip(hint);
    b->setIcon(ButtonIcons::icon(icon));
    b->setAutoRaise(true);
    // Clicking a button leaves keyboard focus on the control that had it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addWidget(b);
    return b;
}

void MainToolbar::addSpacer()
{
    auto *groove = new QFrame(this);
    groove->setFrameShape(QFrame::VLine);
    groove->setFrameShadow(QFrame::Sunken);
    groove->setFixedWidth(4);
    addWidget(groove);
}

QToolButton *MainToolbar::button(const QString &name) const { return findChild<QToolButton *>(name); }

void MainToolbar::bind(const QString &buttonName, QAction *action)
{
    // A missing button or a null action leaves the button unbound.
    QToolButton *b = button(buttonName);
    if (!b || !action)
        return;
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    // The button takes the action's state now and then follows each later change through
    // enabledChanged.
    b->setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, b, &QToolButton::setEnabled);
}

void MainToolbar::setSmallButtons(bool small)
{
    m_small = small;
    // Rows without a name are grooves, which keep their 4-pixel width in both sizes.
    for (const ButtonSpec &spec : kButtons) {
        if (!spec.name)
            continue;
        QToolButton *b = button(QLatin1String(spec.name));
        const QString label = b->property("label").toString();
        // Small buttons are 25 by 25 with an 18-pixel glyph and the caption as hint. Large ones
        // are 55 by 40 with a 20-pixel glyph and the caption underneath. The bar's height follows
        // below: 28 or 41 pixels.
        if (small) {
            b->setText(QString());
            b->setToolTip(label);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setIconSize(QSize(18, 18));
            b->setFixedSize(25, 25);
        } else {
            b->setText(label);
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setIconSize(QSize(20, 20));
            b->setFixedSize(55, 40);
        }
    }
    setFixedHeight(small ? 28 : 41);
}

void MainToolbar::setFilterState(bool active)
{
    QToolButton *b = button(QStringLiteral("tbFilter"));
    b->setIcon(ButtonIcons::icon(active ? QStringLiteral("filteron") : QStringLiteral("filteroff")));
    const QString label = active ? QStringLiteral("Filter On") : QStringLiteral("Filter");
    // The property changes too, so a later switch between sizes shows "Filter On" while the filter
    // is active.
    b->setProperty("label", label);
    // Small buttons show the label as their hint. Large ones show it as text and keep the
    // command's own hint.
    if (m_small) {
        b->setToolTip(label);
    } else {
        b->setText(label);
        b->setToolTip(QStringLiteral("Ctrl+F - Filter tasks and to-do's"));
    }
}

void MainToolbar::setMailState(bool full)
{
    button(QStringLiteral("tbMail"))
        ->setIcon(ButtonIcons::icon(full ? QStringLiteral("mailfull") : QStringLiteral("mailempty")));
}

} // namespace dv
