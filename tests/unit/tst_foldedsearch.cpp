/*
 * Compares FoldedSearch and FoldedTexts with Qt's own case-blind functions, which supply the
 * expected values wherever text is searched or folded, so most data rows hold just the input. A
 * text is folded beforehand, the needle is given as typed, and foundIn() looks for it in one text.
 * foundInEach() takes many rows laid end to end, with a list of offsets that tells where they
 * begin and end. The last test changes a FoldedTexts again and again and checks which text each
 * row ends up with.
 */
#include "FoldedSearch.hpp"
#include "FoldedTexts.hpp"

#include <QTest>

// Folded once on each side, a search finds what Qt's own search that ignores case finds.
class FoldedSearchTest : public QObject {
    Q_OBJECT

private slots:
    void findsWhatACaseBlindSearchFinds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::newRow("first and last capitals") << "AZ sip:Bob@EXAMPLE.org"
                                                 << "az sip:bob@example";
        QTest::newRow("capitals, typed small") << "Zoe Quinn"
                                               << "zoe q";
        QTest::newRow("small, typed in capitals") << "zoe quinn"
                                                  << "ZOE Q";
        QTest::newRow("signs beside the capitals") << "@[`{"
                                                   << "@[`{";
        QTest::newRow("signs are no letters") << "@[`{"
                                              << "`{";
        // '@' is 0x40 and '`' is 0x60, the same distance as between a capital and its small
        // letter. Folding that shifted one code too many at the edge of A to Z would match them.
        QTest::newRow("signs next to the alphabet stay") << "@"
                                                         << "`";
        // The same trap at the other end of the alphabet: '[' follows 'Z' as '{' follows 'z'.
        QTest::newRow("bracket against Z") << "["
                                           << "{";
        QTest::newRow("accented capital") << "CHLOÉ Martin"
                                          << "chloé m";
        QTest::newRow("accented, typed in capitals") << "Chloé Martin"
                                                     << "LOÉ MA";
        QTest::newRow("ASCII after an accent") << "é ZOE"
                                               << "é zoe";
        // No match is expected: ß folds to itself and not to "ss".
        QTest::newRow("sharp s stays one letter") << "Straße"
                                                  << "STRASSE";
        QTest::newRow("sharp s found as itself") << "STRAßE"
                                                 << "aße";
        // Both letters take two 16-bit units, so the pair has to be folded as one character.
        QTest::newRow("letter beyond 16 bits") << "x\U00010400y"
                                               << "\U00010428Y";
        // The final sigma of the needle and the capital of the text both fold to the ordinary
        // small sigma, so this matches.
        QTest::newRow("Greek final sigma") << "ΟΔΟΣ"
                                           << "οδος";
        QTest::newRow("needle longer than the text") << "ab"
                                                     << "abc";
        QTest::newRow("needle at the end") << "Alice Martin"
                                           << "TIN";
        QTest::newRow("not there") << "Alice Martin"
                                   << "bob";
        // An empty needle is found in whatever text there is, while the empty text below does not
        // hold "a".
        QTest::newRow("empty needle") << "Alice"
                                      << "";
        QTest::newRow("empty text") << ""
                                    << "a";
    }

    void findsWhatACaseBlindSearchFinds() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        const bool expected = text.contains(needle, Qt::CaseInsensitive);
        QCOMPARE(FoldedSearch(needle).foundIn(FoldedSearch::fold(text)), expected);
        FoldedTexts texts;
        texts.append(text);
        // The same search on a text that FoldedTexts folded and stored; at() returns the folded
        // form.
        QCOMPARE(FoldedSearch(needle).foundIn(texts.at(0)), expected);
    }

    // ASCII is folded several characters at a time, others one by one: each character folds as Qt folds it, at any
    // place of a text and of a group, beside any other kind.
    void foldsEachCharacterAsQtDoesWherever_data() {
        QTest::addColumn<QString>("kind");
        QString ascii;
        // The 128 codes from 0 to 0x7f, the null character and the control characters included.
        for (char16_t code = 0; code < 0x80; ++code)
            ascii += QChar(code);
        QTest::newRow("every ASCII character") << ascii;
        QTest::newRow("accented capital") << QString(QChar(0xc9));
        QTest::newRow("first code past ASCII") << QString(QChar(0x80));
        QTest::newRow("letter beyond 16 bits") << QStringLiteral("\U00010400");
        QTest::newRow("Greek capital") << QString(QChar(0x3a3));
    }

    void foldsEachCharacterAsQtDoesWherever() {
        QFETCH(QString, kind);
        // Capitals, accented capitals and signs next to the alphabet around it.
        for (const QChar pad : {QChar(u'Z'), QChar(0xc0), QChar(u'@')}) {
            // From 0 to 8 characters on either side move the tested one through the places of a
            // group. With three kinds of padding that makes 3 * 9 * 9 = 243 texts for each data
            // row.
            for (int before = 0; before < 9; ++before) {
                for (int after = 0; after < 9; ++after) {
                    const QString text = QString(before, pad) + kind + QString(after, pad);
                    QCOMPARE(FoldedSearch::fold(text), text.toCaseFolded());
                }
            }
        }
    }

    // A search over the rows laid end to end finds in each row what a search of that row alone finds, never a text
    // that runs from one row into the next.
    void findsInEachRowWhatARowAloneHolds_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("needle");
        QTest::newRow("found in some rows") << QStringList{"Anna12", "bruno", "ANNA120", "anna1", "xanna12"}
                                            << "anna12";
        // Joined, these read "xxanna12anna1": the needle is there at index 2 but runs over the
        // border at 4, so no row holds it.
        QTest::newRow("only across two rows") << QStringList{"xxan", "na12", "anna1"} << "anna12";
        // Joined, "aannaanna" has a match at 1 that crosses the border at 3 and another at 5
        // inside the second row. Dropping the first must not lose the second.
        QTest::newRow("across two rows, then in the second") << QStringList{"aan", "naanna"} << "anna";
        // Empty rows repeat an offset: the starts are 0, 0, 0, 3, 3, 6, 6, and the matches belong
        // to the third and the fifth row.
        QTest::newRow("empty rows around a match") << QStringList{"", "", "bob", "", "bob", ""} << "bob";
        QTest::newRow("match at the very end") << QStringList{"alice", "zoe"} << "oe";
        QTest::newRow("longer than every row") << QStringList{"ab", "cd"} << "abcd";
        // The last row is a single letter. The match that begins at index 5 ends in it but belongs
        // to no row.
        QTest::newRow("overlapping matches") << QStringList{"aaaa", "aa", "a"} << "aa";
        QTest::newRow("no rows") << QStringList{} << "a";
        QTest::newRow("empty needle") << QStringList{"a", ""} << "";
    }

    void findsInEachRowWhatARowAloneHolds() {
        QFETCH(QStringList, rows);
        QFETCH(QString, needle);
        QString joined;
        // One entry more than there are rows: row i runs from starts[i] up to starts[i + 1]. The
        // offsets are taken after folding, as they point into the folded text.
        QList<qsizetype> starts{0};
        for (const auto &row : rows) {
            joined += FoldedSearch::fold(row);
            starts.append(joined.size());
        }
        const FoldedSearch search(needle);
        std::vector<bool> expected;
        for (const auto &row : rows)
            expected.push_back(row.contains(needle, Qt::CaseInsensitive));
        QCOMPARE(search.foundInEach(joined, starts), expected);
    }

    // Rows long enough to be read several places at a time, matches at every place of such a group and across rows:
    // each row holds what a search of that row alone finds.
    void findsInLongRowsWhatEachRowHolds() {
        // The fixed seed gives the same texts in each run, so a failure can be repeated.
        quint32 state = 12345;
        // The unsigned product wraps around, as the generator needs. The callers shift by 16
        // because the low bits of such a generator repeat after a short while, and what is left
        // fits a non-negative int.
        const auto next = [&state]() { return state = state * 1103515245u + 12345u; };
        for (int round = 0; round < 200; ++round) {
            QStringList rows;
            QString joined;
            QList<qsizetype> starts{0};
            // One to six rows of 0 to 39 characters. Two letters and a needle of one to five make
            // matches frequent, over the borders too.
            for (int row = 0, count = 1 + int(next() >> 16) % 6; row < count; ++row) {
                QString text;
                for (int at = 0, length = int(next() >> 16) % 40; at < length; ++at)
                    text += QChar((next() >> 16) % 3 ? u'a' : u'B');
                rows << text;
                joined += FoldedSearch::fold(text);
                starts.append(joined.size());
            }
            QString needle;
            for (int at = 0, length = 1 + int(next() >> 16) % 5; at < length; ++at)
                needle += QChar((next() >> 16) % 3 ? u'A' : u'b');
            std::vector<bool> expected;
            for (const auto &row : rows)
                expected.push_back(row.contains(needle, Qt::CaseInsensitive));
            QCOMPARE(FoldedSearch(needle).foundInEach(joined, starts), expected);
        }
    }

    // Rows changed over and over leave their old texts behind, and the buffer is written anew without them.
    void textsKeepTheirRowsThroughChanges() {
        FoldedTexts texts;
        for (int row = 0; row < 100; ++row)
            texts.append(QStringLiteral("Row %1").arg(row));
        // Opens two rows at 50, which the next two calls fill.
        texts.insert(50, 2);
        texts.set(50, u"New A");
        texts.set(51, u"New B");
        // Both ends are included: 100 + 2 - 10 leaves the 92 rows that the loop below goes round.
        texts.erase(0, 9);
        for (int round = 0; round < 1000; ++round)
            texts.set(round % 92, QStringLiteral("Changed %1 %2").arg(round % 92).arg(round));
        QCOMPARE(texts.size(), 92);
        for (int row = 0; row < texts.size(); ++row) {
            // The last round that wrote this row: row 0 was written last in round 920, row 91 in
            // round 919 and row 79 in round 999.
            const int round = row + 92 * ((999 - row) / 92);
            QCOMPARE(texts.at(row), QStringLiteral("changed %1 %2").arg(row).arg(round));
        }
        texts.clear();
        QCOMPARE(texts.size(), 0);
    }
};

QTEST_GUILESS_MAIN(FoldedSearchTest)
#include "tst_foldedsearch.moc"
