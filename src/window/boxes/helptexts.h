// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

/// The short guide of ヘルプ > 使い方: the drill, its two modes, the settings, and where the
/// scores and logs of this copy live (`programDirectory`, `workingDirectory`, as the user writes
/// paths).
QString usageGuide(const QString &programDirectory, const QString &workingDirectory);

/// ヘルプ > ミロカサについて: the program, its version, its licence and the Qt it runs on.
QString aboutText();
