// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/scorefile.h"

#include "base/asidename.h"
#include "base/failurereason.h"
#include "base/recordfile.h"
#include "base/regularfile.h"
#include "drill/notifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Writes the whole file through a file beside it, which replaces the old one only when complete.
// `replaceRefused` tells a complete new file that could not take the old one's place.
bool writeScoreFile(const QString &path, const Scores &scores, QString *reason,
                    bool *replaceRefused = nullptr)
{
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses fails at once: a buffered write that fails
    // only when commit() flushes it would still replace the old file with a short one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = explainedFileReason(file.errorString());
        return false;
    }
    RecordWriter writer(&file);
    bool written = true;
    for (int i = 0; i < poemCount && written; ++i)
        written = writer.writeRow({scores.weights.value(i, unplayedWeight)});
    const ScoreSettings &s = scores.settings;
    written = written && writer.writeRow({static_cast<int>(s.questionLength), s.judgedLengthIndex,
                                          s.logEnabled ? 1 : 0});
    written = written && writer.writeRow({0, 0, 0, 0, 0});
    if (!written) {
        // Qt says only "Unknown error" for a refused write; the system's reason is in errno.
        *reason = explainedFileReason(qt_error_string(errno));
        file.cancelWriting();
        file.commit(); // discards the new file and leaves the old one
        return false;
    }
    if (!file.commit()) {
        *reason = explainedFileReason(file.errorString());
        if (replaceRefused)
            *replaceRefused = file.error() == QFileDevice::RenameError;
        return false;
    }
    return true;
}

Scores unreadableFile(const QString &path, const QString &reason, Notifier &notifier)
{
    // Renaming needs no read access, so the old scores survive the save at close.
    const QString aside = asideName(path);
    const bool kept = QDir().rename(path, aside);
    QString message = QStringLiteral("スコアファイル「%1」を開けませんでした。\n理由：%2\n")
                          .arg(shown(path), reason);
    if (kept)
        message += QStringLiteral("元のファイルは「%1」として残しました。\n").arg(shown(aside));
    message += QStringLiteral("既定のスコアと設定で始めます。");
    notifier.notify(message);
    return Scores{};
}

void reportDamage(const QString &path, Notifier &notifier)
{
    const QString aside = asideName(path);
    QFile original(path);
    QString message = QStringLiteral("スコアファイル「%1」が壊れていたため、読めなかった項目は"
                                     "既定の値にしました。\n")
                          .arg(shown(path));
    if (original.copy(aside)) {
        message += QStringLiteral("元のファイルは「%1」に写して残しました。").arg(shown(aside));
    } else {
        message += QStringLiteral("元のファイルを「%1」に写せませんでした。\n理由：%2")
                       .arg(shown(aside), explainedFileReason(original.errorString()));
    }
    notifier.notify(message);
}

} // namespace

namespace {

// The rows of a score file as the program writes them.
constexpr qsizetype settingsRowSize = 3;
constexpr qsizetype lastRowSize = 5;

std::optional<double> numberAt(const QList<RecordItem> &row, qsizetype index)
{
    if (index >= row.size() || !row[index].isNumber())
        return std::nullopt;
    return row[index].number();
}

} // namespace

// Each item is taken from its own row, so that a row of the wrong length spoils only itself.
ParsedScores parseScores(const QByteArray &bytes)
{
    ParsedScores parsed;
    RecordReader reader = RecordReader::fromBytes(bytes);
    parsed.damaged = reader.hadUndecodableBytes();
    QList<QList<RecordItem>> rows;
    while (std::optional<QList<RecordItem>> row = reader.nextRow())
        rows.append(std::move(*row));
    if (rows.size() != poemCount + 2)
        parsed.damaged = true;

    for (int i = 0; i < poemCount; ++i) {
        const QList<RecordItem> row = rows.value(i);
        if (row.size() != 1)
            parsed.damaged = true;
        // A negative weight would break the running sums of the draw, so it counts as damage.
        const std::optional<double> weight = numberAt(row, 0);
        if (weight && *weight >= 0)
            parsed.scores.weights[i] = std::min(std::floor(*weight), maximumWeight);
        else
            parsed.damaged = true;
    }

    const QList<RecordItem> settingsRow = rows.value(poemCount);
    if (settingsRow.size() != settingsRowSize || rows.value(poemCount + 1).size() != lastRowSize)
        parsed.damaged = true;
    ScoreSettings &settings = parsed.scores.settings;
    if (const std::optional<double> length = numberAt(settingsRow, 0))
        settings.questionLength = *length > 3 || *length < 0
                                      ? QuestionLength::Full
                                      : static_cast<QuestionLength>(static_cast<int>(*length));
    else
        parsed.damaged = true;
    if (const std::optional<double> index = numberAt(settingsRow, 1))
        settings.judgedLengthIndex = *index >= 12 || *index < 0 ? 2 : static_cast<int>(*index);
    else
        parsed.damaged = true;
    if (const std::optional<double> flag = numberAt(settingsRow, 2))
        settings.logEnabled = *flag != 0;
    else
        parsed.damaged = true;
    return parsed;
}

QString scoreFilePath(const QString &programDirectory)
{
    return QDir(programDirectory).filePath(QString::fromUtf16(scoreFileName));
}

Scores loadScores(const QString &path, Notifier &notifier)
{
    // Only a file that is not there is made anew; an existing one is never overwritten here.
    if (!QFileInfo::exists(path)) {
        QString reason;
        if (!writeScoreFile(path, Scores{}, &reason)) {
            notifier.notify(QStringLiteral("スコアファイル「%1」を作れませんでした。\n理由：%2\n"
                                           "既定のスコアと設定で始めます。")
                                .arg(shown(path), reason));
            return Scores{};
        }
    }

    const FileRead read = readRegularFile(path, scoreFileMaxBytes);
    if (read.failure)
        return unreadableFile(path, read.reason, notifier);

    const ParsedScores parsed = parseScores(read.bytes);
    if (parsed.damaged)
        reportDamage(path, notifier);
    return parsed.scores;
}

bool saveScores(const QString &path, const Scores &scores, Notifier &notifier)
{
    QString reason;
    // On Windows a file that another program holds open at that moment (a virus scanner, a
    // backup, an editor reading it) cannot be replaced: the new file is written again a few
    // times, a fifth of a second in all, before the save is said to have failed. Only a refused
    // replace waits, which a POSIX rename never is; saves after answers run on the score keeper's
    // thread, and only the last one at close runs on the window's.
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        bool replaceRefused = false;
        if (writeScoreFile(path, scores, &reason, &replaceRefused))
            return true;
        if (!replaceRefused || attempt == attempts)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
    }
    notifier.notify(QStringLiteral("スコアファイル「%1」を保存できませんでした。\n理由：%2")
                        .arg(shown(path), reason));
    return false;
}
