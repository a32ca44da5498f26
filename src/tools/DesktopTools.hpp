#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QVariantMap>

class ScreenSaverInhibitor;

// Where the program talks to the desktop directly: keeping the display awake while a window is full screen,
// and the windows offered for screen sharing with their icons and content. QML knows it as DesktopToolsCpp.
class DesktopTools : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool screenSaverStatus READ getScreenSaverStatus WRITE setScreenSaverStatus NOTIFY screenSaverStatusChanged FINAL)

public:
    static constexpr int MaxTitleLength = 1023;

    explicit DesktopTools(QObject *parent = nullptr);
    // For tests: the inhibitor talks to the given service instead of the session's.
    DesktopTools(ScreenSaverInhibitor *inhibitor, QObject *parent = nullptr);
    ~DesktopTools() override;

    bool getScreenSaverStatus() const { return mScreenSaverStatus; }
    void setScreenSaverStatus(bool status);

    // Entries {"name": title, "windowId": X window id as quint64}.
    static QList<QVariantMap> getWindows();
    static QImage getWindowIcon(quint64 windowId);
    static QImage captureWindow(quint64 windowId);

signals:
    void screenSaverStatusChanged(bool status);

private:
    bool mScreenSaverStatus = true;
    ScreenSaverInhibitor *mInhibitor = nullptr;
};
