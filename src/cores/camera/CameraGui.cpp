#include "CameraGui.hpp"

#include "CameraDummy.hpp"
#include "Thread.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/conference/ParticipantDeviceCore.hpp"
#include "models/core/CoreModel.hpp"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>

#include <algorithm>
#include <functional>

#include <parlovox/call.hh>
#include <parlovox/core.hh>
#include <parlovox/participant_device.hh>

QMap<const CameraGui *, QQuickFramebufferObject::Renderer *> CameraGui::gSdkRenderers;
QMutex CameraGui::gSdkRenderersMutex;
std::vector<CameraGui::BoundItems> CameraGui::gBoundItems;
std::weak_ptr<QTimer> CameraGui::gRefreshTimer;

namespace {
constexpr int RefreshRate = 30;
// Items with isPreview set, all in the GUI thread.
int gPreviewCount = 0;
// Runs work in the SDK thread and returns once it has run there. That thread never waits for ours, so waiting for it
// cannot deadlock; while it is not running, nothing is run.
void runWaiting(const std::function<void()> &work) {
    auto host = CoreModel::getInstance();
    if (!host)
        return;
    if (QThread::currentThread() == host->thread())
        work();
    else if (host->thread()->isRunning())
        QMetaObject::invokeMethod(host.get(), work, Qt::BlockingQueuedConnection);
}

void runPosted(const std::function<void()> &work) {
    if (auto host = CoreModel::getInstance())
        QMetaObject::invokeMethod(host.get(), work, Qt::AutoConnection);
}

// The call's model, taken in the GUI thread (it is fixed for the core's life) so that a posted function never
// reaches back into a handle that may be gone when it runs.
std::shared_ptr<CallModel> modelOf(CallGui *call) {
    return call && call->getCore() ? call->getCore()->getModel() : nullptr;
}

std::shared_ptr<ParticipantDeviceModel> modelOf(ParticipantDeviceGui *device) {
    return device && device->getCore() ? device->getCore()->getModel() : nullptr;
}

// Draws a call's or a device's stream into a renderer, in the SDK thread. The engine ignores a renderer that Qt Quick
// has deleted before this reaches it.
template <typename Model>
std::function<void(QQuickFramebufferObject::Renderer *)> drawInto(const std::shared_ptr<Model> &model,
                                                                  const QString &name, const char *where) {
    return [name, where, weak = std::weak_ptr<Model>(model)](QQuickFramebufferObject::Renderer *renderer) {
        runPosted([name, where, renderer, weak]() {
            auto model = weak.lock();
            if (auto monitor = model ? model->getMonitor() : nullptr) {
                qInfo().noquote() << "[Camera] (" << name << ") Camera to" << where;
                monitor->setNativeVideoWindowId(renderer);
            }
        });
    };
}
} // namespace

CameraGui::CameraGui(QQuickItem *parent) : QQuickFramebufferObject(parent) {
    Thread::mustBeInMainThread(QStringLiteral("CameraGui"));
    setMirrorVertically(true);
    mRefreshTimer = gRefreshTimer.lock();
    if (!mRefreshTimer) {
        mRefreshTimer = std::make_shared<QTimer>();
        mRefreshTimer->setInterval(1000 / RefreshRate);
        mRefreshTimer->start();
        gRefreshTimer = mRefreshTimer;
    }
    connect(mRefreshTimer.get(), &QTimer::timeout, this, &QQuickItem::update);
}

CameraGui::~CameraGui() {
    Thread::mustBeInMainThread(QStringLiteral("~CameraGui"));
    if (mIsPreview) {
        qDebug().noquote() << "[CameraGui] Deactivation";
        if (--gPreviewCount == 0)
            enablePreview(false);
    }
    setWindowIdLocation(WindowIdLocation::None);
    QMutexLocker lock(&gSdkRenderersMutex);
    gSdkRenderers.remove(this);
}

QString CameraGui::log() const {
    return QStringLiteral("[%1]: %2 %3").arg(getClassName(), mQmlName, QStringLiteral("%1"));
}

int CameraGui::getPreviewCount() {
    return gPreviewCount;
}

QQuickFramebufferObject::Renderer *CameraGui::createRenderer() const {
    qDebug().noquote() << log().arg(QStringLiteral("CreateRenderer"));
    void *created = nullptr;
    const QString name = mQmlName;
    switch (mWindowIdLocation) {
    case WindowIdLocation::CorePreview:
        runWaiting([&created, name]() {
            qInfo().noquote() << "[Camera] (" << name << ") Camera create from Preview";
            if (auto core = CoreModel::getInstance()->getCore())
                created = core->createNativePreviewWindowId(nullptr);
        });
        break;
    case WindowIdLocation::Call:
        if (auto model = modelOf(mCall))
            runWaiting([&created, name, model]() {
                if (auto call = model->getMonitor()) {
                    qInfo().noquote() << "[Camera] (" << name << ") Camera create from CallModel";
                    created = call->createNativeVideoWindowId();
                }
            });
        break;
    case WindowIdLocation::Device:
        if (auto model = modelOf(mParticipantDevice))
            runWaiting([&created, name, model]() {
                if (auto device = model->getMonitor()) {
                    qInfo().noquote() << "[Camera] (" << name << ") Camera create from ParticipantDeviceModel";
                    created = device->createNativeVideoWindowId();
                }
            });
        break;
    case WindowIdLocation::None:
        break;
    }
    auto *renderer = static_cast<Renderer *>(created);
    {
        QMutexLocker lock(&gSdkRenderersMutex);
        gSdkRenderers[this] = renderer;
    }
    // The GUI thread waits while Qt Quick asks for the renderer: the rest is done there once it runs again.
    auto *self = const_cast<CameraGui *>(this);
    QTimer::singleShot(1, self, [self]() { self->fetchRenderer(); });
    // The engine's renderer makes the item ready once it has drawn a picture: before, the tile shows what stands for
    // one, not a black area.
    if (renderer)
        return renderer;
    qInfo().noquote() << log().arg(
        QStringLiteral("(%1) Setting Camera to Dummy, %2").arg(mQmlName).arg(static_cast<int>(mWindowIdLocation)));
    QTimer::singleShot(1, self, [self]() { self->setIsReady(false); });
    QTimer::singleShot(1000, self, [self]() { emit self->requestNewRenderer(); });
    return new CameraDummy();
}

void CameraGui::setCallGui(CallGui *callGui) {
    if (callGui == mCall)
        return;
    if (mCall && mCall->getCore())
        disconnect(mCall->getCore(), &CallCore::stateChanged, this, &CameraGui::onCallStateChanged);
    // The stream moves with the call: the old call lets the renderer go before the new one draws into it.
    const bool moving = mWindowIdLocation == WindowIdLocation::Call;
    if (moving)
        resetWindowId();
    mCall = callGui;
    if (mCall && mCall->getCore())
        connect(mCall->getCore(), &CallCore::stateChanged, this, &CameraGui::onCallStateChanged);
    qDebug().noquote() << log().arg(QStringLiteral("Set Call")) << mCall.data();
    emit callGuiChanged(mCall);
    updateWindowIdLocation();
    if (moving && mWindowIdLocation == WindowIdLocation::Call)
        applyCurrentRenderer();
}

void CameraGui::setParticipantDeviceGui(ParticipantDeviceGui *device) {
    if (device == mParticipantDevice)
        return;
    const bool moving = mWindowIdLocation == WindowIdLocation::Device;
    if (moving)
        resetWindowId();
    mParticipantDevice = device;
    qDebug().noquote() << log().arg(QStringLiteral("Set Device")) << mParticipantDevice.data();
    emit participantDeviceGuiChanged(mParticipantDevice);
    updateWindowIdLocation();
    if (moving && mWindowIdLocation == WindowIdLocation::Device)
        applyCurrentRenderer();
}

void CameraGui::setIsPreview(bool value) {
    if (value == mIsPreview)
        return;
    mIsPreview = value;
    // The engine's preview is shared: it stops only when the last preview item lets it go.
    if (value) {
        ++gPreviewCount;
        enablePreview(true);
    } else if (--gPreviewCount == 0) {
        enablePreview(false);
    }
    updateWindowIdLocation();
    update();
    emit isPreviewChanged(value);
}

void CameraGui::enablePreview(bool enabled) {
    runWaiting([enabled]() {
        qDebug().noquote() << "[CameraGui]" << (enabled ? "Activation" : "Deactivation");
        if (auto core = CoreModel::getInstance()->getCore())
            core->enableVideoPreview(enabled);
    });
}

void CameraGui::setIsReady(bool value) {
    if (value == mIsReady)
        return;
    qDebug().noquote() << log().arg(QStringLiteral("Set IsReady")) << value;
    mIsReady = value;
    emit isReadyChanged(value);
}

void CameraGui::setQmlName(const QString &name) {
    if (name == mQmlName)
        return;
    mQmlName = name;
    emit qmlNameChanged();
}

void CameraGui::resetWindowId() {
    applyRenderer(nullptr);
}

void CameraGui::updateWindowIdLocation() {
    if (mIsPreview)
        setWindowIdLocation(WindowIdLocation::CorePreview);
    else if (mCall)
        setWindowIdLocation(WindowIdLocation::Call);
    // This user's own device is shown from the local preview.
    else if (mParticipantDevice && mParticipantDevice->getCore() && !mParticipantDevice->getCore()->isLocal())
        setWindowIdLocation(WindowIdLocation::Device);
    else
        setWindowIdLocation(WindowIdLocation::CorePreview);
}

void CameraGui::setWindowIdLocation(WindowIdLocation location) {
    if (location == mWindowIdLocation)
        return;
    qDebug().noquote() << log().arg(QStringLiteral("Update Window Id location from %2 to %3")
                                        .arg(static_cast<int>(mWindowIdLocation))
                                        .arg(static_cast<int>(location)));
    resetWindowId();
    mWindowIdLocation = location;
    applyCurrentRenderer();
}

void CameraGui::applyRenderer(Renderer *renderer) {
    qDebug().noquote() << log().arg(QStringLiteral("Apply Qt Renderer to SDK")) << static_cast<void *>(renderer);
    // Letting go concerns the stream the item was bound to, whatever it shows now.
    auto target = renderer ? currentTarget() : mBoundTarget;
    if (!target)
        return;
    if (const auto drawn = bindTarget(*target, renderer))
        target->draw(*drawn);
}

std::optional<CameraGui::VideoTarget> CameraGui::currentTarget() const {
    const QString name = mQmlName;
    switch (mWindowIdLocation) {
    case WindowIdLocation::CorePreview:
        return VideoTarget{{}, [name](Renderer *renderer) {
                               runWaiting([name, renderer]() {
                                   qInfo().noquote() << "[Camera] (" << name << ") Camera to CorePreview";
                                   if (auto core = CoreModel::getInstance()->getCore())
                                       core->setNativePreviewWindowId(renderer);
                               });
                           }};
    case WindowIdLocation::Call:
        if (auto model = modelOf(mCall))
            return VideoTarget{model, drawInto(model, name, "CallModel")};
        break;
    case WindowIdLocation::Device:
        // Several cores, each with its model, may show one device: the stream is the engine's device, which an
        // item letting go of its own core must not take from another item drawing it.
        if (auto model = modelOf(mParticipantDevice))
            return VideoTarget{model->getMonitor(), drawInto(model, name, "ParticipantDevice")};
        break;
    case WindowIdLocation::None:
        break;
    }
    return std::nullopt;
}

std::optional<QQuickFramebufferObject::Renderer *> CameraGui::bindTarget(const VideoTarget &target,
                                                                         Renderer *renderer) {
    // Owner comparison tells streams apart even once their engine object is gone, and never mistakes a new one for it.
    const auto same = [&target](const BoundItems &bound) {
        return !bound.target.owner_before(target.stream) && !target.stream.owner_before(bound.target);
    };
    auto found = std::find_if(gBoundItems.begin(), gBoundItems.end(), same);
    if (found == gBoundItems.end())
        found = gBoundItems.insert(gBoundItems.end(), BoundItems{target.stream, {}});
    auto &items = found->items;
    const bool wasDrawing = !items.isEmpty() && items.constLast() == this;
    items.removeAll(this);
    std::optional<Renderer *> drawn;
    if (renderer) {
        items.append(this);
        mBoundTarget = target;
        drawn = renderer;
    } else {
        mBoundTarget.reset();
        // Letting go of a stream another item draws changes nothing for that item.
        if (wasDrawing)
            drawn = items.isEmpty() ? nullptr : items.constLast()->mRenderer;
    }
    if (items.isEmpty())
        gBoundItems.erase(found);
    return drawn;
}

void CameraGui::applyCurrentRenderer() {
    applyRenderer(mRenderer);
}

void CameraGui::fetchRenderer() {
    QMutexLocker lock(&gSdkRenderersMutex);
    mRenderer = gSdkRenderers.value(this, nullptr);
    applyCurrentRenderer();
}

void CameraGui::onCallStateChanged(ParlovoxEnums::CallState state) {
    // Only an item left without a renderer of the engine's: one waiting for its first picture gets it without help.
    if (mWindowIdLocation != WindowIdLocation::CorePreview || state != ParlovoxEnums::CallState::Connected || mRenderer)
        return;
    qDebug().noquote() << log().arg(
        QStringLiteral("Request new renderer because of not being Ready on CallState as Connected"));
    emit requestNewRenderer();
}
