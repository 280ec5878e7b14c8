// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few facts that every layer shares, each written once.

/// The program's title: window caption, head of the progress caption, caption of every message.
inline constexpr char16_t programTitle[] = u"ミロカサ";

/// Poems in a poem file, and so questions, answers, weights and score rows.
inline constexpr int poemCount = 100;

/// The weight of a poem that has never been played.
inline constexpr double unplayedWeight = 99999;
