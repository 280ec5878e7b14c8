// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

class Notifier;

/// Replacements after which Chikan stops and says so: only a replacement whose result contains
/// its own pattern comes near it.
inline constexpr int chikanLimit = 1000;

/// The message Chikan shows when it stops at its limit.
inline constexpr char16_t chikanLimitMessage[] = u"エラー！：過剰な置換が行われました";

/// `Txt` with every occurrence of `Mae` replaced by `Ato`, the search starting over from the
/// beginning after each replacement, so an occurrence that a replacement forms is replaced too.
/// After the 1001st replacement it shows `chikanLimitMessage` through `notifier` and returns the
/// text as it then stands. `Mae` must not be empty.
QString Chikan(const QString &Txt, const QString &Mae, const QString &Ato,
               Notifier *notifier = nullptr);

/// One replacement of `kanashori`: every `mae` becomes `ato`.
struct KanaRule
{
    const char16_t *mae;
    const char16_t *ato;
};

/// The seventeen replacements of `kanashori`, in the order they run.
const std::array<KanaRule, 17> &kanashoriRules();

/// The normalized form of `Txt`: classical kana usage mapped onto modern readings and half-width
/// spaces removed, by a fixed ordered list of seventeen replacements (`kanashoriRules`).
QString kanashori(const QString &Txt, Notifier *notifier = nullptr);
