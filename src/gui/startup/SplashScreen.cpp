/*
 * Builds the splash window: a picture painted in code, with a bold version line under it, stacked
 * vertically and centred on the primary screen's available area. picture() is static and paints
 * into a fresh pixmap on each call, so it needs no window instance.
 */
#include "gui/startup/SplashScreen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace dv {

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Dayvault Professional"));
    auto *image = new QLabel(this);
    image->setPixmap(picture());
    // QStringLiteral only accepts a string literal, so DV_VERSION_TEXT must expand to one.
    auto *version = new QLabel(QStringLiteral("Version ") + QStringLiteral(DV_VERSION_TEXT), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);
    QFont f = version->font();
    f.setPointSize(16);
    f.setBold(true);
    version->setFont(f);
    auto *layout = new QVBoxLayout(this);
    // Only the bottom margin is non-zero, so the picture touches the window's top and sides.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(image);
    layout->addWidget(version);
    // The size is settled before centring, so rect() below is the final size rather than the
    // default one.
    adjustSize();
    // Without a primary screen the window stays at its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QPixmap SplashScreen::picture()
{
    // The pixmap starts uninitialised; the gradient fill below covers its whole rect, so none of
    // those pixels show.
    QPixmap pm(600, 400);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor(20, 40, 110));
    sky.setColorAt(1, QColor(70, 130, 200));
    p.fillRect(pm.rect(), sky);
    // A calendar leaf.
    const QRect leaf(60, 90, 170, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The translucent shadow is drawn first, 6 px down and right, and the white leaf is painted
    // over it.
    p.drawRoundedRect(leaf.translated(6, 6), 10, 10);
    p.setBrush(Qt::white);
    p.drawRoundedRect(leaf, 10, 10);
    p.setBrush(QColor(200, 30, 30));
    // A rounded rect rounds all four corners of the 50 px red header.
    p.drawRoundedRect(QRect(leaf.left(), leaf.top(), leaf.width(), 50), 10, 10);
    // This square 20 px strip, from top + 30 to top + 50, covers the header's lower rounded
    // corners, so only its top corners stay round.
    p.drawRect(QRect(leaf.left(), leaf.top() + 30, leaf.width(), 20));
    p.setPen(QColor(40, 40, 40));
    QFont day(QStringLiteral("DejaVu Sans"), 64, QFont::Bold);
    p.setFont(day);
    // The day box starts under the header at top + 50 and is 150 tall, ending at 290, the leaf's
    // bottom edge (90 + 200).
    p.drawText(QRect(leaf.left(), leaf.top() + 50, leaf.width(), 150), Qt::AlignCenter, QStringLiteral("31"));
    p.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"), 34, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(260, 120, 330, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Dayvault"));
    p.drawText(QRect(260, 175, 330, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Professional"));
    // The tagline wraps within the picture rather than running off its edge.
    QFont tag(QStringLiteral("DejaVu Sans"), 13);
    p.setFont(tag);
    p.drawText(QRect(262, 245, 320, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Tasks, to-dos and holidays for the whole office"));
    return pm;
}

} // namespace dv
