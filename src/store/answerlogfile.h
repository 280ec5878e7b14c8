// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/answerlog.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Notifier;
class QLocale;
class QTime;

/// The answer log as files: log_KA.csv in upper-phrase mode, log_SI.csv in lower-phrase mode,
/// in `directory`. Each row reaches the disk as it is written. When the log cannot be opened or
/// written, `notifier` says so once and the drill goes on without it.
class AnswerLogFile : public AnswerLog
{
public:
    using Clock = std::function<QDateTime()>;

    explicit AnswerLogFile(QString directory, Notifier &notifier,
                           Clock clock = &QDateTime::currentDateTime);
    ~AnswerLogFile() override;

    /// The log file's name for `mode`.
    static QString fileName(Mode mode);

    /// `time` as `locale` writes a time of day with seconds: its long time format without the
    /// time zone.
    static QString timeOfDay(const QTime &time, const QLocale &locale);

    void openLog(Mode mode) override;
    void writeHeader(Mode mode, const QString &questionLengthName) override;
    void writeAnswerRow(const RecordItem &id, const QString &question, const QString &typed,
                        const QString &expected, qint64 ticks) override;
    void writePassRow(const RecordItem &id, const QString &question, const QString &expected,
                      qint64 ticks) override;
    void closeLog() override;

private:
    /// Writes one row and pushes it to the file; on failure says so once and stops logging.
    void writeRow(const QList<RecordItem> &items);
    /// Says that the log file cannot be used, and why.
    void report(const QString &what, const QString &reason);

    QString m_directory;
    Notifier &m_notifier;
    Clock m_clock;
    QString m_path;
    std::unique_ptr<QFile> m_file;
};
