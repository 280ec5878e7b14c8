// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/results/sessionresults.h"

#include <QList>
#include <QString>
#include <QStringList>

struct KimarijiRunResults;
struct PoemRecord;

/// A titled list of lines on the results screen, e.g. the five slowest cards.
struct ResultsSection
{
    QString caption;
    QStringList lines;

    bool operator==(const ResultsSection &) const = default;
};

/// What the results screen shows: a heading, one label per figure, titled lists, and the cards
/// that went wrong, each shown as the card. 間違えた札だけ can be pressed only when
/// `mistakesToDrill`.
struct ResultsContent
{
    QString heading;
    QStringList figures;
    QList<ResultsSection> sections;
    QString cardsCaption;
    QList<MissedCardText> cards;
    bool mistakesToDrill{false};
};

/// The results of a 札流し or a drill: its figures, the five slowest and every card that went
/// wrong; 間違えた札だけ when a card went wrong.
ResultsContent sessionResultsContent(const SessionResultTexts &texts);

/// The results of a run of 決まり字変化: reads, changes caught, missed and mistaken, the time and
/// the seed that replays the match, and each missed change and mistaken answer on a line.
ResultsContent kimarijiResultsContent(const KimarijiRunResults &results,
                                      const QList<PoemRecord> &poems);
