#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The size of a text on one line in a font, markup included, as the interface's texts and buttons take it: measured
// on demand, where a metrics object per text kept a font, its metrics and a copy of the text.
class TextWidth : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TextWidthCpp)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static qreal advance(const QString &text, const QFont &font);
    // In the font at another weight: a button's label takes the room it needs at the button's weight, whether or not
    // it is drawn bold.
    Q_INVOKABLE static qreal advanceAtWeight(const QString &text, QFont font, int weight);
    Q_INVOKABLE static qreal lineHeightAtWeight(QFont font, int weight);
};
