#include "Autostart.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {
constexpr auto FileName = "quilbex7.desktop";
constexpr auto AutostartKey = "X-GNOME-Autostart-enabled";

bool isSameFile(const QString &a, const QString &b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// The installed entry with the autostart key. Its Exec line names the program by its bare name: kept when that
// name finds executable, else replaced by the executable's path so log-in starts this very program.
QString entryFromInstalled(const QByteArray &installed, const QString &executable) {
    const bool foundByName = isSameFile(QStandardPaths::findExecutable(QStringLiteral("quilbex7")), executable);
    QStringList lines;
    bool inMainGroup = false;
    for (const QString &line : QString::fromUtf8(installed).split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            if (inMainGroup)
                lines << QStringLiteral("%1=true").arg(QLatin1String(AutostartKey));
            inMainGroup = trimmed == QLatin1String("[Desktop Entry]");
        } else if (inMainGroup && trimmed.startsWith(QLatin1String(AutostartKey))) {
            continue;
        } else if (inMainGroup && !foundByName && trimmed.startsWith(QLatin1String("Exec="))) {
            lines << QStringLiteral("Exec=") + Autostart::execValue(executable);
            continue;
        }
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (inMainGroup)
        lines << QStringLiteral("%1=true").arg(QLatin1String(AutostartKey));
    return lines.join('\n') + '\n';
}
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

QString Autostart::installedEntryPath(const QString &executable) {
    const QFileInfo program(executable);
    if (!program.isFile())
        return {};
    const QString entry =
        QDir::cleanPath(program.absolutePath() + QStringLiteral("/" QUILBEX7_DATADIR_FROM_BINDIR "/applications/") +
                        QString::fromLatin1(FileName));
    return QFileInfo(entry).isFile() ? entry : QString();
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
    QString entry = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=Quilbex7\n"
                                   "Exec=%1\n"
                                   "X-GNOME-Autostart-enabled=true\n")
                        .arg(execValue(executable));
    if (const QString installedPath = installedEntryPath(executable); !installedPath.isEmpty()) {
        QFile installed(installedPath);
        if (installed.open(QIODevice::ReadOnly))
            entry = entryFromInstalled(installed.readAll(), executable);
    }
    file.write(entry.toUtf8());
    return file.commit();
}
