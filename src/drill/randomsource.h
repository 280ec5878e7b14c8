// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <random>

/// Uniform fractions in [0, 1) for the weighted draw.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    /// Seeds the generator from the clock.
    virtual void seedFromClock() = 0;
    /// A fraction u with 0 <= u < 1.
    virtual double fraction() = 0;
};

/// The program's generator: a 64-bit Mersenne Twister.
class ClockSeededRandom : public RandomSource
{
public:
    void seedFromClock() override;
    double fraction() override;

private:
    std::mt19937_64 m_engine{};
};
