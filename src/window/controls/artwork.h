// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QIcon;
class QPixmap;
class QSize;

/// The program's icon, drawn from its picture at the sizes a desktop asks for.
QIcon programIcon();

/// The title picture at `size` logical pixels, sharp on a screen of `devicePixelRatio`.
QPixmap titlePicture(const QSize &size, qreal devicePixelRatio);
