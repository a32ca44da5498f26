/*
 * Checks the text helpers of Utils against tables of inputs and expected results: initials, name
 * splitting, country names, security codes and emoji ranges. Where a result depends on a
 * translation, the test installs a FixedTexts translator, calls the helper and removes the
 * translator again, so the texts come from the test and not from a language file. The random
 * security codes cannot be compared with fixed lists, so they are checked by their properties over
 * many rounds, or sorted first when a tiny alphabet leaves just one possible set.
 */
#include "tools/Utils.hpp"

#include <QCoreApplication>
#include <QSet>
#include <QTest>
#include <QTranslator>

// Initials, given and family names, country names and the decoy codes of the security-code check.
namespace {
using Texts = QHash<QByteArray, QString>;

// Serves fixed translations of one context; an absent entry is reported as untranslated.
class FixedTexts : public QTranslator {
public:
    // The context is copied into a byte array, so translate compares its characters and not the
    // pointer.
    FixedTexts(const char *context, Texts texts) : mContext(context), mTexts(std::move(texts)) {}
    // A QTranslator without a loaded file counts as empty, and installTranslator returns false for
    // an empty one, which would fail the checks around it.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override {
        // Both a foreign context and an absent entry give a null string. Qt takes that as
        // untranslated, tries the next translator and finally returns the source text.
        return context == mContext ? mTexts.value(sourceText) : QString();
    }

private:
    QByteArray mContext;
    Texts mTexts;
};

// Every source text, in table order: the name of the territory's enumerator in QLocale.
const QStringList CountrySources =
    QStringLiteral(
        "Afghanistan Albania Algeria AmericanSamoa Andorra Angola Anguilla AntiguaAndBarbuda Argentina Armenia Aruba "
        "Australia Austria Azerbaijan Bahamas Bahrain Bangladesh Barbados Belarus Belgium Belize Benin Bermuda Bhutan "
        "Bolivia BosniaAndHerzegowina Botswana Brazil Brunei Bulgaria BurkinaFaso Burundi Cambodia Cameroon Canada "
        "CapeVerde CaymanIslands CentralAfricanRepublic Chad Chile China Colombia Comoros PeoplesRepublicOfCongo "
        "DemocraticRepublicOfCongo CookIslands CostaRica Croatia Cuba Cyprus CzechRepublic Denmark Djibouti Dominica "
        "DominicanRepublic Ecuador Egypt ElSalvador EquatorialGuinea Eritrea Estonia Swaziland Ethiopia "
        "FalklandIslands "
        "FaroeIslands Fiji Finland France FrenchGuiana FrenchPolynesia Gabon Gambia Georgia Germany Ghana Gibraltar "
        "Greece Greenland Grenada Guadeloupe Guam Guatemala GuineaBissau Guinea Guyana Haiti Honduras HongKong Hungary "
        "Iceland India Indonesia Iran Iraq Ireland Israel Italy IvoryCoast Jamaica Japan Jordan Kazakhstan Kenya "
        "Kiribati Kuwait Kyrgyzstan Laos Latvia Lebanon Lesotho Liberia Libya Liechtenstein Lithuania Luxembourg Macau "
        "Macedonia Madagascar Malawi Malaysia Maldives Mali Malta MarshallIslands Martinique Mauritania Mauritius "
        "Mayotte Mexico Micronesia Moldova Monaco Mongolia Montenegro Montserrat Morocco Mozambique Myanmar Namibia "
        "NauruCountry Nepal Netherlands NewCaledonia NewZealand Nicaragua Nigeria Niger Niue NorfolkIsland "
        "NorthernMarianaIslands DemocraticRepublicOfKorea Norway Oman Pakistan Palau PalestinianTerritories Panama "
        "PapuaNewGuinea Paraguay Peru Philippines Poland Portugal PuertoRico Qatar Reunion Romania RussianFederation "
        "Rwanda SaintHelena SaintKittsAndNevis SaintLucia SaintPierreAndMiquelon SaintVincentAndTheGrenadines Samoa "
        "SanMarino SaoTomeAndPrincipe SaudiArabia Senegal Serbia Seychelles SierraLeone Singapore Slovakia Slovenia "
        "SolomonIslands Somalia SouthAfrica RepublicOfKorea Spain SriLanka Sudan Suriname Sweden Switzerland Syria "
        "Taiwan Tajikistan Tanzania Thailand Togo Tokelau Tonga TrinidadAndTobago Tunisia Turkey Turkmenistan "
        "TurksAndCaicosIslands Tuvalu Uganda Ukraine UnitedArabEmirates UnitedKingdom UnitedStates Uruguay Uzbekistan "
        "Vanuatu Venezuela Vietnam WallisAndFutunaIslands Yemen Zambia Zimbabwe")
        .split(' ');
} // namespace

class NamesTest : public QObject {
    Q_OBJECT

private slots:
    // Replaces the machine's own locale for the whole run; the fallback country names expected
    // below are English.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The rows fix the splitting rules: spaces and dots separate words, hyphens do not, and empty
    // pieces between separators are skipped. The requested count is held between one and two, so 3
    // gives "AB" and 0 still gives "A", while a name without any letters gives an empty string.
    void takesInitials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("letterCount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hyphenated given name") << "jean-paul dupont" << 2 << "JD";
        QTest::newRow("dotted") << "anna.maria" << 2 << "AM";
        QTest::newRow("one word") << "bob" << 2 << "B";
        QTest::newRow("never more than two") << "alice bob carol" << 3 << "AB";
        QTest::newRow("two spaces") << "a  b" << 2 << "AB";
        QTest::newRow("leading separator") << ".bob alice" << 2 << "BA";
        QTest::newRow("one letter asked") << "alice bob" << 1 << "A";
        QTest::newRow("zero letters still give one") << "alice bob" << 0 << "A";
        QTest::newRow("accented letters") << "élodie ïsa" << 2 << "ÉÏ";
        // This character takes two QChar units, so taking just the first unit would leave half a
        // surrogate pair.
        QTest::newRow("letter outside the basic plane stays whole")
            << QString::fromUcs4(U"\U0001D49Cbc def") << 2 << QString::fromUcs4(U"\U0001D49CD");
        // An emoji at the start ends the search: the second word adds nothing, although two
        // letters were asked for.
        QTest::newRow("emoji first stands alone")
            << QString::fromUcs4(U"\U0001F600 alice") << 2 << QString::fromUcs4(U"\U0001F600");
        QTest::newRow("emoji first, no space")
            << QString::fromUcs4(U"\U0001F680rocket man") << 2 << QString::fromUcs4(U"\U0001F680");
        // In second place the emoji counts as an ordinary initial and follows the upper-cased B.
        QTest::newRow("emoji second is kept")
            << QString::fromUcs4(U"bob \U0001F600") << 2 << QString::fromUcs4(U"B\U0001F600");
        QTest::newRow("empty") << "" << 2 << "";
        QTest::newRow("separators only") << " . " << 2 << "";
    }

    void takesInitials() {
        QFETCH(QString, name);
        QFETCH(int, letterCount);
        QFETCH(QString, expected);
        QCOMPARE(Utils::getInitials(name, letterCount), expected);
    }

    // The split is at the first space and nothing is trimmed. The given name is what precedes that
    // space and the family name is all that follows, so " Jean" has an empty given name and "Jean
    // Dupont" keeps one space in front of the family name.
    void splitsFullNames_data() {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("family");
        QTest::newRow("three words") << "Jean Paul Dupont"
                                     << "Jean"
                                     << "Paul Dupont";
        QTest::newRow("one word") << "Jean"
                                  << "Jean"
                                  << "";
        QTest::newRow("two spaces keep one") << "Jean  Dupont"
                                             << "Jean"
                                             << " Dupont";
        QTest::newRow("leading space") << " Jean"
                                       << ""
                                       << "Jean";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void splitsFullNames() {
        QFETCH(QString, fullName);
        QFETCH(QString, given);
        QFETCH(QString, family);
        QCOMPARE(Utils::getGivenNameFromFullName(fullName), given);
        QCOMPARE(Utils::getFamilyNameFromFullName(fullName), family);
    }

    // The territory travels as an int and is cast back in the test. The French table covers three
    // cases: a real translation, an entry equal to its source text, and no entry at all.
    void namesCountries_data() {
        QTest::addColumn<Texts>("translations");
        QTest::addColumn<int>("territory");
        QTest::addColumn<QString>("expected");
        const Texts french = {
            {"Germany", "Allemagne"}, {"BosniaAndHerzegowina", "Bosnie-Herzégovine"}, {"UnitedStates", "UnitedStates"}};
        QTest::newRow("French") << french << int(QLocale::Germany) << "Allemagne";
        // The source text keeps the spelling "BosniaAndHerzegowina" although the enumerator used
        // here is spelled differently, so translation keys cannot be derived from current
        // enumerator names.
        QTest::newRow("French, key of an older enumerator name")
            << french << int(QLocale::BosniaAndHerzegovina) << "Bosnie-Herzégovine";
        // A result identical to the source text counts as untranslated, so the name comes from Qt
        // and reads "United States" with a space.
        QTest::newRow("translation equal to its source falls back to Qt")
            << french << int(QLocale::UnitedStates) << "United States";
        QTest::newRow("untranslated falls back to Qt") << french << int(QLocale::France) << "France";
        QTest::newRow("outside the table") << french << int(QLocale::Antarctica) << "Antarctica";
        QTest::newRow("no translation at all") << Texts() << int(QLocale::Germany) << "Germany";
    }

    void namesCountries() {
        QFETCH(Texts, translations);
        QFETCH(int, territory);
        QFETCH(QString, expected);
        FixedTexts texts("country", translations);
        QVERIFY(QCoreApplication::installTranslator(&texts));
        // On a failure this macro returns before the removal below; the destructor of the
        // QTranslator then uninstalls it.
        QCOMPARE(Utils::getCountryName(QLocale::Territory(territory)), expected);
        QCoreApplication::removeTranslator(&texts);
    }

    // Each territory of the table asks for its own source text, and the texts are exactly the listed ones.
    void translatesEveryCountryOfTheTable() {
        // Each source text is translated to itself with a star in front. The star tells a
        // translated name from Qt's fallback, and it keeps the translation from equalling its
        // source, which would count as untranslated.
        Texts marked;
        for (const QString &source : CountrySources)
            marked.insert(source.toLatin1(), "*" + source);
        FixedTexts texts("country", marked);
        QVERIFY(QCoreApplication::installTranslator(&texts));
        QStringList seen;
        // Walks all territories Qt knows, not just those of the table. The others come back
        // without a star and are left out of the result.
        for (int territory = QLocale::AnyTerritory + 1; territory <= QLocale::LastTerritory; ++territory) {
            const QString name = Utils::getCountryName(QLocale::Territory(territory));
            if (name.startsWith('*'))
                seen.append(name.mid(1));
        }
        QCoreApplication::removeTranslator(&texts);
        // The sizes are checked before the sets because a set hides duplicates: two territories
        // asking for the same text would go unnoticed. A missing space between two pieces of the
        // literal would merge two names and lower this count.
        QCOMPARE(CountrySources.size(), 223);
        QCOMPARE(seen.size(), 223);
        // Compared as sets, so the order of the territories in QLocale does not matter.
        QCOMPARE(QSet<QString>(seen.begin(), seen.end()), QSet<QString>(CountrySources.begin(), CountrySources.end()));
    }

    // Besides ordinary positions, the rows cover an index outside the list, where all codes are
    // decoys and the correct one must not appear, and sizes of zero or less, which give an empty
    // list.
    void drawsSecurityCodes_data() {
        QTest::addColumn<int>("arraySize");
        QTest::addColumn<int>("correctIndex");
        QTest::addColumn<QString>("correctCode");
        QTest::newRow("correct one inside") << 4 << 2 << "AB";
        QTest::newRow("correct one first") << 6 << 0 << "09";
        QTest::newRow("correct one last") << 5 << 4 << "X1";
        QTest::newRow("only the correct one") << 1 << 0 << "ZZ";
        QTest::newRow("index outside") << 3 << 5 << "AB";
        QTest::newRow("negative index") << 3 << -1 << "AB";
        QTest::newRow("none asked") << 0 << 0 << "AB";
        QTest::newRow("negative size") << -2 << 0 << "AB";
    }

    void drawsSecurityCodes() {
        QFETCH(int, arraySize);
        QFETCH(int, correctIndex);
        QFETCH(QString, correctCode);
        const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        // The draw is random, so a single pass could meet the rules by luck; repeating it makes a
        // duplicate or a misplaced code more likely to show.
        for (int round = 0; round < 50; ++round) {
            const QStringList codes = Utils::generateSecurityLettersArray(arraySize, correctIndex, correctCode);
            QCOMPARE(codes.size(), qMax(0, arraySize));
            // A set drops duplicates, so equal sizes mean that all codes differ, the correct one
            // included.
            QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
            for (int index = 0; index < codes.size(); ++index) {
                if (index == correctIndex) {
                    QCOMPARE(codes[index], correctCode);
                    continue;
                }
                QCOMPARE(codes[index].size(), 2);
                QVERIFY(alphabet.contains(codes[index][0]) && alphabet.contains(codes[index][1]));
                // A decoy equal to the correct code would give the user two right answers. When
                // the index lies outside the list, this check covers every element.
                QVERIFY(codes[index] != correctCode);
            }
        }
    }

    // With a two-symbol alphabet only four codes exist: the draw must find the rest and know when to stop.
    void drawsFromTheTranslatedAlphabet() {
        // Two symbols in two places give 2 * 2 = 4 codes: AA, AB, BA and BB.
        FixedTexts texts("Utils", {{"call_zrtp_token_verification_possible_characters", "AB"}});
        QVERIFY(QCoreApplication::installTranslator(&texts));
        // One of the four is the correct code, so the three decoys must use up all the others.
        QStringList all = Utils::generateSecurityLettersArray(4, 0, "AA");
        // Has to be registered before the call that logs the message. The test also fails if the
        // warning never comes, so this line checks the wording and both numbers.
        QTest::ignoreMessage(QtWarningMsg, "[Utils]: 4 security codes asked, only 3 distinct ones exist");
        // Five codes with one correct leave four decoys to draw, but without AA only three exist.
        // The result is an empty list and not a shorter one.
        QStringList overDrawn = Utils::generateSecurityLettersArray(5, 0, "AA");
        // "zz" cannot be drawn from this alphabet, so it takes no code away: all four remain as
        // decoys and a list of five is possible.
        QStringList foreignCorrect = Utils::generateSecurityLettersArray(5, 4, "zz");
        QCoreApplication::removeTranslator(&texts);
        QCOMPARE(all.takeFirst(), "AA");
        // Decoys come in random order, so they are sorted before the comparison, once the correct
        // code has been taken out.
        all.sort();
        QCOMPARE(all, (QStringList{"AB", "BA", "BB"}));
        QVERIFY(overDrawn.isEmpty());
        QCOMPARE(foreignCorrect.takeLast(), "zz");
        foreignCorrect.sort();
        QCOMPARE(foreignCorrect, (QStringList{"AA", "AB", "BA", "BB"}));
    }

    void recognisesEmojiCodepoints_data() {
        QTest::addColumn<uint>("codepoint");
        QTest::addColumn<bool>("expected");
        // Both ends of each range are included. Every range produces four rows: the code points
        // just before it, at its first and last position, and just after it.
        const struct {
            uint first, last;
        } ranges[] = {{0x1F300, 0x1F64F}, {0x1F680, 0x1F77F}, {0x1F900, 0x1F9FF},
                      {0x1FA70, 0x1FAFF}, {0x2600, 0x26FF},   {0x2700, 0x27BF}};
        for (const auto &range : ranges) {
            // The ranges ending at 0x26FF and starting at 0x2700 touch. The code point before
            // 0x2700 and the one after 0x26FF are therefore emoji themselves, while every other
            // neighbour is not.
            QTest::addRow("U+%X, before", range.first - 1) << range.first - 1 << (range.first - 1 == 0x26FF);
            QTest::addRow("U+%X, first", range.first) << range.first << true;
            QTest::addRow("U+%X, last", range.last) << range.last << true;
            QTest::addRow("U+%X, after", range.last + 1) << range.last + 1 << (range.last + 1 == 0x2700);
        }
        // The unsigned suffix is needed because Qt Test requires the type of a value to match its
        // column exactly. The first three code points take part in emoji sequences but do not
        // count as emoji on their own.
        QTest::newRow("zero-width joiner") << 0x200Du << false;
        QTest::newRow("variation selector") << 0xFE0Fu << false;
        QTest::newRow("regional indicator") << 0x1F1EBu << false;
        QTest::newRow("letter") << uint('a') << false;
    }

    void recognisesEmojiCodepoints() {
        QFETCH(uint, codepoint);
        QFETCH(bool, expected);
        QCOMPARE(Utils::codepointIsEmoji(char32_t(codepoint)), expected);
    }
};

QTEST_GUILESS_MAIN(NamesTest)
#include "tst_names.moc"
