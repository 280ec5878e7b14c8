// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// The poem's written form parted into its upper phrase (the first three of its five parts) and
/// its lower phrase (the last two); a text that is not in five parts is all upper phrase.
QStringList writtenPhrases(const QString &uta);
