// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/answerlogfile.h"

#include "base/failurereason.h"
#include "base/recordfile.h"
#include "drill/notifier.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

namespace {

// A time format with its time-zone fields ("t" outside quotes) and the blanks beside them removed.
QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            out += c;
            continue;
        }
        while (i + 1 < format.size() && format[i + 1] == u't')
            ++i;
        if (out.endsWith(u' ')) {
            while (out.endsWith(u' '))
                out.chop(1);
        } else {
            while (i + 1 < format.size() && format[i + 1] == u' ')
                ++i;
        }
    }
    return out.trimmed();
}

} // namespace

AnswerLogFile::AnswerLogFile(QString directory, Notifier &notifier, Clock clock)
    : m_directory(std::move(directory)), m_notifier(notifier), m_clock(std::move(clock))
{
}

AnswerLogFile::~AnswerLogFile()
{
    closeLog();
}

QString AnswerLogFile::fileName(Mode mode)
{
    return mode == Mode::LowerPhrase ? QStringLiteral("log_SI.csv") : QStringLiteral("log_KA.csv");
}

QString AnswerLogFile::timeOfDay(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

void AnswerLogFile::openLog(Mode mode)
{
    closeLog();
    m_path = QDir(m_directory).filePath(fileName(mode));
    // Unbuffered: each row goes to the file in the write that makes it, so a kill loses none.
    constexpr QIODevice::OpenMode append =
        QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    // A named pipe would hold the window in open() for good, and a device is no log: anything
    // there that is not a regular file is a log that cannot be opened, as a folder is.
    const QFileInfo info(m_path);
    if ((info.exists() || info.isSymLink()) && !info.isFile()) {
        report(
            QStringLiteral("を開けませんでした"),
            QStringLiteral("通常のファイルではありません（フォルダ、名前付きパイプ、装置など）"));
        return;
    }
    auto file = std::make_unique<QFile>(m_path);
    if (!file->open(append)) {
        // The one retry may create a missing log, but never empties one that is there.
        if (!QFileInfo::exists(m_path)) {
            QFile created(m_path);
            if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                created.close();
        }
        if (!file->open(append)) {
            report(QStringLiteral("を開けませんでした"), explainedFileReason(file->errorString()));
            return;
        }
    }
    m_file = std::move(file);
}

void AnswerLogFile::writeHeader(Mode mode, const QString &questionLengthName)
{
    const QDateTime now = m_clock();
    const QLocale locale = QLocale::system();
    const QString stamp =
        QStringLiteral("---- %1 %2 ---- [MODE : %3/%4]")
            .arg(locale.toString(now.date(), QLocale::ShortFormat), timeOfDay(now.time(), locale),
                 mode == Mode::LowerPhrase ? QStringLiteral("下の句") : QStringLiteral("上の句"),
                 questionLengthName);
    writeRow({QStringLiteral("**"), stamp});
    writeRow({QStringLiteral("歌番号"), QStringLiteral("出題"), QStringLiteral("あなたの解答"),
              QStringLiteral("正解"), QStringLiteral("時間")});
}

void AnswerLogFile::writeAnswerRow(const RecordItem &id, const QString &question,
                                   const QString &typed, const QString &expected, qint64 ticks)
{
    writeRow({id, question, typed, expected, static_cast<double>(ticks)});
}

void AnswerLogFile::writePassRow(const RecordItem &id, const QString &question,
                                 const QString &expected, qint64 ticks)
{
    writeRow(
        {id, question, expected, QStringLiteral("*** pass !! ***"), static_cast<double>(ticks)});
}

void AnswerLogFile::closeLog()
{
    m_file.reset();
}

void AnswerLogFile::writeRow(const QList<RecordItem> &items)
{
    if (!m_file)
        return;
    const qint64 before = m_file->size();
    RecordWriter writer(m_file.get());
    if (writer.writeRow(items) && m_file->flush())
        return;
    QString reason = explainedFileReason(m_file->errorString());
    // A row cut short would spoil the block it belongs to; the file keeps whole rows only.
    if (!m_file->resize(before)) {
        reason += QStringLiteral("\n書きかけの行を消せなかったので、ファイルの最後の行は途中で"
                                 "切れています（%1）")
                      .arg(explainedFileReason(m_file->errorString()));
    }
    m_file.reset();
    report(QStringLiteral("に書き込めませんでした"), reason);
}

void AnswerLogFile::report(const QString &what, const QString &reason)
{
    m_notifier.notify(
        QStringLiteral("解答記録ファイル「%1」%2。\n理由：%3\nこの後は記録を取らずに続けます。")
            .arg(QDir::toNativeSeparators(m_path), what, reason));
}
