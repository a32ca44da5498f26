#include "tools/controls/TextWidth.hpp"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>

// The width a text takes on one line: the widths kept for texts measured before belong to their font, so the same
// text in a font changed in any way that moves its letters is measured again.
class TextWidthTest : public QObject {
    Q_OBJECT

    static QFont base() {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        return font;
    }

private slots:
    void aChangedFontIsMeasuredAgain_data() {
        QTest::addColumn<QFont>("changed");
        QFont font = base();
        font.setPixelSize(20);
        QTest::newRow("larger") << font;
        font = base();
        font.setWeight(QFont::Bold);
        QTest::newRow("bold") << font;
        font = base();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        QTest::newRow("spaced letters") << font;
        font = base();
        font.setCapitalization(QFont::AllUppercase);
        QTest::newRow("capitals") << font;
        // Where the machine has a second family: the fonts every Qt install brings.
        const QString mono = QStringLiteral("DejaVu Sans Mono");
        if (QFontDatabase::families().contains(mono)) {
            font = base();
            font.setFamily(mono);
            QTest::newRow("another family") << font;
        }
    }

    void aChangedFontIsMeasuredAgain() {
        QFETCH(QFont, changed);
        const QString text = QStringLiteral("Conversation with Jane");
        const qreal first = TextWidth::advance(text, base());
        QVERIFY(first > 0);
        QCOMPARE(TextWidth::advance(text, base()), first);
        const qreal other = TextWidth::advance(text, changed);
        QVERIFY2(!qFuzzyCompare(other, first), qPrintable(QString::number(other)));
        // Measured the other way round, from a fresh start of that font: the same width.
        QCOMPARE(TextWidth::advance(text, changed), other);
        QCOMPARE(TextWidth::advance(text, base()), first);
    }

    void anotherTextInTheSameFontIsMeasuredAgain() {
        const qreal shortWidth = TextWidth::advance(QStringLiteral("Jane"), base());
        const qreal longWidth = TextWidth::advance(QStringLiteral("Jane Doe"), base());
        QVERIFY(longWidth > shortWidth);
        QCOMPARE(TextWidth::advance(QString(), base()), 0.0);
        // A long text, measured each time, as wide as its parts.
        const QString many = QStringLiteral("Jane ").repeated(200);
        const qreal manyWidth = TextWidth::advance(many, base());
        QVERIFY(manyWidth > longWidth * 100);
        QCOMPARE(TextWidth::advance(many, base()), manyWidth);
    }
};

QTEST_MAIN(TextWidthTest)
#include "tst_textwidth.moc"
