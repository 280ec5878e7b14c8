// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/artwork.h"

#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <algorithm>

#include <array>

namespace {

const QString iconResource = QStringLiteral(":/mirokasa/icon.svg");
const QString titleResource = QStringLiteral(":/mirokasa/title.svg");
const QSize titleSize(156, 117);
// The sides the icon comes drawn at from the build, the ones desktops and window lists ask for.
constexpr std::array<int, 7> drawnIconSides{16, 24, 32, 48, 64, 128, 256};

// A picture drawn at build time as bare pixels, which costs nothing to decode: a null image when
// the resource is missing or not of that size.
QImage drawnPicture(const QString &resource, const QSize &pixels)
{
    const QResource drawn(resource);
    if (!drawn.isValid() || drawn.compressionAlgorithm() != QResource::NoCompression ||
        drawn.size() != qint64(pixels.width()) * pixels.height() * 4)
        return QImage();
    return QImage(drawn.data(), pixels.width(), pixels.height(),
                  QImage::Format_ARGB32_Premultiplied);
}

// Renders the SVG at a size that was not drawn at build time. The SVG reader is Qt's image
// plugin, so Qt SVG is loaded only here, the first time such a size is wanted.
QPixmap render(const QString &resource, const QSize &size, qreal devicePixelRatio)
{
    const QSize pixels = size * devicePixelRatio;
    QImageReader reader(resource, "svg");
    reader.setScaledSize(pixels);
    QImage image = reader.read();
    if (image.isNull()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// Gives the icon at a size only when it is first asked for: the usual sides come drawn at build
// time, any other is rendered then.
class IconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const quint64 key = (quint64(size.width()) << 32) | quint32(size.height());
        auto cached = m_pixmaps.constFind(key);
        if (cached == m_pixmaps.constEnd())
            cached = m_pixmaps.insert(key, draw(size));
        return *cached;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        painter->drawPixmap(rect, drawn);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : drawnIconSides)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine *clone() const override { return new IconEngine(*this); }
    QString key() const override { return QStringLiteral("mirokasa"); }

private:
    static QPixmap draw(const QSize &size)
    {
        if (size.width() == size.height() && std::find(drawnIconSides.begin(), drawnIconSides.end(),
                                                       size.width()) != drawnIconSides.end()) {
            const QImage drawn =
                drawnPicture(QStringLiteral(":/mirokasa/icon-%1.argb").arg(size.width()), size);
            if (!drawn.isNull())
                return QPixmap::fromImage(drawn);
        }
        return render(iconResource, size, 1.0);
    }

    QHash<quint64, QPixmap> m_pixmaps;
};

} // namespace

QIcon programIcon()
{
    return QIcon(new IconEngine);
}

QPixmap titlePicture(const QSize &size, qreal devicePixelRatio)
{
    // The two usual ratios come drawn at build time; the picture is shown at its own size only.
    for (const int scale : {1, 2}) {
        if (devicePixelRatio != scale || size != titleSize)
            continue;
        QImage image =
            drawnPicture(QStringLiteral(":/mirokasa/title@%1x.argb").arg(scale), size * scale);
        if (!image.isNull()) {
            image.setDevicePixelRatio(scale);
            return QPixmap::fromImage(image);
        }
    }
    return render(titleResource, size, devicePixelRatio);
}
