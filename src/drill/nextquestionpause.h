// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

/// 設定 > 次の問題までの間: the pauses after a correct answer or a pass, in milliseconds.
inline constexpr std::array<int, 5> nextQuestionPauses{500, 1000, 1500, 2000, 3000};

/// The pause the drill always had.
inline constexpr int defaultNextQuestionPause = 1500;
