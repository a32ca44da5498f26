#pragma once

#include "AbstractObject.hpp"

#include <QLocale>
#include <QObject>
#include <QString>

class DefaultTranslatorCore;
class QTranslator;
class SettingsCore;

// The application's translations and its locale value: the English translator, which must load, the system
// language's above it, which may fail quietly, and the locale the configuration asks for.
class LocaleManager : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(LocaleManager)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    // Starts with the system's locale, without translators.
    explicit LocaleManager(QObject *parent = nullptr);
    ~LocaleManager() override;

    // The system's translator, then the English one; neither installed yet.
    void createTranslators();
    // Installs both translators, English first; ends the program when English does not load.
    void initLocale();
    static bool loadTranslation(QTranslator *translator, const QLocale &locale);

    QLocale getLocale() const;
    // An empty name stands for the system's locale; announced every time.
    void setLocale(const QString &name);
    // The locale follows the settings core's, no longer the previous one's.
    void followSettings(SettingsCore *previous, SettingsCore *settings);

signals:
    void localeChanged();

private:
    QLocale mLocale;
    DefaultTranslatorCore *mSystemTranslator = nullptr;
    DefaultTranslatorCore *mDefaultTranslator = nullptr;
};
