#include "TextWidth.hpp"

#include <QFontMetricsF>
#include <QTextLayout>

qreal TextWidth::advance(const QString &text, const QFont &font) {
    // Laid out as the scene lays its texts out, with the font's design metrics: the hinted metrics run narrower,
    // and a text given that width breaks its last word onto a line it may not have.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    return layout.maximumWidth();
}

qreal TextWidth::advanceAtWeight(const QString &text, QFont font, int weight) {
    font.setWeight(static_cast<QFont::Weight>(weight));
    return advance(text, font);
}

qreal TextWidth::lineHeightAtWeight(QFont font, int weight) {
    font.setWeight(static_cast<QFont::Weight>(weight));
    return QFontMetricsF(font).height();
}
