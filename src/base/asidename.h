// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

/// A free name beside `path` for keeping a damaged file: "<path>.damaged-YYYYMMDD-HHMMSS", with
/// "-2", "-3", … added when a file of that name is already there.
QString asideName(const QString &path);
