/*
 * Runs the Utils helpers for files, texts, links and commands against real files in temporary
 * folders. The program has two roles: started normally, main() points the home and XDG variables
 * at a temporary folder, creates the application and runs the tests; started with --force-crash,
 * it installs the crash handler and crashes. The crash test starts this same executable again to
 * get the second role. Fixtures of all tests share one folder, so reusing a name overwrites the
 * earlier file.
 */
#include "Paths.hpp"
#include "models/crash/CrashHandler.hpp"
#include "tools/Utils.hpp"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <cstring>

#include <sys/resource.h>

// The file, text and system helpers of UtilsCpp that need no engine, and the rule for clicked links.
namespace {
// Upper limit for waiting on child processes. The waits end as soon as their condition holds, so a
// high value costs time only when a test fails.
constexpr int EventTimeoutMs = 20000;

// Opening with WriteOnly alone truncates, so a shorter content leaves no tail of the old one. The
// file is closed on return, so the data is flushed before a caller reads the path. The parent
// folder must exist.
bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened and an empty file both give an empty array, so only a comparison
// with non-empty content also proves that the file is there.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 1x1 GIF of the given number of frames.
QByteArray gif(int frames) {
    // Header, 1x1 screen with a two-colour table (black, white).
    QByteArray data = QByteArray::fromHex("474946383961"
                                          "01000100"
                                          "800000"
                                          "000000"
                                          "ffffff");
    // The header comes once and the three blocks repeat per frame, so gif(1) and gif(3) differ in
    // nothing but the number of images.
    for (int i = 0; i < frames; ++i) {
        data += QByteArray::fromHex("21f904"
                                    "000a0000"
                                    "00"); // graphic control: 1/10 s
        data += QByteArray::fromHex("2c"
                                    "00000000"
                                    "01000100"
                                    "00"); // image at 0,0 of 1x1
        data += QByteArray::fromHex("02"
                                    "024401"
                                    "00"); // LZW data
    }
    return data + QByteArray::fromHex("3b");
}

// PNG is lossless, so a test can compare a pixel read back with the exact fill colour. The default
// size serves the tests that need just some picture.
QByteArray png(const QColor &colour, QSize size = QSize(4, 2)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Records what the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Kept in the order of the requests, which lets a test check both what was opened and in which
    // sequence.
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this method by its name, given as a string to setUrlHandler(), so it
    // has to stay a slot taking one QUrl; renaming it would break the tests at run time, not at
    // compile time.
    void open(const QUrl &url) { opened << url; }
};
} // namespace

// Each private slot is a test or the data of one, found by QTest through the meta-object. mFolder
// lives as long as this object and deletes its content with it.
class UtilsFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFolder;

    // Gives the full path, or an empty string when writing failed. A name may contain a subfolder,
    // as in "free/report.tar.gz", but that folder has to be created first.
    QString fixture(const QString &name, const QByteArray &content) {
        const QString path = mFolder.filePath(name);
        return writeFile(path, content) ? path : QString();
    }

private slots:
    // QTest calls this before the other slots and skips them all if it fails, so they can rely on
    // the folder.
    void initTestCase() { QVERIFY(mFolder.isValid()); }

    void classifiesFilesByTheirMimeType_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("thumbnail");
        // The data slot runs once, before the first row, so these files are written a single time
        // and stay for all rows.
        const QString still = fixture("still.gif", gif(1));
        const QString moving = fixture("moving.gif", gif(3));
        const QString picture = fixture("picture.png", png(Qt::red));
        const QString plain = fixture("notes.txt", "just words\n");
        const QString pdf =
            fixture("report.txt", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n");
        QTest::newRow("a still picture") << picture << true << false << false << false << false << true;
        QTest::newRow("a GIF of one frame") << still << true << false << false << false << false << true;
        QTest::newRow("a GIF of three frames is animated, not an image")
            << moving << false << true << false << false << false << true;
        QTest::newRow("plain text") << plain << false << false << false << false << true << false;
        QTest::newRow("a PDF named .txt goes by its content")
            << pdf << false << false << false << true << false << false;
        // photo.jpg and clip.mp4 are never written: with no content to look at, the extension
        // decides.
        QTest::newRow("a picture not yet downloaded goes by its name")
            << mFolder.filePath("photo.jpg") << true << false << false << false << false << true;
        QTest::newRow("a video not yet downloaded goes by its name")
            << mFolder.filePath("clip.mp4") << false << false << true << false << false << true;
        QTest::newRow("no path") << QString() << false << false << false << false << false << false;
    }
    void classifiesFilesByTheirMimeType() {
        QFETCH(QString, path);
        QFETCH(bool, image);
        QFETCH(bool, animated);
        QFETCH(bool, video);
        QFETCH(bool, pdf);
        QFETCH(bool, text);
        QFETCH(bool, thumbnail);
        // All six answers are checked for every row, so a file put in two classes by mistake is
        // noticed. Being an image and being animated exclude each other, yet both allow a
        // thumbnail, as a video does; PDF and plain text do not.
        QCOMPARE(Utils::isImage(path), image);
        QCOMPARE(Utils::isAnimatedImage(path), animated);
        QCOMPARE(Utils::isVideo(path), video);
        QCOMPARE(Utils::isPdf(path), pdf);
        QCOMPARE(Utils::isText(path), text);
        QCOMPARE(Utils::canHaveThumbnail(path), thumbnail);
    }

    // What a file's content says is remembered only while the file stays as it was.
    void aFileThatChangesIsJudgedAgain() {
        // One path goes through four states: a GIF of one frame, a GIF of three, a PDF, and no
        // file. An answer remembered by path alone would already fail at the second state.
        const QString path = fixture("replaced.gif", gif(1));
        QVERIFY(Utils::isImage(path));
        QVERIFY(!Utils::isAnimatedImage(path));
        QVERIFY(writeFile(path, gif(3)));
        QVERIFY(!Utils::isImage(path));
        QVERIFY(Utils::isAnimatedImage(path));
        QVERIFY(writeFile(path, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n"));
        QVERIFY(Utils::isPdf(path));
        QVERIFY(!Utils::isAnimatedImage(path));
        QVERIFY(QFile::remove(path));
        QVERIFY(!Utils::isAnimatedImage(path));
        QVERIFY2(Utils::isImage(path), "a missing file goes by its name again");
    }

    void freeFilePathsNeverNameAnExistingFile() {
        bool found = false;
        // A path that is not taken comes back unchanged, without a number.
        const QString missing = mFolder.filePath("nothing-here.bin");
        QCOMPARE(Utils::findFreeFilePath(missing, &found), missing);
        QVERIFY(found);

        QDir folder(mFolder.filePath("free"));
        QVERIFY(folder.mkpath("."));
        const QString report = fixture("free/report.tar.gz", "first");
        // The number goes before the first dot, not the last: "report.tar.gz" becomes "report
        // (1).tar.gz" and not "report.tar (1).gz".
        QCOMPARE(Utils::findFreeFilePath(report, &found), folder.filePath("report (1).tar.gz"));
        QVERIFY(found);
        QVERIFY(writeFile(folder.filePath("report (1).tar.gz"), "second"));
        // With number 1 now taken the search moves on to 2. The second argument may be left out.
        QCOMPARE(Utils::findFreeFilePath(report), folder.filePath("report (2).tar.gz"));
        // Without a dot the suffix is empty and the dot stays.
        const QString notes = fixture("free/notes", "x");
        QCOMPARE(Utils::findFreeFilePath(notes), folder.filePath("notes (1)."));

        // All 99 taken: nothing is offered, and nothing was overwritten on the way.
        const QString taken = fixture("free/taken.log", "original");
        // Each file holds its own number, so reading "42" back from "taken (42).log" shows that
        // the search did not write to it.
        for (int n = 1; n <= 99; ++n)
            QVERIFY(writeFile(folder.filePath(QStringLiteral("taken (%1).log").arg(n)), QByteArray::number(n)));
        // Set to true first, so that the false checked below must have been written by the call.
        found = true;
        QCOMPARE(Utils::findFreeFilePath(taken, &found), QString());
        QVERIFY(!found);
        QCOMPARE(readFile(taken), QByteArray("original"));
        QCOMPARE(readFile(folder.filePath("taken (42).log")), QByteArray("42"));
    }

    void checksumsAreSha256InLowerCaseHex_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("three letters") << QByteArray("abc");
        // More than one read buffer.
        QTest::newRow("two megabytes") << QByteArray(2 * 1024 * 1024 + 17, 'z');
    }
    void checksumsAreSha256InLowerCaseHex() {
        QFETCH(QByteArray, content);
        const QString path = fixture("sum.bin", content);
        // Computed with Qt for contents of every size; the fixed value for "abc" in the next test
        // guards against an error shared by both sides.
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
        QCOMPARE(Utils::getFileChecksum(path), expected);
        // SHA-256 has 32 bytes, written as two digits each, hence 64 characters.
        QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(expected).hasMatch());
    }

    void aMissingFileHasNoChecksum() {
        QCOMPARE(Utils::getFileChecksum(mFolder.filePath("missing.bin")), QString());
        // These 128 hex digits are taken as a path like any other text. They name no file, so the
        // result is empty even though they look like checksums.
        QCOMPARE(Utils::getFileChecksum("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"
                                        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"),
                 QString());
        // Known values, not only agreement with the same library.
        const QString abc = fixture("abc.txt", "abc");
        QCOMPARE(Utils::getFileChecksum(abc),
                 QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }

    void avatarsAreCopiesUnderANewName() {
        const QString picture = fixture("me.png", png(Qt::blue));
        const QString url = Utils::createAvatar(QUrl::fromLocalFile(picture));
        const QRegularExpression form(
            "^image://avatar/([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.png)$");
        const auto match = form.match(url);
        QVERIFY2(match.hasMatch(), qPrintable(url));
        // The name is appended directly, so the folder path has to end with a separator.
        const QString copy = Paths::getAvatarsDirPath() + match.captured(1);
        QCOMPARE(readFile(copy), readFile(picture));
        // A second pick of the same picture is a second file.
        const QString again = Utils::createAvatar(QUrl::fromLocalFile(picture));
        // Checked before the comparison below, because an empty result would differ from the first
        // URL as well.
        QVERIFY(!again.isEmpty());
        QVERIFY(again != url);
        // Already an avatar: kept as it is.
        QCOMPARE(Utils::createAvatar(QUrl(url)), url);
    }

    void refusedAvatarsAreLoggedAndGiveNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("warning");
        const QString text = fixture("not-a-picture.png.txt", "hello");
        // The stored warnings end in a space and the test adds another before the path, so the
        // expected message has two spaces there. Changing one side alone makes the match fail.
        QTest::newRow("not a picture") << text << "[Utils] Avatar extension not supported by QImageReader for ";
        // The .png name does not help: the content is text, so the file is refused like the one
        // above.
        const QString disguised = fixture("disguised.png", "<html>not a picture</html>");
        QTest::newRow("text named as a picture")
            << disguised << "[Utils] Avatar extension not supported by QImageReader for ";
        const QString missing = mFolder.filePath("gone.png");
        QTest::newRow("missing") << missing << "[Utils] Avatar not found at ";
    }
    void refusedAvatarsAreLoggedAndGiveNothing() {
        QFETCH(QString, path);
        QFETCH(QString, warning);
        // Compared as a count before and after, since other tests leave avatars in the same
        // folder. An equal count shows that a refused picture leaves no copy behind.
        const int before = QDir(Paths::getAvatarsDirPath()).entryList(QDir::Files).size();
        // Has to come before the call that logs. QTest compares the whole text and fails the test
        // if the message never appears.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning + " " + path));
        QCOMPARE(Utils::createAvatar(QUrl::fromLocalFile(path)), QString());
        QCOMPARE(QDir(Paths::getAvatarsDirPath()).entryList(QDir::Files).size(), before);
        QCOMPARE(Utils::createAvatar(QUrl()), QString());
    }

    void vCardFilesStayInTheirFolder_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain name") << "Ann Lee"
                                    << "Ann Lee.vcf";
        QTest::newRow("a slash") << "Ann/Lee"
                                 << "AnnLee.vcf";
        // The slashes are dropped and the dots stay: "../../etc/passwd" becomes "....etcpasswd",
        // an ordinary file name that no longer climbs to a parent folder.
        QTest::newRow("a climb out") << "../../etc/passwd"
                                     << "....etcpasswd.vcf";
        // Eight characters are removed here, one between each pair of letters from a to i; the
        // slash and the line break have their own rows.
        QTest::newRow("every refused character") << "a\\b:c*d?e\"f<g>h|i"
                                                 << "abcdefghi.vcf";
        QTest::newRow("a line break") << "Ann\nLee"
                                      << "AnnLee.vcf";
        QTest::newRow("accents stay") << QStringLiteral("Zoë Ångström") << QStringLiteral("Zoë Ångström.vcf");
    }
    void vCardFilesStayInTheirFolder() {
        QFETCH(QString, username);
        QFETCH(QString, fileName);
        const QString folder = Paths::getVcardDirPath();
        const QString longer =
            QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nFN:%1\nNOTE:a long note\nEND:VCARD\n").arg(username);
        const QString path = Utils::createVCardFile(username, longer);
        QCOMPARE(path, folder + fileName);
        // Canonical paths resolve ".." and symbolic links, so this compares the real folder of the
        // file, where the string comparison above would accept a path that leads elsewhere.
        QCOMPARE(QFileInfo(path).canonicalPath(), QFileInfo(folder).canonicalFilePath());
        QCOMPARE(QString::fromUtf8(readFile(path)), longer);
        // Written again, shorter: only the new text is left.
        const QString shorter = QStringLiteral("BEGIN:VCARD\nEND:VCARD\n");
        // The same user name gives the same path and replaces the file, unlike avatars, which get
        // a new name each time.
        QCOMPARE(Utils::createVCardFile(username, shorter), path);
        QCOMPARE(QString::fromUtf8(readFile(path)), shorter);
    }

    void mailLinksKeepEachValueInItsField() {
        UrlRecorder recorder;
        // Requests for mailto now reach the recorder instead of starting a mail program.
        QDesktopServices::setUrlHandler("mailto", &recorder, "open");
        // Holds characters that have a meaning in a URL. Left unencoded, "&to=" would end the body
        // and add a second recipient, "#" would start the fragment, and the lone "%" would be an
        // incomplete escape.
        const QString body = QStringLiteral("fish & chips = 2&to=eve@evil.test\nbye #1 100%");
        Utils::shareByEmail(QStringLiteral("Ann & Bo?"), body, mFolder.filePath("attached.vcf"),
                            QStringLiteral("bob@quilbex7.test"));
        // Done before the first comparison, because a failing QCOMPARE returns at once and would
        // leave the handler registered.
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(recorder.opened.size(), 1);
        const QUrl url = recorder.opened.first();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        const QUrlQuery query(url);
        // Asks for all values of "to", so a second recipient slipped in through the body would
        // show up in the list.
        QCOMPARE(query.allQueryItemValues("to", QUrl::FullyDecoded), QStringList{"bob@quilbex7.test"});
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Ann & Bo?"));
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), body);
        // Exactly to, subject and body: the path of the attached file does not appear as a query
        // item of its own.
        QCOMPARE(query.queryItems().size(), 3);
    }

    void picturesAreReadWhateverTheirName() {
        // PNG data under a .jpg name, so a reader that trusts the extension would fail here.
        const QString misnamed = fixture("really-a-png.jpg", png(Qt::green, QSize(5, 3)));
        const QImage image = Utils::getImage(misnamed);
        QCOMPARE(image.size(), QSize(5, 3));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::green));
        QVERIFY(Utils::getImage(mFolder.filePath("missing.png")).isNull());
    }

    void picturesAreTurnedUprightByTheirOrientationTag() {
        // Width and height differ so that a quarter turn is visible: 40x20 becomes 20x40, while a
        // square would look the same either way.
        QImage image(QSize(40, 20), QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPEG"));
        // An Exif block after the start marker: orientation 6, to be turned 90 degrees clockwise.
        jpeg.insert(2, QByteArray::fromHex("ffe10022"
                                           "457869660000"
                                           "4d4d002a00000008"
                                           "0001"
                                           "011200030000000100060000"
                                           "00000000"));
        // The inserted block gives its own length as 0x22, which is 34 bytes: 2 for the length, 6
        // for the Exif name, 8 for the header, 2 for the entry count, 12 for the one entry and 4
        // for the closing offset. Adding an entry means changing that length too.
        const QString path = fixture("sideways.jpg", jpeg);
        // Control reading with the automatic turn off: the stored pixels are still 40x20, so the
        // turned size below comes from applying the tag.
        QImageReader stored(path);
        stored.setAutoTransform(false);
        QCOMPARE(stored.read().size(), QSize(40, 20));
        QCOMPARE(Utils::getImage(path).size(), QSize(20, 40));
    }

    void fileNamesOfUrlsAreDecoded() {
        // "%20" becomes a space and "%25" a percent sign, decoded once.
        QCOMPARE(Utils::getFilename(QUrl("file:///tmp/My%20File%25.pdf")), QStringLiteral("My File%.pdf"));
        // The query and the fragment are not part of the name.
        QCOMPARE(Utils::getFilename(QUrl("https://host/a/b%20c.txt?x=1#y")), QStringLiteral("b c.txt"));
        QVERIFY(Utils::fileExists(fixture("here.txt", "x")));
        QVERIFY(!Utils::fileExists(mFolder.filePath("not-here.txt")));
    }

    // The URL names the very file again, whatever the name holds; a path glued after "file:/" would lose it.
    void localFileUrlsNameTheFileAgain_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("photo.jpg");
        // In a URL put together by hand, "#" would start the fragment and cut the path off after
        // "holiday ".
        QTest::newRow("space and hash") << QStringLiteral("holiday #1 (2).png");
        // The file name really contains "%25". Unless its percent sign is encoded, the URL would
        // decode to "50% off.gif", another file.
        QTest::newRow("percent sign before digits") << QStringLiteral("50%25 off.gif");
        QTest::newRow("question mark") << QStringLiteral("why?.pdf");
        QTest::newRow("markup") << QStringLiteral("<b>bold<i>&amp;.txt");
        QTest::newRow("non-latin") << QStringLiteral("фото 山.jpg");
    }
    void localFileUrlsNameTheFileAgain() {
        QFETCH(QString, name);
        const QString path = fixture(name, "x");
        const QUrl url = Utils::getLocalFileUrl(path);
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), path);
        // The URL is also turned into text and parsed again, because a link that travels as a
        // string must still lead to the file.
        QVERIFY(QFileInfo::exists(QUrl(url.toString()).toLocalFile()));
    }
    void localFileUrlOfNoPathIsEmpty() { QVERIFY(Utils::getLocalFileUrl(QString()).isEmpty()); }

    void engineTextsSurviveTheRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("accents") << QStringLiteral("Zoë Ångström-Çelik");
        QTest::newRow("CJK") << QStringLiteral("山田太郎 <sip:yamada@例え.jp>");
        // This character takes two UTF-16 units and four bytes in UTF-8, so a conversion that
        // handles units one by one would break it.
        QTest::newRow("outside the basic plane") << QStringLiteral("party \U0001F389");
    }
    void engineTextsSurviveTheRoundTrip() {
        QFETCH(QString, text);
        const std::string engineText = Utils::toStdString(text);
        // Checks the bytes on their own: two conversions that shared the same wrong encoding would
        // still pass the round trip below.
        QCOMPARE(QByteArray::fromStdString(engineText), text.toUtf8());
        QCOMPARE(Utils::toQString(engineText), text);
    }

    // The byte 0xff never occurs in UTF-8 and becomes one U+FFFD, with its neighbours kept. The
    // literal is split because "\xffb" would be read as a single escape. The text with a NUL
    // passes its length, 3, since the constructor without one would stop after "a".
    void invalidEngineTextBecomesReplacementCharacters() {
        QCOMPARE(Utils::toQString(std::string("a\xff"
                                              "b")),
                 QStringLiteral("a\uFFFDb"));
        // A NUL inside the text is kept, not an end.
        QCOMPARE(Utils::toQString(std::string("a\0b", 3)).size(), 3);
    }

    void linksActOnlyOnAllowedSchemes_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Utils::LinkAction>("action");
        QTest::newRow("sip") << "sip:bob@quilbex7.test" << Utils::LinkAction::Call;
        QTest::newRow("sips, upper case") << "SIPS:bob@quilbex7.test" << Utils::LinkAction::Call;
        QTest::newRow("http") << "http://quilbex7.test/a" << Utils::LinkAction::Open;
        QTest::newRow("https, mixed case") << "HtTpS://quilbex7.test/a?b=c" << Utils::LinkAction::Open;
        QTest::newRow("mailto") << "mailto:ann@quilbex7.test" << Utils::LinkAction::Open;
        // The outer scheme decides: the sip address inside does not turn a mention into a call.
        QTest::newRow("mention") << "mention:sip:ann@quilbex7.test" << Utils::LinkAction::Mention;
        // The scheme is compared as a whole, so "sipx" does not pass for "sip".
        QTest::newRow("sipx is not sip") << "sipx:bob@quilbex7.test" << Utils::LinkAction::Confirm;
        QTest::newRow("file") << "file:///etc/passwd" << Utils::LinkAction::Confirm;
        QTest::newRow("smb") << "smb://server/share" << Utils::LinkAction::Confirm;
        QTest::newRow("a custom handler") << "quilbex7-config:https://x.test/c.xml" << Utils::LinkAction::Confirm;
        QTest::newRow("script") << "javascript:alert(1)" << Utils::LinkAction::Confirm;
        QTest::newRow("no scheme") << "www.quilbex7.test" << Utils::LinkAction::Confirm;
        // Without a colon there is no scheme, whatever letters the text begins with.
        QTest::newRow("sip only as a prefix of the host") << "sipper.test/x" << Utils::LinkAction::Confirm;
        // Shown without its reordering marks, the link would read otherwise than the address it opens.
        QTest::newRow("https with a right-to-left override")
            << QStringLiteral("https://127.0.0.1/\u202Egnp.exe") << Utils::LinkAction::Confirm;
        // A sip link would otherwise be a call, so a reordering mark outweighs an allowed scheme.
        QTest::newRow("sip with an isolate")
            << QStringLiteral("sip:\u2067bob\u2069@quilbex7.test") << Utils::LinkAction::Confirm;
        QTest::newRow("mailto with a right-to-left mark")
            << QStringLiteral("mailto:ann\u200F@quilbex7.test") << Utils::LinkAction::Confirm;
        // U+200D is invisible too, but it does not change the order of the text, so refusing every
        // invisible character would be too strict.
        QTest::newRow("a joiner is no reordering mark")
            << QStringLiteral("https://quilbex7.test/a\u200Db") << Utils::LinkAction::Open;
    }
    void linksActOnlyOnAllowedSchemes() {
        QFETCH(QString, link);
        QFETCH(Utils::LinkAction, action);
        QCOMPARE(Utils::getLinkAction(link), action);
    }

    void otherLinksOpenOnlyOnceConfirmed() {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        QDesktopServices::setUrlHandler("smb", &recorder, "open");
        // Without the second argument the call returns false and hands nothing to the desktop; the
        // same link goes through once that argument is true.
        QVERIFY(!Utils::openLink("smb://server/share"));
        QVERIFY(recorder.opened.isEmpty());
        QVERIFY(Utils::openLink("smb://server/share", true));
        // https needs no confirmation, so the default argument is enough.
        QVERIFY(Utils::openLink("https://quilbex7.test/page"));
        // A mention opens the contact it names in the program, never anything of the desktop.
        QVERIFY(Utils::openLink("mention:sip:ann@quilbex7.test", true));
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("smb");
        // Two entries in the order of the calls: the refused first attempt and the mention are
        // absent.
        QCOMPARE(recorder.opened, QList<QUrl>({QUrl("smb://server/share"), QUrl("https://quilbex7.test/page")}));
    }

    // The command gets its values as whole arguments: no shell reads them, and a value is not scanned again.
    void theIncomingCallCommandGetsItsValuesAsArguments_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << "alice"
                               << "Alice Liddell"
                               << QStringList{"--user", "alice", "--name=Alice Liddell", "alice:Alice Liddell"};
        QTest::newRow("shell characters stay inert")
            << "bob;rm -rf x"
            << "B&\"o\"|b $(id) `id` > out\n2"
            << QStringList{"--user", "bob;rm -rf x", "--name=B&\"o\"|b $(id) `id` > out\n2",
                           "bob;rm -rf x:B&\"o\"|b $(id) `id` > out\n2"};
        // Each value is the placeholder of the other. Replacing $1 and then $2 over the whole text
        // would turn the "$2" just inserted into "$1", so "--user" would be followed by the wrong
        // value.
        QTest::newRow("a placeholder inside a value is not replaced again")
            << "$2"
            << "$1" << QStringList{"--user", "$2", "--name=$1", "$2:$1"};
        // Empty values must not make arguments disappear: "--user" is still followed by an empty
        // one, and "$1:$2" leaves a lone colon.
        QTest::newRow("empty values") << ""
                                      << "" << QStringList{"--user", "", "--name=", ":"};
    }
    void theIncomingCallCommandGetsItsValuesAsArguments() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, arguments);
        const QString out = mFolder.filePath("arguments.out");
        // The file of the previous row would otherwise satisfy the wait below at once, and its old
        // arguments would be compared.
        QFile::remove(out);
        // The script ends each argument with a NUL, since an argument may hold spaces and line
        // breaks but never a NUL. It writes to a ".part" file and renames it at the end, so the
        // awaited file appears only when complete.
        const QString script =
            fixture("record.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.part\"\n"
                                 "mv \"$0.part\" \"" +
                                     out.toUtf8() + "\"\n");
        // A file written by fixture() is not executable, so the permission is added before the
        // start.
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The quotes around the script path and around "--name=$2" keep each as one argument. Here
        // arg() fills in the path alone; $1 and $2 are left for runCommandLine() to replace.
        Utils::runCommandLine(QStringLiteral("\"%1\" --user $1 \"--name=$2\" $1:$2").arg(script), first, second);
        // Waits for the result file itself, as the script may still be running when
        // runCommandLine() returns.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), EventTimeoutMs);
        QStringList received = QString::fromUtf8(readFile(out)).split(QChar(0));
        // Splitting after the final NUL yields one empty piece too many: four arguments give five
        // pieces. Only that last one is dropped, so arguments that are really empty stay.
        received.removeLast();
        QCOMPARE(received, arguments);
    }

    void aCommandThatCannotStartIsLogged() {
        // A pattern is used because the rest of the message is the reason for the failure, whose
        // wording is not fixed here. It still demands that some reason follows.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to start process\\. .+"));
        Utils::runCommandLine(mFolder.filePath("no-such-program") + " $1", "x", "y");
        // An empty command starts nothing and says nothing.
        Utils::runCommandLine(QString(), "x", "y");
    }

    void randomIndexesStayInRange() {
        // Zero and negative sizes give 0 instead of failing, so a caller with an empty list still
        // has to check it before using the index.
        QCOMPARE(Utils::getRandomIndex(0), 0);
        QCOMPARE(Utils::getRandomIndex(-3), 0);
        QSet<int> seen;
        for (int i = 0; i < 2000; ++i) {
            QCOMPARE(Utils::getRandomIndex(1), 0);
            const int index = Utils::getRandomIndex(7);
            QVERIFY(index >= 0 && index < 7);
            seen.insert(index);
        }
        // With 2000 even draws out of seven, missing a value is practically impossible, so this
        // shows that both ends, 0 and 6, can come up.
        QCOMPARE(seen.size(), 7);
    }

    void listsAreAppendedInOrder() {
        QCOMPARE(Utils::append({}, {1, "two"}), QVariantList({1, "two"}));
        QCOMPARE(Utils::append({"a"}, {}), QVariantList({"a"}));
        // Values already in the first list are added again, and values of different types may be
        // mixed.
        QCOMPARE(Utils::append({"a", 2}, {"a"}), QVariantList({"a", 2, "a"}));
    }

    void describesTheProductAndTheSystem() {
        // Set before the call below, because the product text includes the version of the
        // application.
        QCoreApplication::setApplicationVersion("6.1.0-beta");
        QCOMPARE(Utils::getApplicationProduct(), QStringLiteral("Quilbex7-Desktop/6.1.0-beta"));
        const QString os = Utils::getOsDescription();
        // The part before the first slash must be there and the part after it may be empty;
        // neither may contain a space.
        QVERIFY2(QRegularExpression("^[^ /]+/[^ ]*$").match(os).hasMatch(), qPrintable(os));
        QVERIFY(os.startsWith(QSysInfo::productType().replace(' ', '-') + '/'));
    }

    void describesAContactDevice() {
        const QVariantMap device = Utils::createFriendDeviceVariant(
            "Desk phone", "sip:ann@quilbex7.test;gr=1", ParlovoxEnums::SecurityLevel::EndToEndEncryptedAndVerified);
        // QVariantMap keeps its keys sorted, so the expected names are in alphabetical order, not
        // in the order of the arguments.
        QCOMPARE(device.keys(), QStringList({"address", "name", "securityLevel"}));
        QCOMPARE(device.value("name").toString(), QStringLiteral("Desk phone"));
        QCOMPARE(device.value("address").toString(), QStringLiteral("sip:ann@quilbex7.test;gr=1"));
        QCOMPARE(device.value("securityLevel").value<ParlovoxEnums::SecurityLevel>(),
                 ParlovoxEnums::SecurityLevel::EndToEndEncryptedAndVerified);
        // Fixes the number behind the enum value as well, so reordering the enum is noticed even
        // though the comparison above would still hold.
        QCOMPARE(device.value("securityLevel").toInt(), 3);
    }

    // The debug entry ends the program through the crash handler, which leaves a report.
    void aForcedCrashLeavesAReport() {
        // A folder of its own, so that the single report counted below can come only from this
        // child.
        QTemporaryDir reports;
        QVERIFY(reports.isValid());
        QProcess child;
        // Joins standard output and standard error, so the log line is found whichever of the two
        // it goes to.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--force-crash", reports.path()});
        QVERIFY(child.waitForFinished(EventTimeoutMs));
        // The child must still die from the signal after the report is written. A handler that
        // ended the program with a normal exit would fail here.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(child.readAll().contains("throwing segmentation fault for debug"), "no log line");
        const QStringList found = QDir(reports.path()).entryList({QStringLiteral("*.report")}, QDir::Files);
        QCOMPARE(found.size(), 1);
        const QByteArray report = readFile(reports.filePath(found.first()));
        // The line break is part of the search, so that a longer number starting with 11 would not
        // match.
        QVERIFY2(report.contains("signal=11\n"), report.constData());
    }
};

int main(int argc, char *argv[]) {
    // Tested before anything else is set up, so the crashing child neither creates a home folder
    // nor runs the tests. The count must be exactly 3: program, option and report folder.
    if (argc == 3 && std::strcmp(argv[1], "--force-crash") == 0) {
        QCoreApplication app(argc, argv);
        // The report is what is tested; no core file is left behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // Codes 2 and 3 tell a handler that could not be installed from a crash that did not
        // happen. Both are normal exits, so the test in the parent fails on either.
        if (!CrashHandler::install(QString::fromLocal8Bit(argv[2]), {{"test", "forceCrash"}}))
            return 2;
        Utils::forceCrash();
        return 3;
    }
    // Declared before the application and the test object, so it is destroyed after them and the
    // folder exists as long as they may use it.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Set before the application is created and before the tests ask for paths, so that avatars
    // and vCards go to the temporary folder and not to the home of whoever runs the tests.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    QGuiApplication app(argc, argv);
    UtilsFilesTest test;
    // The arguments are passed on, so the usual QTest options, such as the name of one test to
    // run, keep working.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_utilsfiles.moc"
