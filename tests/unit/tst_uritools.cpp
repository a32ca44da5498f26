/*
 * Exercises how UriTools cuts a text into matched and unmatched pieces, for links, for mentions
 * and for an expression given by the caller. A slot ending in _data fills a table of texts and
 * expected pieces, and QTest runs the slot of the same name without that ending once per row. The
 * parts returned are flattened to signed strings and compared as one list. The link and mention
 * tables are also checked for lost text, and the last table puts a time limit on long inputs.
 */
#include "models/text/UriTools.hpp"

#include <QElapsedTimer>
#include <QTest>

namespace {
// "+" marks a matched piece, "-" an unmatched one.
QStringList describe(const QList<UriTools::Part> &parts) {
    // Sign and text share one string, so a single list comparison covers both the flag and the
    // text, and a failure shows which piece differs.
    QStringList described;
    for (const UriTools::Part &part : parts)
        described.append((part.matched ? QStringLiteral("+") : QStringLiteral("-")) + part.text);
    return described;
}

// Joining the pieces must give the text back, and unmatched pieces must be merged. Matched pieces
// may touch, as "@a@b" gives "+@a", "+@b". A failed check returns from this helper, not from its
// caller, so callers run it last.
void verifyWellFormed(const QString &text, const QList<UriTools::Part> &parts) {
    QString joined;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        joined += parts[i].text;
        if (i > 0)
            QVERIFY2(parts[i].matched || parts[i - 1].matched, "two unmatched pieces in a row");
    }
    QCOMPARE(joined, text);
}
} // namespace

class UriToolsTest : public QObject {
    Q_OBJECT

private slots:
    void expressionsAreCaseInsensitiveUnicodeAndCaptureNothing() {
        for (const QRegularExpression &expression : {UriTools::getLinkExpression(), UriTools::getMentionExpression()}) {
            QVERIFY2(expression.isValid(), qPrintable(expression.errorString()));
            // 65 is CaseInsensitiveOption (1) plus UseUnicodePropertiesOption (64). Comparing for
            // equality also fails when a further option is added.
            QCOMPARE(int(expression.patternOptions()), 65);
            QCOMPARE(expression.captureCount(), 0);
            // An expression able to match zero characters would already match here.
            QVERIFY(!expression.match(QString()).hasMatch());
        }
    }

    void splitsLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Empty text still gives one piece, unmatched and empty, rather than an empty list.
        QTest::newRow("empty text") << "" << QStringList{"-"};
        QTest::newRow("no link") << "hello world" << QStringList{"-hello world"};
        QTest::newRow("www keeps its comma, a space ends it")
            << "see www.example.com, then" << QStringList{"-see ", "+www.example.com,", "- then"};
        // One character other than a space after the colon is enough for a link; the next row
        // shows that a space there leaves the whole text unmatched.
        QTest::newRow("word, colon and a character") << "note:x" << QStringList{"+note:x"};
        QTest::newRow("word, colon and a space") << "note: x" << QStringList{"-note: x"};
        QTest::newRow("www and a dot alone") << "go to www. now" << QStringList{"-go to www. now"};
        QTest::newRow("scheme and slashes alone") << "http://" << QStringList{"+http://"};
        QTest::newRow("sip address with user and parameters")
            << "call sip:alice@example.org;transport=tcp now"
            << QStringList{"-call ", "+sip:alice@example.org;transport=tcp", "- now"};
        QTest::newRow("user information and port")
            << "https://bob:pw@example.org:8443/a/b" << QStringList{"+https://bob:pw@example.org:8443/a/b"};
        QTest::newRow("apostrophe belongs") << "https://example.org/l'eau" << QStringList{"+https://example.org/l'eau"};
        // Unlike the apostrophe above, a double quote ends the link, so a link inside a quoted
        // attribute stops where the attribute does.
        QTest::newRow("double quote ends")
            << "\"https://example.org/a\"b" << QStringList{"-\"", "+https://example.org/a", "-\"b"};
        QTest::newRow("query and fragment")
            << "https://example.org/p?q=1&r=%2F#top" << QStringList{"+https://example.org/p?q=1&r=%2F#top"};
        QTest::newRow("letters of other scripts")
            << "voir https://例え.jp/パス." << QStringList{"-voir ", "+https://例え.jp/パス."};
        QTest::newRow("capital WWW") << "WWW.EXAMPLE.COM" << QStringList{"+WWW.EXAMPLE.COM"};
        QTest::newRow("two links") << "a http://x.org b https://y.org"
                                   << QStringList{"-a ", "+http://x.org", "- b ", "+https://y.org"};
        QTest::newRow("absolute path form") << "file:/etc/hosts" << QStringList{"+file:/etc/hosts"};
        QTest::newRow("bracketed host is not read") << "http://[::1]/" << QStringList{"+http://", "-[::1]/"};
        QTest::newRow("markup around a javascript link")
            << "<a href=\"javascript:alert(1)\">x</a>"
            << QStringList{"-<a href=\"", "+javascript:alert(1)", "-\">x</a>"};
    }

    void splitsLinks() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const QList<UriTools::Part> parts = UriTools::splitUris(text);
        QCOMPARE(describe(parts), expected);
        verifyWellFormed(text, parts);
    }

    void splitsMentions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty text") << "" << QStringList{"-"};
        QTest::newRow("mention ends before a colon") << "@bob.smith-2_x: hi" << QStringList{"+@bob.smith-2_x", "-: hi"};
        QTest::newRow("lone at sign") << "a @ b" << QStringList{"-a @ b"};
        // The second at sign ends the first mention and starts another, with no empty piece
        // between them.
        QTest::newRow("two mentions touching") << "@a@b" << QStringList{"+@a", "+@b"};
        QTest::newRow("inside an e-mail address") << "mail x@y.org" << QStringList{"-mail x", "+@y.org"};
        QTest::newRow("ascii letters only") << "@zoé" << QStringList{"+@zo", "-é"};
        // A hyphen placed between dot and underscore in a character class would form a range that
        // includes the slash, and "/b" would then join the mention.
        QTest::newRow("no range between dot and underscore") << "@a/b" << QStringList{"+@a", "-/b"};
    }

    void splitsMentions() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const QList<UriTools::Part> parts = UriTools::splitMentions(text);
        QCOMPARE(describe(parts), expected);
        verifyWellFormed(text, parts);
    }

    void splitsWithAnyExpression() {
        // The text ends with a match, so no empty piece follows "+22".
        const QList<UriTools::Part> parts = UriTools::split("a1b22", QRegularExpression("\\d+"));
        QCOMPARE(describe(parts), (QStringList{"-a", "+1", "-b", "+22"}));
    }

    // A message is split each time it is shown: a long run that nearly matches must neither stall the interface
    // nor give up half-way.
    void longNearMatchesAreSplitQuickly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString accented(4000, QChar(0xE9));
        const QString letters(4000, 'a');
        // "a:b " repeated 2000 times gives 4000 pieces, a link and a space in turn, the last space
        // included.
        QStringList words;
        for (int i = 0; i < 2000; ++i)
            words << "+a:b"
                  << "- ";
        QTest::newRow("accented letters after a scheme")
            << "x://" + accented + "\"" << QStringList{"+x://" + accented, "-\""};
        QTest::newRow("letters after a scheme and user information")
            << "x://" + letters + "@" + letters + " " << QStringList{"+x://" + letters + "@" + letters, "- "};
        QTest::newRow("many short words with colons") << QString("a:b ").repeated(2000) << words;
    }

    void longNearMatchesAreSplitQuickly() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QElapsedTimer timer;
        timer.start();
        const QList<UriTools::Part> parts = UriTools::splitUris(text);
        // The time is read before the pieces are described and compared, so the limit covers the
        // split alone. The comparison then catches a split that was quick because matching gave
        // up.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(describe(parts), expected);
    }
};

QTEST_GUILESS_MAIN(UriToolsTest)
#include "tst_uritools.moc"
