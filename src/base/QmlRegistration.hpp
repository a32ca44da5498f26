#pragma once

#include <QJSEngine>
#include <QString>
#include <QtQml/qqml.h>

// How each domain adds its native types to the interface's module "Parlovox" 1.0.
namespace QmlRegistration {
constexpr auto Module = "Parlovox";

// A type QML may create, or, without a default constructor, name and receive from native code.
template <typename T> void registerType(const char *name) {
    qmlRegisterType<T>(Module, 1, 0, name);
}

// A type QML may receive and whose enumerations it may read, but never create.
template <typename T> void registerUncreatableType(const char *name) {
    qmlRegisterUncreatableType<T>(Module, 1, 0, name, QStringLiteral("Uncreatable"));
}
// A singleton of one instance for the whole run, made without parent on the first request, shared by every engine
// and never deleted by one.
template <typename T> void registerProcessSingleton(const char *name) {
    qmlRegisterSingletonType<T>(Module, 1, 0, name, [](QQmlEngine *, QJSEngine *) -> QObject * {
        static T *instance = new T();
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    });
}
} // namespace QmlRegistration
