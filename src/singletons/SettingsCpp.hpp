#pragma once

#include "cores/setting/SettingsCore.hpp"

#include <QQmlEngine>

// The settings core the application holds when an engine first asks: a restart makes a new one before its engine.
struct SettingsCpp {
    Q_GADGET
    QML_FOREIGN(SettingsCore)
    QML_NAMED_ELEMENT(SettingsCpp)
    QML_SINGLETON

public:
    static SettingsCore *create(QQmlEngine *, QJSEngine *) {
        auto settings = SettingsCore::getInstance();
        QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
        return settings;
    }
};
