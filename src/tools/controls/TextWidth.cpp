#include "TextWidth.hpp"

#include <QFontMetricsF>

qreal TextWidth::advance(const QString &text, const QFont &font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

qreal TextWidth::advanceAtWeight(const QString &text, QFont font, int weight) {
    font.setWeight(static_cast<QFont::Weight>(weight));
    return advance(text, font);
}

qreal TextWidth::lineHeightAtWeight(QFont font, int weight) {
    font.setWeight(static_cast<QFont::Weight>(weight));
    return QFontMetricsF(font).height();
}
