// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

/// 設定 > 次の問題までの間: the pauses after a correct answer or a pass, in milliseconds.
inline constexpr std::array<int, 5> nextQuestionPauses{500, 1000, 1500, 2000, 3000};

/// The pause the drill always had.
inline constexpr int defaultNextQuestionPause = 1500;

/// The wait after an answer's tones for the pause chosen. The drill's old pause, named 1.5 s,
/// was 1 s after the tones; every choice keeps that 0.5 s for the tones, so the default keeps
/// the old timing to the millisecond, 3.0 s waits 2.5 s after them and 0.5 s not at all.
constexpr int sessionPauseMilliseconds(int chosen)
{
    constexpr int tonesAllowance = defaultNextQuestionPause - 1000;
    return chosen > tonesAllowance ? chosen - tonesAllowance : 0;
}
