// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/controls/artwork.h"

#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSvgRenderer>

#include <memory>

namespace {

const QString iconResource = QStringLiteral(":/mirokasa/icon.svg");
const QString titleResource = QStringLiteral(":/mirokasa/title.svg");

QPixmap render(QSvgRenderer &renderer, const QSize &size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// Draws the icon at a size only when it is first asked for: rendering every size a desktop may
// want at start-up would cost more than the rest of the window's first frame.
class IconEngine : public QIconEngine
{
public:
    IconEngine() : m_renderer(std::make_shared<QSvgRenderer>(iconResource)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const quint64 key = (quint64(size.width()) << 32) | quint32(size.height());
        auto cached = m_pixmaps.constFind(key);
        if (cached == m_pixmaps.constEnd())
            cached = m_pixmaps.insert(key, render(*m_renderer, size, 1.0));
        return *cached;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        m_renderer->render(painter, rect);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : {16, 24, 32, 48, 64, 128, 256})
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine *clone() const override { return new IconEngine(*this); }
    QString key() const override { return QStringLiteral("mirokasa"); }

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
    QHash<quint64, QPixmap> m_pixmaps;
};

} // namespace

QIcon programIcon()
{
    return QIcon(new IconEngine);
}

QPixmap titlePicture(const QSize &size, qreal devicePixelRatio)
{
    // The two usual ratios come drawn at build time as bare pixels, which cost the first frame
    // nothing to decode; the picture is shown at its own size only.
    for (const int scale : {1, 2}) {
        if (devicePixelRatio != scale || size != QSize(156, 117))
            continue;
        const QResource drawn(QStringLiteral(":/mirokasa/title@%1x.argb").arg(scale));
        const QSize pixels = size * scale;
        if (drawn.isValid() && drawn.compressionAlgorithm() == QResource::NoCompression &&
            drawn.size() == qint64(pixels.width()) * pixels.height() * 4) {
            QImage image(drawn.data(), pixels.width(), pixels.height(),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            return QPixmap::fromImage(image);
        }
    }
    QSvgRenderer renderer(titleResource);
    return render(renderer, size, devicePixelRatio);
}
