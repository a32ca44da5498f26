/*
 * Loads one codec library by path and reports the result through the loaded signal. The file
 * passes two checks, its name and then its recorded digest, before it is loaded; the engine is
 * then told to scan its plugins again so that it sees the new codec.
 */
#include "DownloadablePayloadTypeModel.hpp"

#include "DownloadedCodecs.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QDebug>
#include <QLibrary>

#include <parlovox/core.hh>

DownloadablePayloadTypeModel::DownloadablePayloadTypeModel(QObject *parent) : QObject(parent) {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
}

DownloadablePayloadTypeModel::~DownloadablePayloadTypeModel() {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
}

void DownloadablePayloadTypeModel::loadLibrary(const QString &filePath) {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    qInfo().noquote() << log().arg(QStringLiteral("Loading library:")) << filePath;
    bool success = false;
    // Looks at the file name alone, so it costs nothing and comes before the digest, which has to
    // read the file. Both come before load(), because loading already runs the library's own
    // start-up code.
    if (!QLibrary::isLibrary(filePath)) {
        qWarning().noquote() << log().arg(QStringLiteral("Failed loading library (not a library file):")) << filePath;
    } else if (!DownloadedCodecs::isIntact(filePath)) {
        qWarning().noquote() << log().arg(QStringLiteral("Failed loading library (not the file that was installed):"))
                             << filePath;
    } else {
        // Never unloaded: the engine keeps using what the library registered.
        QLibrary library(filePath);
        if (library.load()) {
            qInfo().noquote() << log().arg(QStringLiteral("Successfully loaded library:")) << filePath;
            if (auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr)
                core->reloadNfPlugins("");
            // Success means that the library is in the process. It is set even when there is no
            // core to reload the plugins.
            success = true;
        } else {
            qWarning().noquote() << log().arg(QStringLiteral("Failed loading library:")) << filePath
                                 << " error:" << library.errorString();
        }
    }
    // Sent once on each path, failures included, so a caller waiting for the answer gets one.
    emit loaded(success);
    qInfo().noquote() << log().arg(QStringLiteral("Finished Loading library:")) << filePath;
}
