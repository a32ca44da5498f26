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
    mModelConnection->forwardToCore(&PayloadTypeModel::enabledChanged, [this](bool enabled) {
        // The engine's report of an earlier commit must not undo an edit made since, which the next save commits.
        if (enabled == mEnabled || mIsChanged)
            return;
        mEnabled = enabled;
        emit enabledChanged();
    });
}

void PayloadTypeCore::save() {
    if (!mIsChanged || !mModelConnection)
        return;
    // Committed once: a later save without a new edit writes nothing. The work holds what it writes, so a core let
    // go of right after a save (a settings page that closes) still commits it.
    mIsChanged = false;
    mModelConnection->invokeToModel([model = mModel, enabled = mEnabled.load()]() { model->setEnabled(enabled); });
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
