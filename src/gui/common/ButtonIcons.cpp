#include "gui/common/ButtonIcons.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPixmap>

// The pictures are compiled into the static GUI library; register them by hand.
static void initMainWindowResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(mainwindow);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace dv::ButtonIcons {

namespace {
const QByteArray kGlyphColour = "#1f4e8c";
const QByteArray kHotColour = "#d9480f";

// Through the SVG image plugin, so the program needs no SVG library of its own.
QPixmap render(QByteArray svg, int size)
{
    QBuffer buffer(&svg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(QSize(size, size));
    return QPixmap::fromImage(reader.read());
}
} // namespace

QIcon icon(const QString &name)
{
    initMainWindowResources();
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QIcon result;
    QFile file(QStringLiteral(":/icons/main/") + name + QStringLiteral(".svg"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray svg = file.readAll();
        QByteArray hot = svg;
        hot.replace(kGlyphColour, kHotColour);
        for (int size : {16, 24, 32}) {
            result.addPixmap(render(svg, size), QIcon::Normal);
            result.addPixmap(render(hot, size), QIcon::Active);
        }
    }
    cache.insert(name, result);
    return result;
}

} // namespace dv::ButtonIcons
