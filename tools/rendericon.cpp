// SPDX-License-Identifier: GPL-3.0-or-later
// Draws one of the program's pictures as a PNG of a given size: the icon for the icon theme of an
// installed copy (rendericon SVG PNG SIDE), or the title picture that the window shows at once
// (rendericon SVG FILE.argb WIDTHxHEIGHT, its bare pixels).

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SVG PNG SIDE|WIDTHxHEIGHT\n", argv[0]);
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QString png = QString::fromLocal8Bit(argv[2]);
    const QStringList sides = QString::fromLocal8Bit(argv[3]).split(u'x');
    bool ok = sides.size() <= 2;
    const int width = sides.value(0).toInt(&ok);
    bool heightOk = ok;
    const int height = sides.size() == 2 ? sides[1].toInt(&heightOk) : width;
    ok = ok && heightOk;
    if (!ok || width <= 0 || width > 4096 || height <= 0 || height > 4096) {
        std::fprintf(stderr, "%s: not a size in pixels: %s\n", argv[0], argv[3]);
        return 2;
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: cannot read the picture %s\n", argv[0], argv[1]);
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // A name ending in .argb gets the pixels themselves, premultiplied ARGB32 in the machine's
    // byte order, so that a program can show them without decoding anything.
    if (png.endsWith(QStringLiteral(".argb"))) {
        QFile raw(png);
        const auto bytes = reinterpret_cast<const char *>(image.constBits());
        if (!raw.open(QIODevice::WriteOnly) ||
            raw.write(bytes, image.sizeInBytes()) != image.sizeInBytes()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
            return 1;
        }
        return 0;
    }
    if (!image.save(png, "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
