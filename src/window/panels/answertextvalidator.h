// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>

/// `text` without its control characters (C0, DEL and C1): a line break or a tab in an answer is
/// never meant, and the log must not carry one.
QString withoutControls(QStringView text);

/// Keeps the answer box's text free of control characters, with half-width spaces for full-width
/// ones and in NFC, however it came in (keys, input method, paste, drop), so that か followed by a
/// combining voiced mark is judged as が.
/// It never refuses a text.
class AnswerTextValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    /// Drops the control characters from `input`, makes U+3000 a space, puts it in NFC, and moves
    /// `pos` along with the text before it. Always Acceptable.
    State validate(QString &input, int &pos) const override;
};
