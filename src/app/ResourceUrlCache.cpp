/*
 * Puts one caching interceptor in the place of those the engine already had. A qrc URL goes
 * through them on its first use with a data type and is then answered from the hash.
 */
#include "ResourceUrlCache.hpp"

#include <QMutexLocker>
#include <QQmlEngine>

void ResourceUrlCache::install(QQmlEngine *engine, QObject *owner) {
    const auto interceptors = engine->urlInterceptors();
    for (auto interceptor : interceptors)
        engine->removeUrlInterceptor(interceptor);
    auto cache = new ResourceUrlCache(engine, interceptors, owner);
    engine->addUrlInterceptor(cache);
}

ResourceUrlCache::ResourceUrlCache(QQmlEngine *engine, QList<QQmlAbstractUrlInterceptor *> interceptors,
                                   QObject *owner)
    : QObject(owner), mEngine(engine), mInterceptors(std::move(interceptors)) {
}

ResourceUrlCache::~ResourceUrlCache() {
    // The engine must still exist here, so the owner may not outlive it.
    mEngine->removeUrlInterceptor(this);
}

QUrl ResourceUrlCache::intercept(const QUrl &url, DataType type) {
    const auto intercepted = [this, type](QUrl result) {
        for (auto interceptor : mInterceptors)
            result = interceptor->intercept(result, type);
        return result;
    };
    if (url.scheme() != QLatin1String("qrc"))
        return intercepted(url);
    const std::pair key{url.toString(), static_cast<int>(type)};
    {
        QMutexLocker lock(&mMutex);
        if (const auto found = mIntercepted.constFind(key); found != mIntercepted.constEnd())
            return *found;
    }
    // The interceptors run without the lock, so two threads may work out the same URL at once; the
    // second insert then replaces the first.
    const auto result = intercepted(url);
    QMutexLocker lock(&mMutex);
    mIntercepted.insert(key, result);
    return result;
}
