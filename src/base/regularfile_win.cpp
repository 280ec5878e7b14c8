// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/regularfile.h"

#include <QDir>

#include <windows.h>

#include <algorithm>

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

// The system's own words for `error`, in the language of the user's Windows.
QString systemMessage(DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString message = length ? QString::fromWCharArray(buffer, length).trimmed()
                             : QStringLiteral("エラー %1").arg(error);
    LocalFree(buffer);
    return message;
}

FileRead systemFailure(const char *what, DWORD error)
{
    return failed(FileReadFailure::Unreadable,
                  QStringLiteral("ファイルを%1ません（%2）。")
                      .arg(QString::fromUtf8(what), systemMessage(error)));
}

bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME;
}

// Closes the handle however the read ends.
class Handle
{
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (valid())
            CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

} // namespace

FileRead readRegularFile(const QString &path, qint64 maxBytes)
{
    const QString native = QDir::toNativeSeparators(path);
    const auto *name = reinterpret_cast<const wchar_t *>(native.utf16());
    // Opening never waits here: a pipe without a free instance refuses at once. Others may go on
    // writing, renaming or replacing the file while it is open, as on the other systems, so the
    // program's own reads never make a save of the file fail. A folder opens too, to be refused.
    const Handle file(CreateFileW(name, GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (isMissing(error))
            return failed(FileReadFailure::Missing, QStringLiteral("ファイルが見つかりません。"));
        return systemFailure("開け", error);
    }
    // A pipe or a device such as NUL or CON opens like a file: what is really there is known only
    // from the open handle. Only a file on a disk is read.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return notRegular();
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.get(), &information))
        return systemFailure("読め", GetLastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return notRegular();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        return systemFailure("読め", GetLastError());
    if (size.QuadPart > maxBytes)
        return tooLarge(maxBytes);

    // One byte past the limit tells a file that grew beyond it from one that ends there.
    QByteArray bytes;
    bytes.resize(std::min<qint64>(size.QuadPart, maxBytes) + 1);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxBytes)
                return tooLarge(maxBytes);
            bytes.resize(std::min<qint64>(total * 2, maxBytes + 1));
        }
        const auto wanted = static_cast<DWORD>(std::min<qint64>(bytes.size() - total, 1 << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + total, wanted, &got, nullptr))
            return systemFailure("読め", GetLastError());
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxBytes)
        return tooLarge(maxBytes);
    bytes.truncate(total);
    return FileRead{bytes, std::nullopt, QString()};
}
