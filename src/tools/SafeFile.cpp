#include "SafeFile.hpp"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Controls, and the marks that reorder what follows them ("invoice\u202Egpj.exe" shows as "invoiceexe.jpg").
bool isUnwanted(char32_t c) {
    return QChar::category(c) == QChar::Other_Control || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString SafeFile::sanitizeName(const QString &name) {
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString clean;
    int bytes = 0;
    // Whole characters only: a surrogate pair is kept or cut together.
    for (const uint code : name.mid(slash + 1).toUcs4()) {
        const char32_t c = code;
        if (isUnwanted(c))
            continue;
        const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + size > MaxNameBytes)
            break;
        bytes += size;
        clean += QString::fromUcs4(&c, 1);
    }
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        return QStringLiteral("file");
    return clean;
}

bool SafeFile::isDirectlyIn(const QString &path, const QString &folder) {
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !parent.isEmpty() && parent == QFileInfo(folder).canonicalFilePath();
}

bool SafeFile::createExclusive(const QString &path, QFile &file, QString *errorText) {
    const auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat created {};
    const bool known = ::fstat(fd, &created) == 0;
    ::close(fd);
    // Opened again by name so that the QFile keeps it; it must still be the very file made above.
    file.setFileName(path);
    if (!known || !file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    struct stat opened {};
    if (::fstat(file.handle(), &opened) != 0 || opened.st_dev != created.st_dev || opened.st_ino != created.st_ino) {
        file.close();
        return fail(QStringLiteral("replaced while being opened"));
    }
    return true;
}
