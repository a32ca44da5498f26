#include "DownloadedCodecs.hpp"

#include "Paths.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <parlovox/core.hh>

namespace DownloadedCodecs {

QString librarySuffix() {
    static const QString suffix = QStringLiteral(".%1").arg(QStringLiteral("so"));
    return suffix;
}

void update() {
    Thread::mustBeInParlovoxThread(
        QStringLiteral("[%1]: %2").arg(QLatin1String("ToolModel"), QString::fromLatin1(Q_FUNC_INFO)));
    QDirIterator entries(Paths::getCodecsDirPath());
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.suffix() != QLatin1String("in") || !entry.completeBaseName().endsWith(librarySuffix()))
            continue;
        const QString target = entry.path() + QDir::separator() + entry.completeBaseName();
        QFile::remove(target);
        QFile::rename(entry.filePath(), target);
    }
}

void loadAll() {
    Thread::mustBeInParlovoxThread(
        QStringLiteral("[%1]: %2").arg(QLatin1String("ToolModel"), QString::fromLatin1(Q_FUNC_INFO)));
    const QString folder = Paths::getCodecsDirPath();
    qInfo().noquote() << QStringLiteral("[ToolModel] Loading downloaded codecs in folder %1…").arg(folder);
    QDirIterator entries(folder);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString name = entry.fileName();
        if (!QLibrary::isLibrary(name)) {
            qInfo().noquote() << QStringLiteral("[ToolModel] Found codec file `%1` that is not a library").arg(name);
            continue;
        }
        qInfo().noquote() << QStringLiteral("Loading `%1` symbols…").arg(name);
        // Not unloaded when the object goes: the library stays in the process for the engine to find.
        QLibrary library(entry.filePath());
        if (library.load())
            qInfo().noquote() << QStringLiteral("[ToolModel] Loaded `%1` symbols…").arg(name);
        else
            qWarning().noquote() << QStringLiteral("[ToolModel] Failed to load `%1` symbols.").arg(name)
                                 << library.errorString();
    }
    if (auto core = CoreModel::getInstanceCore())
        core->reloadNfPlugins("");
    qInfo().noquote() << QStringLiteral("Finished loading downloaded codecs.");
}

} // namespace DownloadedCodecs
