#pragma once

#include <QQuickImageProvider>

// "image://window/<id>": a capture of a top-level window listed by DesktopTools::getWindows.
class WindowProvider : public QQuickImageProvider {
public:
    static const QString ProviderId;

    WindowProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
