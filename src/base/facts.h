// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few facts that every layer shares, each written once.

/// The program's title: window caption, head of the progress caption, caption of every message.
inline constexpr char16_t programTitle[] = u"ミロカサ";

/// Poems in a poem file, and so questions, answers, weights and score rows.
inline constexpr int poemCount = 100;

/// The weight of a poem that has never been played.
inline constexpr double unplayedWeight = 99999;

/// The largest weight a poem can have: 2^46. The hundred weights then add up to less than 2^53,
/// below which a double holds every whole number exactly, so the running sums of the draw stay
/// exact and a weight that keeps growing never reaches infinity.
inline constexpr double maximumWeight = 70368744177664.0;
static_assert(maximumWeight * poemCount < 9007199254740992.0);
