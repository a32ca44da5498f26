#include "PayloadTypeList.hpp"

#include "App.hpp"
#include "DownloadablePayloadTypeCore.hpp"
#include "PayloadTypeCore.hpp"
#include "PayloadTypeGui.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>

#include <algorithm>

#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>

QSharedPointer<PayloadTypeList> PayloadTypeList::create() {
    QSharedPointer<PayloadTypeList> list(new PayloadTypeList(), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    list->setSelf(list);
    return list;
}

PayloadTypeList::PayloadTypeList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

PayloadTypeList::~PayloadTypeList() {
    Thread::mustBeInMainThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    mCoreModelConnection.reset();
}

void PayloadTypeList::setSelf(QSharedPointer<PayloadTypeList> me) {
    mCoreModelConnection = SafeConnection<PayloadTypeList, CoreModel>::create(me, CoreModel::getInstance());
    const QWeakPointer<SafeConnection<PayloadTypeList, CoreModel>> weakConnection = mCoreModelConnection;
    mCoreModelConnection->makeConnectToModel(&PayloadTypeList::lUpdate, [this, weakConnection]() {
        auto connection = weakConnection.toStrongRef();
        if (!connection)
            return;
        connection->invokeToModel([this, weakConnection]() {
            Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
            // An installed plug-in must already be among the engine's video codecs below.
            ToolModel::loadDownloadedCodecs();
            auto core = CoreModel::getInstance()->getCore();
            QList<QSharedPointer<QObject>> content;
            if (core) {
                for (const auto &type : core->getAudioPayloadTypes())
                    content.append(PayloadTypeCore::create(PayloadTypeCore::Audio, type));
                const auto videoTypes = core->getVideoPayloadTypes();
                for (const auto &type : videoTypes)
                    content.append(PayloadTypeCore::create(PayloadTypeCore::Video, type));
                for (const auto &entry : Utils::getDownloadableVideoPayloadTypes()) {
                    const bool offered = std::any_of(videoTypes.begin(), videoTypes.end(), [&entry](const auto &type) {
                        return Utils::toQString(type->getMimeType()) == entry->getMimeType();
                    });
                    if (!offered)
                        content.append(entry);
                }
                for (const auto &type : core->getTextPayloadTypes())
                    content.append(PayloadTypeCore::create(PayloadTypeCore::Text, type));
            }
            if (auto connection = weakConnection.toStrongRef())
                connection->invokeToCore([this, content]() {
                    Thread::mustBeInMainThread(log().arg(QLatin1String(Q_FUNC_INFO)));
                    resetData(content);
                });
        });
    });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::configuringStatus,
        [this](const std::shared_ptr<parlovox::Core> &, parlovox::ConfiguringState status, const std::string &) {
            Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
            if (status == parlovox::ConfiguringState::Successful)
                emit lUpdate();
        });
    emit lUpdate();
}

QVariant PayloadTypeList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= mList.size() || index.column() < 0 || role != 0)
        return QVariant();
    auto core = mList.at(index.row()).objectCast<PayloadTypeCore>();
    if (!core)
        return QVariant();
    return QVariant::fromValue<QObject *>(new PayloadTypeGui(core));
}
