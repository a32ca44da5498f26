#include "app/ResourceUrlCache.hpp"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlFileSelector>
#include <QTest>

#include <memory>

namespace {
// Counts what it is asked, and answers as the interceptor before it did.
class CountingInterceptor : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl &url, DataType) override {
        ++asked;
        return url;
    }
    int asked = 0;
};

const QUrl Page(QStringLiteral("qrc:/selector/Page.qml"));
} // namespace

class TestResourceUrlCache : public QObject {
    Q_OBJECT

private slots:
    // The program's selector picks a resource's "custom" variant, and keeps doing so once cached.
    void aResourceIsSelectedAsTheSelectorSelectsIt() {
        QQmlApplicationEngine engine;
        auto selector = new QQmlFileSelector(&engine, &engine);
        selector->setExtraSelectors({QStringLiteral("custom")});
        ResourceUrlCache::install(&engine, selector);
        QCOMPARE(engine.urlInterceptors().size(), 1);
        for (int time = 0; time < 2; ++time)
            QCOMPARE(engine.interceptUrl(Page, QQmlAbstractUrlInterceptor::QmlFile),
                     QUrl(QStringLiteral("qrc:/selector/+custom/Page.qml")));
        QQmlComponent component(&engine, Page);
        const std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        QCOMPARE(made->objectName(), QStringLiteral("custom"));
    }

    // A resource is looked up once for each kind of use; a local file or a provider's URL each time, since files
    // may come and go.
    void onlyResourcesAreRemembered_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("asked");
        QTest::newRow("resource") << Page << 2;
        QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/tmp/Page.qml")) << 4;
        QTest::newRow("provider") << QUrl(QStringLiteral("image://avatar/bob")) << 4;
    }
    void onlyResourcesAreRemembered() {
        QFETCH(QUrl, url);
        QFETCH(int, asked);
        QQmlEngine engine;
        CountingInterceptor counting;
        engine.addUrlInterceptor(&counting);
        ResourceUrlCache::install(&engine, &engine);
        for (const auto type : {QQmlAbstractUrlInterceptor::QmlFile, QQmlAbstractUrlInterceptor::UrlString}) {
            QCOMPARE(engine.interceptUrl(url, type), url);
            QCOMPARE(engine.interceptUrl(url, type), url);
        }
        QCOMPARE(counting.asked, asked);
    }

    // Gone with its owner, it leaves the engine without a dangling interceptor.
    void itLeavesTheEngineWithItsOwner() {
        QQmlEngine engine;
        auto owner = new QObject(&engine);
        CountingInterceptor counting;
        engine.addUrlInterceptor(&counting);
        ResourceUrlCache::install(&engine, owner);
        delete owner;
        QVERIFY(engine.urlInterceptors().isEmpty());
        QCOMPARE(engine.interceptUrl(Page, QQmlAbstractUrlInterceptor::QmlFile), Page);
        QCOMPARE(counting.asked, 0);
    }
};

QTEST_GUILESS_MAIN(TestResourceUrlCache)
#include "tst_resourceurlcache.moc"
