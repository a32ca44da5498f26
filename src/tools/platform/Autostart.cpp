#include "Autostart.hpp"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
constexpr auto FileName = "quilbex7.desktop";
} // namespace

QString Autostart::filePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/") + QString::fromLatin1(FileName));
}

bool Autostart::isEnabled() {
    return QFile::exists(filePath());
}

// Readers undo the string escapes of the file first and the quoting of the argument after, so the quoting is
// applied first here.
QString Autostart::execValue(const QString &executable) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : executable) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    quoted.replace('%', QStringLiteral("%%"));
    quoted.replace('\\', QStringLiteral("\\\\"));
    quoted.replace('\n', QStringLiteral("\\n"));
    quoted.replace('\t', QStringLiteral("\\t"));
    quoted.replace('\r', QStringLiteral("\\r"));
    return quoted;
}

bool Autostart::setEnabled(bool enabled, const QString &executable) {
    const QString path = filePath();
    if (!enabled)
        return !QFile::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Quilbex7\n"
                                         "Exec=%1\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(execValue(executable));
    file.write(entry.toUtf8());
    return file.commit();
}
