#pragma once

#include "PayloadTypeCore.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class DownloadablePayloadTypeModel;

// A codec library not installed with the program: downloaded on demand into the codecs folder, accepted only with
// its expected SHA-256 digest, decompressed, then loaded so that the engine offers its codec.
class DownloadablePayloadTypeCore : public PayloadTypeCore {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(DownloadablePayloadTypeCore)

public:
    // In the SDK thread; the core comes back living in the GUI thread.
    static QSharedPointer<DownloadablePayloadTypeCore> create(Family family, const QString &mimeType,
                                                              const QString &encoderDescription,
                                                              const QString &downloadUrl, const QString &installName,
                                                              const QString &checksum);

    DownloadablePayloadTypeCore(Family family, const QString &mimeType, const QString &encoderDescription,
                                const QString &downloadUrl, const QString &installName, const QString &checksum);
    ~DownloadablePayloadTypeCore() override;

    void setSelf(const QSharedPointer<DownloadablePayloadTypeCore> &me);

    // One attempt: download, check the digest, decompress (as the pending update "<install name>.in" when isUpdate),
    // write the version file. Ends with extractSuccess then loaded, or downloadError, or extractError.
    Q_INVOKABLE void downloadAndExtract(bool isUpdate = false);
    // An installed copy whose version file is unreadable or names another release.
    bool shouldDownloadUpdate();

signals:
    void extractSuccess(const QString &filePath);
    void downloadError();
    void extractError();
    void loaded(bool success);

private:
    QString versionFilePath() const;

    QString mDownloadUrl;
    QString mInstallName;
    QString mChecksum;
    // How long a download may go without data, from the configuration ("app", "codec_download_stall_timeout", ms);
    // 0: the downloader's own period.
    int mStallTimeoutMs = 0;
    std::shared_ptr<DownloadablePayloadTypeModel> mDownloadableModel;
    QSharedPointer<SafeConnection<DownloadablePayloadTypeCore, DownloadablePayloadTypeModel>> mDownloadableConnection;
};
