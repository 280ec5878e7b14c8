// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileRead failed(FileReadFailure failure, const QString &reason)
{
    return FileRead{QByteArray(), failure, reason};
}

FileRead notRegular()
{
    return failed(FileReadFailure::NotRegular,
                  QStringLiteral("通常のファイルではありません（フォルダ、名前付きパイプ、"
                                 "装置などは読みません）。"));
}

FileRead tooLarge(qint64 maxBytes)
{
    return failed(
        FileReadFailure::TooLarge,
        QStringLiteral("ファイルが大きすぎます（読めるのは %1 バイトまでです）。").arg(maxBytes));
}

FileRead systemFailure(const char *what, int error)
{
    return failed(FileReadFailure::Unreadable,
                  QStringLiteral("ファイルを%1ません（%2）。")
                      .arg(QString::fromUtf8(what), qt_error_string(error)));
}

// Closes the descriptor however the read ends.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

FileRead readRegularFile(const QString &path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before
    {
    };
    if (::stat(name.constData(), &before) != 0) {
        if (errno == ENOENT)
            return failed(FileReadFailure::Missing, QStringLiteral("ファイルが見つかりません。"));
        return systemFailure("開け", errno);
    }
    // A named pipe would block the open, and a device such as /dev/zero never ends.
    if (!S_ISREG(before.st_mode))
        return notRegular();
    if (before.st_size > maxBytes)
        return tooLarge(maxBytes);

    // Without waiting, in case something else was put in the file's place since.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return systemFailure("開け", errno);
    struct stat opened
    {
    };
    if (::fstat(fd.get(), &opened) != 0)
        return systemFailure("読め", errno);
    if (!S_ISREG(opened.st_mode))
        return notRegular();

    // One byte past the limit tells a file that grew beyond it from one that ends there.
    QByteArray bytes;
    bytes.resize(std::min<qint64>(opened.st_size, maxBytes) + 1);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxBytes)
                return tooLarge(maxBytes);
            bytes.resize(std::min<qint64>(total * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + total, bytes.size() - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemFailure("読め", errno);
        if (n == 0)
            break;
        total += n;
    }
    if (total > maxBytes)
        return tooLarge(maxBytes);
    bytes.truncate(total);
    return FileRead{bytes, std::nullopt, QString()};
}
