// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The paragraph of ヘルプ > 使い方 that explains 練習 > 決まり字変化: how the kimariji of the
/// cards left shorten as cards are read, with an example, and how the drill asks about it.
QString kimarijiChangeHelpText();
