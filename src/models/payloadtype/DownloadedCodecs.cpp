/*
 * Keeps the downloaded codec libraries on disk and loads them into the process. trust writes a
 * library's SHA-256 beside it, and isIntact compares the file with that record before loadAll
 * accepts it. update moves pending ".in" downloads, with their records, over the libraries they
 * replace; it has to run before loadAll for the new files to be the ones loaded.
 */
#include "DownloadedCodecs.hpp"

#include "Files.hpp"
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

namespace {
// "/codecs/libfoo.so" gives "/codecs/.libfoo.so.sha256". trust, isIntact and update all depend on
// this one rule to find the same record.
QString digestPath(const QString &libraryPath) {
    const QFileInfo library(libraryPath);
    return library.path() + QStringLiteral("/.") + library.fileName() + QStringLiteral(".sha256");
}
} // namespace

bool trust(const QString &libraryPath) {
    const QString digest = Files::checksum(libraryPath);
    QFile record(digestPath(libraryPath));
    // The empty digest is tested first: opening for writing truncates the record, so a library
    // that cannot be read leaves an earlier record as it was.
    if (digest.isEmpty() || !record.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = digest.toLatin1();
    // A partial write counts as a failure.
    return record.write(text) == text.size();
}

bool isIntact(const QString &libraryPath) {
    QFile record(digestPath(libraryPath));
    if (!record.open(QIODevice::ReadOnly))
        return false;
    const QString expected = QString::fromLatin1(record.readAll());
    // An empty record must be refused explicitly. Files::checksum can return an empty text, as
    // trust expects, and two empty texts would compare equal.
    return !expected.isEmpty() && Files::checksum(libraryPath) == expected;
}

void update() {
    Thread::mustBeInParlovoxThread(
        QStringLiteral("[%1]: %2").arg(QLatin1String("ToolModel"), QString::fromLatin1(Q_FUNC_INFO)));
    QDirIterator entries(Paths::getCodecsDirPath());
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        // For "libfoo.so.in" the suffix is "in" and the complete base name "libfoo.so", which ends
        // with ".so" and becomes the target name. "notes.in" is skipped.
        if (entry.suffix() != QLatin1String("in") || !entry.completeBaseName().endsWith(librarySuffix()))
            continue;
        const QString target = entry.path() + QDir::separator() + entry.completeBaseName();
        // QFile::rename does not overwrite an existing file, so the old library has to go first.
        // The same holds for its record below.
        QFile::remove(target);
        QFile::rename(entry.filePath(), target);
        // The update's digest goes with it; without one the new library stays unloaded.
        QFile::remove(digestPath(target));
        // Moves ".libfoo.so.in.sha256" to ".libfoo.so.sha256". The record holds the digest alone,
        // not the name, so it stays valid after the move.
        QFile::rename(digestPath(entry.filePath()), digestPath(target));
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
        // Judged by name only: a download still pending as "libfoo.so.in" is passed over here.
        if (!QLibrary::isLibrary(name)) {
            qInfo().noquote() << QStringLiteral("[ToolModel] Found codec file `%1` that is not a library").arg(name);
            continue;
        }
        // Has to precede load(), which runs code from the file. A refused library does not stop
        // the others from loading.
        if (!isIntact(entry.filePath())) {
            qWarning().noquote() << QStringLiteral(
                                        "[ToolModel] Refusing codec `%1`: it is not the library that was installed.")
                                        .arg(name);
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
    // One scan after the loop covers all the libraries loaded above.
    if (auto core = CoreModel::getInstanceCore())
        core->reloadNfPlugins("");
    qInfo().noquote() << QStringLiteral("Finished loading downloaded codecs.");
}

} // namespace DownloadedCodecs
