#include "DownloadablePayloadTypeCore.hpp"

#include "App.hpp"
#include "Paths.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/payloadtype/DownloadablePayloadTypeModel.hpp"
#include "models/payloadtype/DownloadedCodecs.hpp"
#include "tools/FileDownloader.hpp"
#include "tools/FileExtractor.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QFile>
#include <QJSEngine>
#include <QUrl>

#include <parlovox/config.hh>
#include <parlovox/core.hh>

QSharedPointer<DownloadablePayloadTypeCore>
DownloadablePayloadTypeCore::create(Family family, const QString &mimeType, const QString &encoderDescription,
                                    const QString &downloadUrl, const QString &installName, const QString &checksum) {
    QSharedPointer<DownloadablePayloadTypeCore> core(
        new DownloadablePayloadTypeCore(family, mimeType, encoderDescription, downloadUrl, installName, checksum),
        &QObject::deleteLater);
    if (auto engine = CoreModel::getInstanceCore())
        core->mStallTimeoutMs = engine->getConfig()->getInt("app", "codec_download_stall_timeout", 0);
    core->setSelf(core);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

DownloadablePayloadTypeCore::DownloadablePayloadTypeCore(Family family, const QString &mimeType,
                                                         const QString &encoderDescription, const QString &downloadUrl,
                                                         const QString &installName, const QString &checksum)
    : PayloadTypeCore(), mDownloadUrl(downloadUrl), mInstallName(installName), mChecksum(checksum) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    mFamily = family;
    mMimeType = mimeType;
    mEncoderDescription = encoderDescription;
    mEnabled = false;
    mDownloadable = true;
    mDownloadableModel = std::shared_ptr<DownloadablePayloadTypeModel>(
        new DownloadablePayloadTypeModel(nullptr), [](DownloadablePayloadTypeModel *model) { model->deleteLater(); });
}

DownloadablePayloadTypeCore::~DownloadablePayloadTypeCore() {
    Thread::mustBeInMainThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    mDownloadableConnection.reset();
    mDownloadableModel.reset();
}

void DownloadablePayloadTypeCore::setSelf(const QSharedPointer<DownloadablePayloadTypeCore> &me) {
    mDownloadableConnection =
        SafeConnection<DownloadablePayloadTypeCore, DownloadablePayloadTypeModel>::create(me, mDownloadableModel);
    mDownloadableConnection->forwardToModel(
        &DownloadablePayloadTypeCore::extractSuccess,
        [this](const QString &filePath) { mDownloadableModel->loadLibrary(filePath); });
    mDownloadableConnection->forwardToCore(&DownloadablePayloadTypeModel::loaded,
                                           [this](bool success) { emit loaded(success); });
}

QString DownloadablePayloadTypeCore::versionFilePath() const {
    return Paths::getCodecsDirPath() + mMimeType + QStringLiteral(".txt");
}

void DownloadablePayloadTypeCore::downloadAndExtract(bool isUpdate) {
    Thread::mustBeInMainThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    qInfo().noquote() << log().arg(QStringLiteral("Downloading `%1` codec…").arg(mMimeType));
    const QString codecsFolder = Paths::getCodecsDirPath();
    const QString versionFile = versionFilePath();

    auto *downloader = new FileDownloader(this);
    if (mStallTimeoutMs > 0)
        downloader->setStallTimeout(mStallTimeoutMs);
    downloader->setUrl(QUrl(mDownloadUrl, QUrl::TolerantMode));
    downloader->setDownloadFolder(codecsFolder);
    auto *extractor = new FileExtractor(downloader);
    extractor->setExtractFolder(codecsFolder);
    extractor->setExtractName(mInstallName + (isUpdate ? QStringLiteral(".in") : QString()));

    connect(
        downloader, &FileDownloader::downloadFinished, downloader,
        [this, downloader, extractor](const QString &filePath) {
            extractor->setFile(filePath);
            const QString digest = Utils::getFileChecksum(filePath);
            // No digest, no installation: an entry without one never matches.
            if (!mChecksum.isEmpty() && digest == mChecksum) {
                extractor->extract();
                return;
            }
            qWarning().noquote() << log().arg(QStringLiteral("File cannot be downloaded : Bad checksum : ")) << digest;
            downloader->remove();
            downloader->deleteLater();
            emit downloadError();
        },
        Qt::DirectConnection);
    connect(
        downloader, &FileDownloader::downloadFailed, downloader,
        [this, downloader]() {
            downloader->deleteLater();
            emit downloadError();
        },
        Qt::DirectConnection);
    connect(
        extractor, &FileExtractor::extractFinished, extractor,
        [this, downloader, extractor, versionFile]() {
            QFile version(versionFile);
            if (!version.open(QIODevice::WriteOnly)) {
                qWarning().noquote() << log().arg(
                    QStringLiteral("Unable to write codec version in: `%1`.").arg(versionFile));
                emit extractError();
            } else if (version.write(mDownloadUrl.toUtf8()) == -1 ||
                       !DownloadedCodecs::trust(extractor->getExtractFolder() + QStringLiteral("/") +
                                                extractor->getExtractName())) {
                extractor->remove();
                version.close();
                version.remove();
                emit extractError();
            } else {
                version.close();
                emit extractSuccess(extractor->getExtractFolder() + QStringLiteral("/") + extractor->getExtractName());
            }
            downloader->remove();
            downloader->deleteLater();
        },
        Qt::DirectConnection);
    connect(
        extractor, &FileExtractor::extractFailed, extractor,
        [this, downloader]() {
            downloader->remove();
            downloader->deleteLater();
            emit extractError();
        },
        Qt::DirectConnection);
    downloader->download();
}

bool DownloadablePayloadTypeCore::shouldDownloadUpdate() {
    const QString versionFile = versionFilePath();
    if (!QFile::exists(versionFile) && !QFile::exists(Paths::getCodecsDirPath() + mInstallName)) {
        qInfo().noquote() << log().arg(QStringLiteral("Codec `%1` is not installed.").arg(versionFile));
        return false;
    }
    QFile version(versionFile);
    if (!version.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << log().arg(
            QStringLiteral("Codec `%1` : unable to read codec version, attempting download.").arg(versionFile));
        return true;
    }
    if (QString::fromUtf8(version.readAll()).compare(mDownloadUrl, Qt::CaseInsensitive) == 0) {
        qInfo().noquote() << log().arg(QStringLiteral("Codec `%1` is installed and up to date.").arg(versionFile));
        return false;
    }
    return true;
}
