#pragma once

#include <QQuickImageProvider>

// "image://screen/<index>": a capture of one screen, for the screen-sharing picker.
class ScreenProvider : public QQuickImageProvider {
public:
    static const QString ProviderId;

    ScreenProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // What the sharing pickers show when there is nothing to capture: 10 x 10 gray.
    static QImage placeholder(QSize *size);
};
