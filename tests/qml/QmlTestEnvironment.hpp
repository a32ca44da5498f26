#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QQmlEngine;

// Stand-ins for the native objects the style reads (settings, application) where the program has none yet,
// installed in an engine the way the application installs the real ones.
namespace qmltest {

class FakeSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString themeMainColor READ themeMainColor WRITE setThemeMainColor NOTIFY themeMainColorChanged)
    Q_PROPERTY(QString startTheme READ startTheme CONSTANT)
    // The feature switches the navigation follows, off as in a default configuration.
    Q_PROPERTY(bool disableChatFeature MEMBER mDisableChatFeature NOTIFY disableChatFeatureChanged)
    Q_PROPERTY(bool disableMeetingsFeature MEMBER mDisableMeetingsFeature NOTIFY disableMeetingsFeatureChanged)
    // Addresses shown in full, as in a default configuration.
    Q_PROPERTY(bool hideSipAddresses MEMBER mHideSipAddresses NOTIFY hideSipAddressesChanged)

public:
    explicit FakeSettings(QString theme, QObject *parent = nullptr);
    QString themeMainColor() const { return mTheme; }
    void setThemeMainColor(const QString &theme);
    QString startTheme() const { return mStartTheme; }

signals:
    void themeMainColorChanged();
    void disableChatFeatureChanged();
    void disableMeetingsFeatureChanged();
    void hideSipAddressesChanged();

private:
    QString mTheme;
    QString mStartTheme;
    bool mDisableChatFeature = false;
    bool mDisableMeetingsFeature = false;
    bool mHideSipAddresses = false;
};

class FakeApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(double screenRatio READ screenRatio NOTIFY screenRatioChanged)
    Q_PROPERTY(int screenRatioCalls READ screenRatioCalls NOTIFY screenRatioChanged)

public:
    using QObject::QObject;
    Q_INVOKABLE void setScreenRatio(double ratio);
    double screenRatio() const { return mRatio; }
    int screenRatioCalls() const { return mCalls; }

signals:
    void screenRatioChanged();

private:
    double mRatio = 1.0;
    int mCalls = 0;
};

// The debug lines of the QML console, for tests of what the style logs.
class ConsoleLog : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Starts recording (again, if the test framework replaced the handler since); returns the lines so far.
    Q_INVOKABLE void record();
    Q_INVOKABLE int count(const QString &line) const;
};

// None: a missing picture fails to load, so tests see it; Warning: the program's warning picture stands in.
enum class ImageFallback { None, Warning };

// Loads the fonts of ":/data/font", then sets up the engine: import path of the module, the program's "internal"
// image provider and its utilities (UtilsCpp), the objects above as context properties. The theme at start comes from
// QUILBEX7_TEST_THEME.
void prepareApplication();
void prepareEngine(QQmlEngine *engine, ImageFallback fallback);

} // namespace qmltest
