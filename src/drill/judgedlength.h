// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The judged length: how many characters of an answer are compared, 3 to 14. The settings keep
/// it as the index of its entry in the list, 0 for 3.
constexpr int shortestJudgedLength = 3;
constexpr int longestJudgedLength = 14;
constexpr int judgedLengthCount = longestJudgedLength - shortestJudgedLength + 1;

constexpr bool isJudgedLength(int length)
{
    return length >= shortestJudgedLength && length <= longestJudgedLength;
}

/// The length of the list's entry `index`.
constexpr int judgedLengthAt(int index)
{
    return index + shortestJudgedLength;
}

/// The list's entry for `length`.
constexpr int judgedLengthIndex(int length)
{
    return length - shortestJudgedLength;
}
