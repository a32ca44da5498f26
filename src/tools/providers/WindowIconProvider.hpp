#pragma once

#include <QQuickImageProvider>

// "image://window_icon/<id>": the icon of a top-level window listed by DesktopTools::getWindows.
class WindowIconProvider : public QQuickImageProvider {
public:
    static const QString ProviderId;

    WindowIconProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
