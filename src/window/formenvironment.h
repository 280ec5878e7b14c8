// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Notifier;
class Questioner;
class RandomSource;
class Sound;

/// What the window takes from the machine. Every field left empty gets the program's own: real
/// tones, message boxes, the clock-seeded generator, the executable's folder, the current folder.
struct FormEnvironment
{
    Sound *sound{nullptr};
    Notifier *notifier{nullptr};
    /// Asks whether the scores are to be reset.
    Questioner *questioner{nullptr};
    RandomSource *random{nullptr};
    /// Where score.dat lives and where 100all.dat is looked for second.
    QString programDirectory;
    /// Where 100all.dat is looked for first and where the answer logs are written.
    QString workingDirectory;
    /// Whether SIGTERM, SIGINT and SIGHUP close the window as its close button does.
    bool closeOnTerminationSignals{true};
};
