// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

/// The median of `values`: the middle one, or the mean of the two middle ones for an even count;
/// none for no values. Linear on average, so that a history of many answers costs no sort.
std::optional<double> median(QList<qint64> values);
