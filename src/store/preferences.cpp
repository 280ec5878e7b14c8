// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

// What the program writes is a few hundred bytes; a file far larger is not its own, and reading
// it would slow every start (48 MB take half a second).
constexpr qint64 preferencesMaxBytes = qint64(256) * 1024;

// QSettings opens the file as it is: a named pipe would hold the start in open() for good.
bool isRegularOrMissing(const QFileInfo &file)
{
    return file.isFile() || (!file.exists() && !file.isSymLink());
}

bool readBool(const QSettings &settings, const QString &key, bool fallback)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return fallback;
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return fallback;
}

int readInt(const QSettings &settings, const QString &key, int fallback, int low, int high)
{
    bool ok = false;
    const int value = settings.value(key).toString().trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

// A value that must be one of `choices`.
template <std::size_t n>
int readChoice(const QSettings &settings, const QString &key, int fallback,
               const std::array<int, n> &choices)
{
    bool ok = false;
    const int value = settings.value(key).toString().trimmed().toInt(&ok);
    return ok && std::find(choices.begin(), choices.end(), value) != choices.end() ? value
                                                                                   : fallback;
}

} // namespace

QString preferencesFilePath(const QString &programDirectory)
{
    return QDir(programDirectory).filePath(QString::fromUtf16(preferencesFileName));
}

Preferences loadPreferences(const QString &path)
{
    const Preferences defaults;
    Preferences p;
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > preferencesMaxBytes)
        return p;
    QSettings settings(path, QSettings::IniFormat);
    // A damaged file reads as what Qt could make of it; every value is checked on its own.
    p.romajiInput = readBool(settings, QStringLiteral("input/romaji"), defaults.romajiInput);
    const QVariant sets = settings.value(QStringLiteral("drill/set"));
    if (sets.isValid())
        p.drillSet = sets.toStringList();
    p.weakCardCount =
        readInt(settings, QStringLiteral("drill/weakCardCount"), defaults.weakCardCount, 1, 100);
    p.tomofudaJudging =
        readBool(settings, QStringLiteral("judging/tomofuda"), defaults.tomofudaJudging);
    p.readingPace = readBool(settings, QStringLiteral("reading/enabled"), defaults.readingPace);
    p.readingPaceIndex =
        readInt(settings, QStringLiteral("reading/pace"), defaults.readingPaceIndex, 0, 9);
    p.matchOrderReading =
        readBool(settings, QStringLiteral("reading/matchOrder"), defaults.matchOrderReading);
    p.readAloud = readBool(settings, QStringLiteral("reading/aloud"), defaults.readAloud);
    p.hideText = readBool(settings, QStringLiteral("reading/hideText"), defaults.hideText);
    p.nextQuestionPause = readChoice(settings, QStringLiteral("drill/nextQuestionPause"),
                                     defaults.nextQuestionPause, nextQuestionPauses);
    p.enterForNext =
        readBool(settings, QStringLiteral("drill/enterForNext"), defaults.enterForNext);
    p.passCount =
        readChoice(settings, QStringLiteral("pass/count"), defaults.passCount, passCountChoices);
    p.passRepeatMistakes =
        readBool(settings, QStringLiteral("pass/repeatMistakes"), defaults.passRepeatMistakes);
    return p;
}

bool savePreferences(const QString &path, const Preferences &p)
{
    if (!isRegularOrMissing(QFileInfo(path)))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("input/romaji"), p.romajiInput);
    settings.setValue(QStringLiteral("drill/set"), p.drillSet);
    settings.setValue(QStringLiteral("drill/weakCardCount"), p.weakCardCount);
    settings.setValue(QStringLiteral("judging/tomofuda"), p.tomofudaJudging);
    settings.setValue(QStringLiteral("reading/enabled"), p.readingPace);
    settings.setValue(QStringLiteral("reading/pace"), p.readingPaceIndex);
    settings.setValue(QStringLiteral("reading/matchOrder"), p.matchOrderReading);
    settings.setValue(QStringLiteral("reading/aloud"), p.readAloud);
    settings.setValue(QStringLiteral("reading/hideText"), p.hideText);
    settings.setValue(QStringLiteral("drill/nextQuestionPause"), p.nextQuestionPause);
    settings.setValue(QStringLiteral("drill/enterForNext"), p.enterForNext);
    settings.setValue(QStringLiteral("pass/count"), p.passCount);
    settings.setValue(QStringLiteral("pass/repeatMistakes"), p.passRepeatMistakes);
    settings.sync();
    // The status also tells of the read before the write: a damaged file stays a FormatError
    // after it has been replaced whole. So the save is judged by what the file holds now.
    if (settings.status() == QSettings::NoError)
        return true;
    return loadPreferences(path) == p;
}
