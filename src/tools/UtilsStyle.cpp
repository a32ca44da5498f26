#include "Utils.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>

using ParlovoxEnums::Presence;
using ParlovoxEnums::RegistrationState;

namespace {
constexpr auto StyleUrl = "qrc:/qt/qml/Parlovox/view/Style/DefaultStyle.qml";
constexpr auto IconsUrl = "qrc:/qt/qml/Parlovox/view/Style/AppIcons.qml";

void checkThread(const char *function) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(function)));
}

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

QColor Utils::getDefaultStyleColor(const QString &name) {
    checkThread(Q_FUNC_INFO);
    static StyleInstance style{StyleUrl, {}, {}};
    const QVariant value = readEntry(style, name);
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    QVariant converted = value;
    return converted.convert(QMetaType::fromType<QColor>()) ? converted.value<QColor>() : QColor();
}

QUrl Utils::getAppIconUrl(const QString &name) {
    checkThread(Q_FUNC_INFO);
    static StyleInstance icons{IconsUrl, {}, {}};
    const QVariant value = readEntry(icons, name);
    return value.isValid() ? value.toUrl() : QUrl();
}

QColor Utils::getPresenceColor(Presence presence) {
    checkThread(Q_FUNC_INFO);
    switch (presence) {
    case Presence::Online:
        return getDefaultStyleColor(QStringLiteral("success_500_main"));
    case Presence::Busy:
    case Presence::DoNotDisturb:
        return getDefaultStyleColor(QStringLiteral("danger_500_main"));
    case Presence::Offline:
        return getDefaultStyleColor(QStringLiteral("main2_600"));
    case Presence::Away:
        return getDefaultStyleColor(QStringLiteral("warning_500_main"));
    case Presence::Undefined:
        break;
    }
    return QColor(0, 0, 0, 0);
}

QUrl Utils::getPresenceIcon(Presence presence) {
    checkThread(Q_FUNC_INFO);
    switch (presence) {
    case Presence::Online:
        return getAppIconUrl(QStringLiteral("presenceOnline"));
    case Presence::Busy:
        return getAppIconUrl(QStringLiteral("presenceBusy"));
    case Presence::DoNotDisturb:
        return getAppIconUrl(QStringLiteral("presenceDoNotDisturb"));
    case Presence::Offline:
        return getAppIconUrl(QStringLiteral("presenceOffline"));
    case Presence::Away:
        return getAppIconUrl(QStringLiteral("presenceAway"));
    case Presence::Undefined:
        break;
    }
    return QUrl();
}

QString Utils::getPresenceStatus(Presence presence) {
    checkThread(Q_FUNC_INFO);
    switch (presence) {
    case Presence::Online:
        return tr("contact_presence_status_available");
    case Presence::Busy:
        return tr("contact_presence_status_busy");
    case Presence::DoNotDisturb:
        return tr("contact_presence_status_do_not_disturb");
    case Presence::Offline:
        return tr("contact_presence_status_offline");
    case Presence::Away:
        return tr("contact_presence_status_away");
    case Presence::Undefined:
        break;
    }
    return QString();
}

QUrl Utils::getRegistrationStateIcon(RegistrationState state) {
    checkThread(Q_FUNC_INFO);
    switch (state) {
    case RegistrationState::None:
    case RegistrationState::Cleared:
        return getAppIconUrl(QStringLiteral("registrationDeactivated"));
    case RegistrationState::Progress:
    case RegistrationState::Refreshing:
        return getAppIconUrl(QStringLiteral("registrationProgress"));
    case RegistrationState::Failed:
        return getAppIconUrl(QStringLiteral("registrationError"));
    case RegistrationState::Ok:
        break;
    }
    return QUrl();
}
