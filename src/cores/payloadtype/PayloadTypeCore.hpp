#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

class PayloadTypeModel;

namespace parlovox {
class PayloadType;
} // namespace parlovox

// One codec as the settings show it. A switch edited here stays here until save() applies it in the engine.
class PayloadTypeCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(PayloadTypeCore)
    Q_PROPERTY(PayloadTypeCore::Family family MEMBER mFamily CONSTANT FINAL)
    Q_PROPERTY(int clockRate READ getClockRate WRITE setClockRate NOTIFY clockRateChanged FINAL)
    Q_PROPERTY(QString recvFmtp READ getRecvFmtp WRITE setRecvFmtp NOTIFY recvFmtpChanged FINAL)
    Q_PROPERTY(bool enabled READ getEnabled WRITE setEnabled NOTIFY enabledChanged FINAL)
    Q_PROPERTY(QString mimeType READ getMimeType WRITE setMimeType NOTIFY mimeTypeChanged FINAL)
    Q_PROPERTY(QString encoderDescription READ getEncoderDescription WRITE setEncoderDescription NOTIFY
                   encoderDescriptionChanged FINAL)

public:
    enum Family { Audio = 0, Video = 1, Text = 2 };
    Q_ENUM(Family)

    // In the SDK thread; the core comes back living in the GUI thread.
    static QSharedPointer<PayloadTypeCore> create(Family family,
                                                  const std::shared_ptr<parlovox::PayloadType> &payloadType);

    PayloadTypeCore(Family family, const std::shared_ptr<parlovox::PayloadType> &payloadType);
    PayloadTypeCore();
    ~PayloadTypeCore() override;

    void setSelf(const QSharedPointer<PayloadTypeCore> &me);
    Q_INVOKABLE void save();

    Family getFamily() const { return mFamily; }
    QString getMimeType() const { return mMimeType; }
    bool getDownloadable() const { return mDownloadable; }
    int getClockRate() const { return mClockRate; }
    void setClockRate(int clockRate);
    QString getRecvFmtp() const { return mRecvFmtp; }
    void setRecvFmtp(const QString &recvFmtp);
    bool getEnabled() const { return mEnabled; }
    QString getEncoderDescription() const { return mEncoderDescription; }
    void setMimeType(const QString &mimeType);
    void setEncoderDescription(const QString &encoderDescription);

signals:
    void clockRateChanged();
    void recvFmtpChanged();
    void changed();
    void setEnabled(bool data);
    void enabledChanged();
    void mimeTypeChanged();
    void encoderDescriptionChanged();

protected:
    int mClockRate = 0;
    QString mRecvFmtp;
    Family mFamily = Audio;
    bool mDownloadable = false;
    bool mIsChanged = false;
    // Written in the GUI thread, read by the save work in the SDK thread.
    std::atomic<bool> mEnabled{false};
    QString mMimeType;
    QString mEncoderDescription;

private:
    std::shared_ptr<PayloadTypeModel> mModel;
    QSharedPointer<SafeConnection<PayloadTypeCore, PayloadTypeModel>> mModelConnection;
};
