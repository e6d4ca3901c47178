/*
 * Shows the lines that SystemInfo::lines makes from the facts as selectable plain-text labels in a
 * fixed-size dialog with a single Close button. Each time the dialog is shown, showEvent centres
 * it on its screen. readScreen is a separate static step that fills the screen facts, and it must
 * run before construction because the labels are made only in the constructor.
 */
#include "gui/planning/SystemInfoDialog.h"
#include "gui/common/HelpWindow.h"

#include "gui/common/DialogButton.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dv {

namespace {

// The lines' control names, in reading order.
const char *const kLineNames[] = {"lblProgram", "lblData", "lblNetDir", "lblPrivate",
                                  "lblSize",    "lblFree", "lblTotal",  "lblMonitor"};

} // namespace

SystemInfoDialog::SystemInfoDialog(const SystemInfo::Facts &facts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TfrmSysInfo"));
    HelpWindow::installHelpKey(this, QStringLiteral("Planning_and_Overview"));
    setWindowTitle(QStringLiteral("System Information"));

    auto *layout = new QVBoxLayout(this);
    // SetFixedSize makes the dialog take the size of its labels, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QStringList texts = SystemInfo::lines(facts);
    for (int i = 0; i < texts.size(); ++i) {
        auto *line = new QLabel(texts.at(i), this);
        // The first eight lines take their names from kLineNames in order, and any further line is
        // named lblLine.
        line->setObjectName(QLatin1String(i < int(std::size(kLineNames)) ? kLineNames[i] : "lblLine"));
        // Plain text keeps a path or name that contains markup characters exactly as written.
        line->setTextFormat(Qt::PlainText);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_lines << line;
        layout->addWidget(line);
        // A little room between the groups: places, sizes, drive, screen.
        if (i == 3 || i == 4 || i == 6)
            layout->addSpacing(8);
    }
    auto *close = dialogButton(this, "btClose", QStringLiteral("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void SystemInfoDialog::readScreen(SystemInfo::Facts &facts, const QWidget *widget)
{
    // The widget's screen is used when it has one, otherwise the primary screen. With no screen at
    // all, the facts are left unchanged.
    QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The resolution in the screen's own pixels.
    facts.devicePixelRatio = screen->devicePixelRatio();
    // The logical size is scaled by the device pixel ratio. For example, 1280×720 at a ratio of
    // 1.5 gives 1920×1080.
    facts.screen = (QSizeF(screen->size()) * facts.devicePixelRatio).toSize();
}

QStringList SystemInfoDialog::lines() const
{
    QStringList l;
    for (const QLabel *line : m_lines)
        l << line->text();
    return l;
}

void SystemInfoDialog::showEvent(QShowEvent *event)
{
    // The base class handles the show first. The dialog is then moved so that its centre lies on
    // the centre of the screen's available area, which excludes taskbars.
    QDialog::showEvent(event);
    // Centred on the screen, not on the window that opened it.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

} // namespace dv
