#include "StyleReader.hpp"

#include "App.hpp"

#include <QDebug>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>

namespace {
constexpr auto SingletonsUrl = "qrc:/qt/qml/Parlovox/view/Style/StyleSingletons.qml";

// The engine the interface runs on: the application's child, replaced by a new one on a restart.
QQmlEngine *interfaceEngine() {
    auto app = App::getInstance();
    return app ? app->findChild<QQmlEngine *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The style singletons of the current interface engine, reached through an object of the module made once per
// engine and gone with it. The singletons' bindings stay live, so what follows the theme is read as it is now.
class StyleSingletons {
public:
    QObject *get(const char *name) {
        QQmlEngine *current = interfaceEngine();
        if (!current)
            return nullptr;
        if (current != mEngine) {
            mEngine = current;
            mObject = nullptr;
            mFailed = false;
        }
        if (!mObject && !mFailed) {
            mObject = create(current);
            // Not again on this engine: the error would only repeat.
            mFailed = !mObject;
        }
        return mObject ? mObject->property(name).value<QObject *>() : nullptr;
    }

private:
    static QObject *create(QQmlEngine *on) {
        // The module's types are found under this path, which Qt 6.4 does not search by itself.
        const QString modules = QStringLiteral("qrc:/qt/qml");
        if (!on->importPathList().contains(modules))
            on->addImportPath(modules);
        QQmlComponent component(on, QUrl(QString::fromLatin1(SingletonsUrl)), QQmlComponent::PreferSynchronous);
        QObject *created = component.create();
        if (!created) {
            qWarning().noquote() << "[Utils]: style singletons not usable:" << component.errorString();
            return nullptr;
        }
        created->setParent(on);
        QJSEngine::setObjectOwnership(created, QJSEngine::CppOwnership);
        return created;
    }

    QPointer<QQmlEngine> mEngine;
    QPointer<QObject> mObject;
    bool mFailed = false;
};

StyleSingletons &singletons() {
    static StyleSingletons instance;
    return instance;
}

QVariant readEntry(const char *singleton, const QString &name) {
    QObject *object = singletons().get(singleton);
    return object ? QQmlProperty::read(object, name) : QVariant();
}
} // namespace

QColor StyleReader::color(const QString &name) {
    const QVariant value = readEntry("defaultStyle", name);
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    QVariant converted = value;
    return converted.convert(QMetaType::fromType<QColor>()) ? converted.value<QColor>() : QColor();
}

QUrl StyleReader::iconUrl(const QString &name) {
    const QVariant value = readEntry("appIcons", name);
    return value.isValid() ? value.toUrl() : QUrl();
}
