/*
 * Keeps one locale value in two places, mLocale here and the copy handed to InterfaceLocale, and
 * installs the translators on the application. createTranslators has to run before initLocale,
 * which loads into the objects it makes. Later changes go through setLocale, from followSettings
 * or another caller, and touch the locale value only, not the installed translators or Qt's
 * default locale.
 */
#include "LocaleManager.hpp"

#include "DefaultTranslatorCore.hpp"
#include "InterfaceLocale.hpp"
#include "Thread.hpp"
#include "cores/setting/SettingsCore.hpp"

#include <QCoreApplication>
#include <QDebug>

namespace {
constexpr auto LanguagesFolder = ":/data/languages/";
} // namespace

LocaleManager::LocaleManager(QObject *parent) : QObject(parent), mLocale(QLocale::system()) {
    InterfaceLocale::set(mLocale);
}

LocaleManager::~LocaleManager() {
    InterfaceLocale::reset();
}

void LocaleManager::createTranslators() {
    mSystemTranslator = new DefaultTranslatorCore(this);
    mDefaultTranslator = new DefaultTranslatorCore(this);
}

bool LocaleManager::loadTranslation(QTranslator *translator, const QLocale &locale) {
    // For fr_CA, Qt tries fr_CA.qm first and then fr.qm, so a regional locale can use its
    // language's file.
    if (!translator->load(locale.name(), QString::fromLatin1(LanguagesFolder)) ||
        !QCoreApplication::installTranslator(translator))
        return false;
    QLocale::setDefault(locale);
    return true;
}

// Qt asks the translators last installed first: the system's language, then English beneath it.
void LocaleManager::initLocale() {
    mLocale = QLocale(QLocale::English, QLocale::AnyScript, QLocale::AnyTerritory);
    InterfaceLocale::set(mLocale);
    if (!loadTranslation(mDefaultTranslator, mLocale))
        qFatal("Unable to install default translator.");
    const QLocale system(QLocale::system().name());
    if (loadTranslation(mSystemTranslator, system)) {
        qDebug().noquote() << log().arg("installed sys locale") << QString("\"%1\"").arg(system.name());
        setLocale(system.name());
    }
}

QLocale LocaleManager::getLocale() const {
    return mLocale;
}

void LocaleManager::setLocale(const QString &name) {
    mLocale = name.isEmpty() ? QLocale(QLocale::system().name()) : QLocale(name);
    InterfaceLocale::set(mLocale);
    emit localeChanged();
}

void LocaleManager::followSettings(SettingsCore *previous, SettingsCore *settings) {
    // Without this, a replaced settings core that still lives would go on changing the locale.
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    if (!settings)
        return;
    setLocale(settings->getConfigLocale());
    connect(settings, &SettingsCore::configLocaleChanged, this, [this, settings]() {
        Thread::mustBeInMainThread(log().arg("configLocaleChanged"));
        setLocale(settings->getConfigLocale());
    });
}
