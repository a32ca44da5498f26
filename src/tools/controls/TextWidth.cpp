#include "TextWidth.hpp"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

namespace {

// The font by its description: a kept font would hold its glyph engines past the application's end.
struct Measured {
    QString text;
    QString font;

    bool operator==(const Measured &other) const { return text == other.text && font == other.font; }
};

size_t qHash(const Measured &measured, size_t seed = 0) {
    return qHashMulti(seed, measured.text, measured.font);
}

// A list made anew at each visit measures the same titles and previews again: the widths of the short texts
// measured last are kept. Read and written on the interface's thread only, as QML calls it.
constexpr qsizetype KeptWidths = 4096;
constexpr qsizetype KeptTextLength = 256;

QHash<Measured, qreal> &keptWidths() {
    static QHash<Measured, qreal> widths;
    return widths;
}

qreal measure(const QString &text, const QFont &font) {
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

} // namespace

qreal TextWidth::advance(const QString &text, const QFont &font) {
    if (text.size() > KeptTextLength)
        return measure(text, font);
    auto &kept = keptWidths();
    Measured key{text, font.key()};
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    if (kept.size() >= KeptWidths)
        kept.clear();
    const qreal width = measure(text, font);
    kept.insert(std::move(key), width);
    return width;
}

qreal TextWidth::advanceAtWeight(const QString &text, QFont font, int weight) {
    font.setWeight(static_cast<QFont::Weight>(weight));
    return advance(text, font);
}

qreal TextWidth::lineHeightAtWeight(QFont font, int weight) {
    font.setWeight(static_cast<QFont::Weight>(weight));
    return QFontMetricsF(font).height();
}
