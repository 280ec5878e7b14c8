// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// The two drills; the values are the numbers the files and the mode buttons' index use.
enum class Mode
{
    UpperPhrase = 0, ///< shows the upper phrase, asks for the lower ("上の句モード")
    LowerPhrase = 1, ///< shows the lower phrase as a card, asks for the upper ("下の句モード")
};

/// How much of the upper phrase a question shows; the values are the stored setting's numbers.
enum class QuestionLength
{
    Full = 0,            ///< "フル"
    FiveCharacters = 1,  ///< "５文字"
    KimarijiPlusOne = 2, ///< "決まり字＋１"
    Kimariji = 3,        ///< "決まり字"
};

inline constexpr int questionLengthCount = 4;

/// The question-length settings' names, in the order of their stored numbers.
QStringList questionLengthNames();

/// The name of one question-length setting.
QString questionLengthName(QuestionLength length);
