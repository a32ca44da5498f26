#include "SafeFile.hpp"

#include "models/text/BidiControls.hpp"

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
    return QChar::category(c) == QChar::Other_Control || BidiControls::isControl(c);
}

// The wanted characters of text up to that many bytes of UTF-8, whole characters only (a surrogate pair is kept
// or cut together). Stops at the limit, so that a name as long as a hostile URL may make it costs one short pass.
QString cleanStart(QStringView text, int bytes, bool *whole = nullptr) {
    QString kept;
    if (whole)
        *whole = true;
    for (const char32_t c : text.toUcs4()) {
        if (isUnwanted(c))
            continue;
        bytes -= c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes < 0) {
            if (whole)
                *whole = false;
            break;
        }
        kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

} // namespace

QString SafeFile::sanitizeName(const QString &name) {
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QStringView last = QStringView(name).mid(slash + 1);
    bool whole = true;
    QString clean = cleanStart(last, MaxNameBytes, &whole);
    if (!whole) {
        // The extension says what opens the file: the cut takes from the end of the stem instead.
        const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
        bool shortExtension = false;
        const QString extension = dot > 0 ? cleanStart(last.mid(dot), MaxExtensionBytes, &shortExtension) : QString();
        if (shortExtension)
            clean = cleanStart(last.left(dot), MaxNameBytes - int(extension.toUtf8().size())) + extension;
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
