#include "cores/emoji/EmojiModel.hpp"
#include "tools/providers/EmojiProvider.hpp"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTest>

#include <memory>

// The catalogue as the program ships it: the resource made from the pinned emoji packages, and its pictures.
namespace {
const QString PickerPath = QStringLiteral("image://emoji/emojiSvgs/");
const QString PickerType = QStringLiteral(".svg");

// The plain codes of a category, in display order.
QStringList codesOf(EmojiModel &model, const QString &category, int skinTone = -1) {
    QStringList codes;
    for (int index = 0; index < model.count(category); ++index)
        codes.append(model.path(category, index, skinTone));
    return codes;
}

// The most frequent opaque colour of a picture: the fill of its largest shape.
QRgb mainColour(const QImage &image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ++counts[image.pixel(x, y) & 0xFFFFFF];
    QRgb best = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    return best;
}
} // namespace

class EmojiModelTest : public QObject {
    Q_OBJECT

private slots:
    // Each of the picker's categories, and the one it never shows: its size, its first emoji and one emoji known by
    // its code points (keycaps and plain symbols without the variation selector, joined sequences with it). The
    // figures are those of the Unicode 15.0 emoji list that Debian's unicode-data ships: 1,879 emoji.
    void countsAndAddressesEachCategory_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("known");
        QTest::newRow("smileys") << "Smileys & Emotion" << 166 << "1f600"
                                 << "1f441-200d-1f5e8";
        QTest::newRow("people") << "People & Body" << 363 << "1f44b"
                                << "1f468-200d-1f9b0";
        QTest::newRow("component") << "Component" << 9 << "1f3fb"
                                   << "1f9b0";
        QTest::newRow("animals") << "Animals & Nature" << 152 << "1f435"
                                 << "1f984";
        QTest::newRow("food") << "Food & Drink" << 133 << "1f347"
                              << "1f355";
        QTest::newRow("travel") << "Travel & Places" << 218 << "1f30d"
                                << "1f6f8";
        QTest::newRow("activities") << "Activities" << 85 << "1f383"
                                    << "26bd";
        QTest::newRow("objects") << "Objects" << 261 << "1f453"
                                 << "1f4f1";
        QTest::newRow("symbols: keycap") << "Symbols" << 223 << "1f3e7"
                                         << "23-20e3";
        QTest::newRow("symbols: copyright") << "Symbols" << 223 << "1f3e7"
                                            << "a9";
        QTest::newRow("flags: rainbow") << "Flags" << 269 << "1f3c1"
                                        << "1f3f3-fe0f-200d-1f308";
        QTest::newRow("flags: France") << "Flags" << 269 << "1f3c1"
                                       << "1f1eb-1f1f7";
    }
    void countsAndAddressesEachCategory() {
        QFETCH(QString, category);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, known);
        EmojiModel model;
        QCOMPARE(model.count(category), count);
        QCOMPARE(model.path(category, 0), first);
        const QStringList codes = codesOf(model, category);
        QCOMPARE(codes.count(known), 1);
        QVERIFY(!codes.contains(QString()));
    }

    void categoryNamesAreExact_data() {
        QTest::addColumn<QString>("category");
        QTest::newRow("lower case") << "smileys & emotion";
        QTest::newRow("unknown") << "Emoticons";
        QTest::newRow("empty") << "";
    }
    void categoryNamesAreExact() {
        QFETCH(QString, category);
        QCOMPARE(EmojiModel().count(category), 0);
    }

    // The five tones go after the first code point; an emoji without tones keeps its plain picture in every tone.
    void addressesTheFiveSkinTones_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("codes");
        const auto tones = [](const QString &before, const QString &after) {
            QStringList codes{before + after};
            for (const char *tone : {"-1f3fb", "-1f3fc", "-1f3fd", "-1f3fe", "-1f3ff"})
                codes.append(before + QLatin1String(tone) + after);
            return codes;
        };
        QTest::newRow("waving hand") << "People & Body" << 0 << tones("1f44b", "");
        QTest::newRow("thumbs up") << "People & Body" << 27 << tones("1f44d", "");
        QTest::newRow("man: red hair") << "People & Body" << 71 << tones("1f468", "-200d-1f9b0");
        QStringList plain(6, QStringLiteral("1f600"));
        QTest::newRow("grinning face has no tones") << "Smileys & Emotion" << 0 << plain;
    }
    void addressesTheFiveSkinTones() {
        QFETCH(QString, category);
        QFETCH(int, index);
        QFETCH(QStringList, codes);
        EmojiModel model;
        QCOMPARE(model.path(category, index), codes.at(0));
        for (int tone = -1; tone <= 4; ++tone)
            QCOMPARE(model.path(category, index, tone), codes.at(tone + 1));
    }

    void composesAddressesWithTheCallersPrefixAndSuffix() {
        EmojiModel model;
        QCOMPARE(model.path("People & Body", 0), QStringLiteral("1f44b"));
        model.setIconsPath(PickerPath);
        model.setIconsType(PickerType);
        const QString before = model.path("People & Body", 0, 2);
        QCOMPARE(before, QStringLiteral("image://emoji/emojiSvgs/1f44b-1f3fd.svg"));
        QCOMPARE(model.getIconsType(), PickerType);
        model.setIconsType(".png");
        QCOMPARE(model.path("People & Body", 0, 2), QStringLiteral("image://emoji/emojiSvgs/1f44b-1f3fd.png"));
        QCOMPARE(before, QStringLiteral("image://emoji/emojiSvgs/1f44b-1f3fd.svg"));
    }

    // By keyword, then by category name; each picture once, where it is first met; only the toned results change.
    // The keywords are those of the CLDR 41 English annotations that Debian's unicode-cldr-core ships, as written.
    void searchesKeywordsByTheirStart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("skinTone");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("wav, medium-dark")
            << "wav" << 3 << QStringList{"1f44b-1f3fe", "1f30a", "1f3f4", "1f3f3", "3030", "1f974"};
        QTest::newRow("wav, plain") << "wav" << -1 << QStringList{"1f44b", "1f30a", "1f3f4", "1f3f3", "3030", "1f974"};
        QTest::newRow("a whole keyword") << "wavy mouth" << -1 << QStringList{"1f974"};
        QTest::newRow("ufo: alien and alien monster") << "ufo" << -1 << QStringList{"1f47d", "1f47e"};
        QTest::newRow("UFO: flying saucer") << "UFO" << -1 << QStringList{"1f6f8"};
        QTest::newRow("case-sensitive") << "Face" << -1 << QStringList{};
        QTest::newRow("from a keyword's start only") << "blowing" << -1 << QStringList{};
        QTest::newRow("nothing begins with it") << "zzzzz" << -1 << QStringList{};
    }
    void searchesKeywordsByTheirStart() {
        QFETCH(QString, text);
        QFETCH(int, skinTone);
        QFETCH(QStringList, codes);
        EmojiModel model;
        QCOMPARE(model.search(text, skinTone), codes);
        if (skinTone == -1)
            QCOMPARE(model.search(text), codes);
    }

    void searchOrdersOneKeywordByCategoryName() {
        EmojiModel model;
        const QStringList kiss = model.search("kiss");
        // "People & Body" before "Smileys & Emotion", whatever the order of the file.
        QVERIFY(kiss.indexOf("1f48f") >= 0);
        QVERIFY(kiss.indexOf("1f618") > kiss.indexOf("1f48f"));
        // "kiss mark" and "kissing face" begin with it too.
        QVERIFY(kiss.contains("1f48b"));
        QVERIFY(kiss.contains("1f617"));
    }

    // Every emoji but the skin-tone and hair swatches, once each.
    void emptySearchFindsEveryEmojiWithKeywords() {
        EmojiModel model;
        const QStringList all = model.search("");
        int total = 0;
        for (const char *category : {"Smileys & Emotion", "People & Body", "Component", "Animals & Nature",
                                     "Food & Drink", "Travel & Places", "Activities", "Objects", "Symbols", "Flags"})
            total += model.count(category);
        QCOMPARE(all.size(), total - model.count("Component"));
        // The Unicode 15.0 emoji list: 1,879 emoji, 9 of them swatches.
        QCOMPARE(all.size(), 1870);
        QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), all.size());
        for (const QString &swatch : codesOf(model, "Component"))
            QVERIFY2(!all.contains(swatch), qPrintable(swatch));
    }

    // Every address the picker can compose names a picture of the resources.
    void everyCodeHasItsPicture() {
        EmojiModel model;
        model.setIconsPath(QString::fromLatin1(EmojiProvider::Folder) + "emojiSvgs/");
        model.setIconsType(PickerType);
        int pictures = 0;
        for (const char *category : {"Smileys & Emotion", "People & Body", "Component", "Animals & Nature",
                                     "Food & Drink", "Travel & Places", "Activities", "Objects", "Symbols", "Flags"})
            for (int tone = -1; tone <= 4; ++tone)
                for (const QString &path : codesOf(model, category, tone)) {
                    QVERIFY2(QFile::exists(path), qPrintable(path));
                    ++pictures;
                }
        QVERIFY(pictures > 0);
        QVERIFY(QFile::exists(":/data/emoji/LICENSE-unicode-data.txt"));
        QVERIFY(QFile::exists(":/data/emoji/LICENSE-unicode-cldr.txt"));
        QVERIFY(QFile::exists(":/data/emoji/LICENSE-twemoji-svg.txt"));
    }

    // The provider draws the picture an address names: the waving hand in its own colour for each tone.
    void providerDrawsTheToneOfTheAddress_data() {
        QTest::addColumn<int>("skinTone");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("plain") << -1 << QColor("#FFDC5D");
        QTest::newRow("light") << 0 << QColor("#F7DECE");
        QTest::newRow("medium") << 2 << QColor("#D4AB88");
        QTest::newRow("dark") << 4 << QColor("#7C533E");
    }
    void providerDrawsTheToneOfTheAddress() {
        QFETCH(int, skinTone);
        QFETCH(QColor, colour);
        EmojiModel model;
        model.setIconsPath(PickerPath);
        model.setIconsType(PickerType);
        const QString address = model.path("People & Body", 0, skinTone);
        QVERIFY(address.startsWith("image://emoji/"));
        EmojiProvider provider;
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(address.mid(QStringLiteral("image://emoji/").size()), QSize(64, 64)));
        const QImage image = static_cast<ResourceImageResponse *>(response.get())->image();
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(QColor(mainColour(image)), colour);
    }
};

QTEST_MAIN(EmojiModelTest)
#include "tst_emojimodel.moc"
