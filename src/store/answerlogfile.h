#pragma once

#include "drill/answerlog.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

class Notifier;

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
    static QString fileName(int mode);

    void openLog(int mode) override;
    void writeHeader(int mode, const QString &questionLengthName) override;
    void writeAnswerRow(const RecordItem &id, const QString &question, const QString &typed,
                        const QString &expected, qint64 ticks) override;
    void writePassRow(const RecordItem &id, const QString &question, const QString &expected,
                      qint64 ticks) override;
    void closeLog() override;

private:
    QString m_directory;
    Notifier &m_notifier;
    Clock m_clock;
    std::unique_ptr<QFile> m_file;
};
