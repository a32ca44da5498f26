#include "StyleReader.hpp"

#include "App.hpp"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>

namespace {
constexpr auto StyleUrl = "qrc:/qt/qml/Parlovox/view/Style/DefaultStyle.qml";
constexpr auto IconsUrl = "qrc:/qt/qml/Parlovox/view/Style/AppIcons.qml";

// The engine the interface runs on: the application's child, replaced by a new one on a restart.
QQmlEngine *interfaceEngine() {
    auto app = App::getInstance();
    return app ? app->findChild<QQmlEngine *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// An instance of one style file on the current interface engine, made again for each new engine and gone with it.
// Its bindings stay live, so what follows the theme is read as the theme is now.
struct StyleInstance {
    const char *url;
    QPointer<QQmlEngine> engine;
    QPointer<QObject> object;
    bool failed = false;

    QObject *get() {
        QQmlEngine *current = interfaceEngine();
        if (!current)
            return nullptr;
        if (current != engine) {
            engine = current;
            object = nullptr;
            failed = false;
        }
        if (!object && !failed) {
            object = create(current);
            if (object) {
                object->setParent(current);
                QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
            } else {
                // Not again on this engine: each attempt compiles the file.
                failed = true;
            }
        }
        return object;
    }

    // The file is the module's singleton, which a component cannot instantiate: its text is compiled again as a
    // plain object, under an address of its own outside the module's folders, where no file of the folder can
    // stand in for a singleton it imports.
    QObject *create(QQmlEngine *on) const {
        const QUrl fileUrl(QString::fromLatin1(url));
        QFile file(QLatin1Char(':') + fileUrl.path());
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "[Utils]: style file not available:" << fileUrl.toString();
            return nullptr;
        }
        QByteArray source = file.readAll();
        source.replace("pragma Singleton", "");
        // The style imports the program's module, which the resources hold under this path.
        const QString modules = QStringLiteral("qrc:/qt/qml");
        if (!on->importPathList().contains(modules))
            on->addImportPath(modules);
        QQmlComponent component(on);
        component.setData(source, QUrl(QStringLiteral("qrc:/quilbex7/native/") + fileUrl.fileName()));
        QObject *created = component.create();
        if (!created)
            qWarning().noquote() << "[Utils]: style file not usable:" << component.errorString();
        return created;
    }
};

QVariant readEntry(StyleInstance &instance, const QString &name) {
    QObject *object = instance.get();
    return object ? QQmlProperty::read(object, name) : QVariant();
}
} // namespace

QColor StyleReader::color(const QString &name) {
    static StyleInstance style{StyleUrl, {}, {}};
    const QVariant value = readEntry(style, name);
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    QVariant converted = value;
    return converted.convert(QMetaType::fromType<QColor>()) ? converted.value<QColor>() : QColor();
}

QUrl StyleReader::iconUrl(const QString &name) {
    static StyleInstance icons{IconsUrl, {}, {}};
    const QVariant value = readEntry(icons, name);
    return value.isValid() ? value.toUrl() : QUrl();
}
