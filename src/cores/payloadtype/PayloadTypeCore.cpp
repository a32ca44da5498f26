#include "PayloadTypeCore.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "models/payloadtype/PayloadTypeModel.hpp"

#include <QJSEngine>

QSharedPointer<PayloadTypeCore> PayloadTypeCore::create(Family family,
                                                        const std::shared_ptr<parlovox::PayloadType> &payloadType) {
    QSharedPointer<PayloadTypeCore> core(new PayloadTypeCore(family, payloadType), &QObject::deleteLater);
    core->setSelf(core);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

PayloadTypeCore::PayloadTypeCore(Family family, const std::shared_ptr<parlovox::PayloadType> &payloadType)
    : QObject(nullptr) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    mModel = std::shared_ptr<PayloadTypeModel>(new PayloadTypeModel(payloadType),
                                               [](PayloadTypeModel *model) { model->deleteLater(); });
    mFamily = family;
    mEnabled = mModel->getEnabled();
    mClockRate = mModel->getClockRate();
    mMimeType = mModel->getMimeType();
    mRecvFmtp = mModel->getRecvFmtp();
    mEncoderDescription = mModel->getEncoderDescription();
}

PayloadTypeCore::PayloadTypeCore() : QObject(nullptr) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

PayloadTypeCore::~PayloadTypeCore() {
    Thread::mustBeInMainThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    mModelConnection.reset();
    mModel.reset();
}

void PayloadTypeCore::setSelf(const QSharedPointer<PayloadTypeCore> &me) {
    mModelConnection = SafeConnection<PayloadTypeCore, PayloadTypeModel>::create(me, mModel);
    // The edit stays in the core: only save() reaches the engine.
    mModelConnection->makeConnectToModel(&PayloadTypeCore::setEnabled, [this](bool enabled) {
        if (enabled != mEnabled) {
            mIsChanged = true;
            emit changed();
        }
        mEnabled = enabled;
    });
    // What the engine applied is what the switch shows, also over an edit made after the save.
    mModelConnection->forwardToCore(&PayloadTypeModel::enabledChanged, [this](bool enabled) {
        if (enabled == mEnabled)
            return;
        mEnabled = enabled;
        emit enabledChanged();
    });
}

void PayloadTypeCore::save() {
    if (!mIsChanged || !mModelConnection)
        return;
    // An edited codec is written again by every save, with the switch as it is when the work runs: the engine then
    // holds what the row shows even if something else changed the codec since. The connection keeps the core alive
    // until then.
    mModelConnection->invokeToModel([this]() { mModel->setEnabled(mEnabled.load()); });
}

void PayloadTypeCore::setClockRate(int clockRate) {
    if (mClockRate == clockRate)
        return;
    mClockRate = clockRate;
    emit clockRateChanged();
}

void PayloadTypeCore::setRecvFmtp(const QString &recvFmtp) {
    if (mRecvFmtp == recvFmtp)
        return;
    mRecvFmtp = recvFmtp;
    emit recvFmtpChanged();
}

void PayloadTypeCore::setMimeType(const QString &mimeType) {
    if (mMimeType == mimeType)
        return;
    mMimeType = mimeType;
    emit mimeTypeChanged();
}

void PayloadTypeCore::setEncoderDescription(const QString &encoderDescription) {
    if (mEncoderDescription == encoderDescription)
        return;
    mEncoderDescription = encoderDescription;
    emit encoderDescriptionChanged();
}
