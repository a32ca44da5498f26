/*
 * Encrypts files with AES-256-GCM in two forms. FileCipher uses a fresh key per file and hands
 * key, nonce and tag back in a FileSecret, outside the file; FileStore seals files under one key
 * kept in the data folder and stores mark, nonce and tag in the file itself. Both stream chunk by
 * chunk through the same helpers, on descriptors the caller opens and closes. Decrypted bytes are
 * written out before the tag at the end has been checked, so whatever was written has to be
 * discarded when a call fails.
 */
#include "e2e/file_cipher.hh"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <parlovox/factory.hh>

#include "e2e/log_domain.hh"
#include "logging/log.hh"
#include "text/hex.hh"

namespace parlovox::e2e {

namespace {

// Leads the text form of a secret; fromText refuses any other name.
constexpr std::string_view Algorithm = "aes-256-gcm";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Takes exactly two digits per byte, so a 32-byte key needs 64 characters. "a3" becomes 10 * 16 +
// 3 = 163. On failure out may already hold the bytes before the bad digit, so callers drop it.
template <std::size_t N> bool fromHex(std::string_view text, std::array<std::uint8_t, N> &out) {
    if (text.size() != 2 * N)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        const int high = text::hexValue(text[2 * i]);
        const int low = text::hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

// A short read is no end: only 0 is.
ssize_t readSome(int fd, unsigned char *buffer, std::size_t size) {
    for (;;) {
        const auto got = ::read(fd, buffer, size);
        // A signal can interrupt the read before any byte has come; callers take a negative result
        // as a failure, so this case is tried again here.
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

// write may take only part of the data, so the rest is offered again until nothing is left. A size
// of 0 succeeds without a call, which the final cipher steps rely on when they have no bytes to
// add.
bool writeAll(int fd, const unsigned char *data, std::size_t size) {
    while (size > 0) {
        const auto written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads in, up to limit bytes when there is one, chunk by chunk, through step.
bool pump(int in, std::optional<std::uint64_t> limit,
          const std::function<bool(const unsigned char *, std::size_t)> &step) {
    std::vector<unsigned char> chunk(FileCipher::ChunkSize);
    for (;;) {
        // With a limit the last read is cut to what remains, which leaves the descriptor exactly
        // behind the limited part. With a limit of 100 and reads of 60 and 40, the third round
        // wants 0 bytes and ends in success. A limit of 0 succeeds without reading.
        std::size_t wanted = chunk.size();
        if (limit)
            wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *limit));
        if (wanted == 0)
            return true;
        const auto got = readSome(in, chunk.data(), wanted);
        // The end of the input is a failure while limited bytes are still owed, but the normal
        // finish when there is no limit.
        if (got < 0 || (got == 0 && limit))
            return false;
        if (got == 0)
            return true;
        if (limit)
            *limit -= static_cast<std::uint64_t>(got);
        if (!step(chunk.data(), static_cast<std::size_t>(got)))
            return false;
    }
}

// One cipher pass: what goes through it comes out in out.
bool update(EVP_CIPHER_CTX *context, bool encrypting, const unsigned char *data, std::size_t size,
            std::vector<unsigned char> &out) {
    // The 16 spare bytes are room for one more cipher block, as the general EVP interface asks
    // for; afterwards the buffer shrinks to what really came out.
    out.resize(size + 16);
    int length = 0;
    const int ok = encrypting ? EVP_EncryptUpdate(context, out.data(), &length, data, static_cast<int>(size))
                              : EVP_DecryptUpdate(context, out.data(), &length, data, static_cast<int>(size));
    out.resize(ok == 1 ? static_cast<std::size_t>(length) : 0);
    return ok == 1;
}

// The output buffer is reused and written out before the next chunk is read, so memory use does
// not grow with the file. The final step and the tag are left to the caller.
bool stream(EVP_CIPHER_CTX *context, int in, int out, bool encrypting,
            std::optional<std::uint64_t> limit = std::nullopt) {
    std::vector<unsigned char> done;
    return pump(in, limit, [&](const unsigned char *data, std::size_t size) {
        return update(context, encrypting, data, size, done) && writeAll(out, done.data(), done.size());
    });
}

// Gives an empty pointer on any failure, so callers have one thing to test.
CipherContext start(const FileSecret &secret, bool encrypting) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        return context;
    const auto init = encrypting ? EVP_EncryptInit_ex : EVP_DecryptInit_ex;
    // The order matters: the cipher is chosen first, then the nonce length is set for it, and only
    // then are key and nonce loaded.
    if (init(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(secret.nonce.size()), nullptr) !=
            1 ||
        init(context.get(), nullptr, nullptr, secret.key.data(), secret.nonce.data()) != 1)
        context.reset();
    return context;
}

int createOutput(const std::string &path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

} // namespace

// Only key and nonce are filled with random bytes; the tag means something only after an
// encryption has set it.
std::optional<FileSecret> FileSecret::fresh() {
    FileSecret secret;
    if (RAND_bytes(secret.key.data(), static_cast<int>(secret.key.size())) != 1 ||
        RAND_bytes(secret.nonce.data(), static_cast<int>(secret.nonce.size())) != 1)
        return std::nullopt;
    return secret;
}

// Four fields joined by colons: algorithm, key, nonce and tag, the last three in hex. The text
// contains the key itself, so whoever holds it can decrypt the file.
std::string FileSecret::toText() const {
    return std::string(Algorithm) + ":" + text::toHex(key) + ":" + text::toHex(nonce) + ":" + text::toHex(tag);
}

std::optional<FileSecret> FileSecret::fromText(std::string_view text) {
    FileSecret secret;
    // Cuts the next field off the front of text and reports whether a colon followed it. What
    // remains after three calls is the tag, so a further colon ends up in the tag and makes
    // fromHex fail.
    const auto take = [&](std::string_view &field) {
        const auto colon = text.find(':');
        field = text.substr(0, colon);
        text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
        return colon != std::string_view::npos;
    };
    std::string_view algorithm, key, nonce;
    if (!take(algorithm) || algorithm != Algorithm || !take(key) || !take(nonce) || !fromHex(key, secret.key) ||
        !fromHex(nonce, secret.nonce) || !fromHex(text, secret.tag))
        return std::nullopt;
    return secret;
}

// Expects key and nonce to be set in the secret and fills in its tag, which exists only after the
// final step. Without that tag the output cannot be decrypted by decrypt.
bool FileCipher::encrypt(int in, int out, FileSecret &secret) {
    auto context = start(secret, true);
    if (!context || !stream(context.get(), in, out, true))
        return false;
    unsigned char rest[16];
    int length = 0;
    return EVP_EncryptFinal_ex(context.get(), rest, &length) == 1 &&
           writeAll(out, rest, static_cast<std::size_t>(length)) &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(secret.tag.size()),
                               secret.tag.data()) == 1;
}

bool FileCipher::decrypt(int in, int out, const FileSecret &secret) {
    auto context = start(secret, false);
    if (!context || !stream(context.get(), in, out, false))
        return false;
    // A copy, because the OpenSSL call takes a pointer to non-const data while the secret is
    // const.
    auto tag = secret.tag;
    unsigned char rest[16];
    int length = 0;
    // The expected tag has to be set before the final step, since that step compares it. A wrong
    // key, nonce or tag, or a changed byte, shows up only here, when the plain bytes are already
    // in out.
    return EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag.size()), tag.data()) == 1 &&
           EVP_DecryptFinal_ex(context.get(), rest, &length) == 1 &&
           writeAll(out, rest, static_cast<std::size_t>(length));
}

std::optional<FileSecret> FileCipher::encryptFile(const std::string &plainPath, const std::string &cipherPath) {
    const int in = ::open(plainPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return std::nullopt;
    // The output must not exist yet: creation is exclusive, so an existing file is left alone and
    // the call fails. That is also why the unlink further down can only hit a file made by this
    // call.
    const int out = createOutput(cipherPath);
    if (out < 0) {
        ::close(in);
        return std::nullopt;
    }
    auto secret = FileSecret::fresh();
    const bool ok = secret && encrypt(in, out, *secret);
    ::close(in);
    // The close comes first in the condition so that it runs even after a failure. Its result
    // counts as well, because a write error may be reported only at that point.
    if (::close(out) != 0 || !ok) {
        ::unlink(cipherPath.c_str());
        log(LogLevel::Warning, LogDomain, "cannot encrypt " + plainPath);
        return std::nullopt;
    }
    return secret;
}

bool FileCipher::decryptFile(const std::string &cipherPath, const std::string &plainPath, const FileSecret &secret) {
    const int in = ::open(cipherPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = createOutput(plainPath);
    if (out < 0) {
        ::close(in);
        return false;
    }
    const bool ok = decrypt(in, out, secret);
    ::close(in);
    // Removing the output here is what keeps plain bytes that failed the tag check from being left
    // behind.
    if (::close(out) != 0 || !ok) {
        ::unlink(plainPath.c_str());
        log(LogLevel::Warning, LogDomain, "cannot decrypt " + cipherPath + ": damaged or not the file's key");
        return false;
    }
    return true;
}

namespace {

constexpr std::string_view SealMagic = "PVXSEAL1";
// Layout of a sealed file: 8 bytes of mark, 12 of nonce, the encrypted body, 16 of tag. The
// numbers have to match the nonce and tag sizes that startSealed and finishSealed write.
constexpr std::size_t SealHeader = SealMagic.size() + 12;
constexpr std::size_t SealTrailer = 16;

std::string storeKeyPath() {
    const std::string data = Factory::get()->getDataDir();
    return data.empty() ? std::string() : (std::filesystem::path(data) / "file-store.key").string();
}

// The installation's store key, made at the first use.
std::optional<std::array<std::uint8_t, 32>> storeKey() {
    const std::string path = storeKeyPath();
    if (path.empty())
        return std::nullopt;
    std::array<std::uint8_t, 32> key{};
    // Missing folders are made user-only, like the engine's other private folders.
    std::filesystem::path folder;
    // Each level of the path is tried from the top. For a folder that already exists mkdir fails
    // without changing its mode, and that result is ignored; a folder that is really missing shows
    // up when the key file is opened.
    for (const auto &part : std::filesystem::path(path).parent_path()) {
        folder /= part;
        ::mkdir(folder.c_str(), 0700);
    }
    // Exclusive creation lets only one caller make the key. When the file is already there this
    // open fails and the existing key is read below, so it is never overwritten, which would leave
    // files sealed earlier unreadable.
    if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
        const auto fresh = FileSecret::fresh();
        const std::string text = fresh ? text::toHex(fresh->key) : std::string();
        const bool ok = fresh && writeAll(fd, reinterpret_cast<const unsigned char *>(text.data()), text.size());
        // A key file that could not be written completely is removed, so that the next call can
        // start over instead of finding half a key.
        if (::close(fd) != 0 || !ok) {
            ::unlink(path.c_str());
            return std::nullopt;
        }
    }
    // The key is read back even when it has just been made, so both ways return what the file
    // holds: 64 hex digits for 32 bytes. A shorter file or a wrong digit gives nothing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    unsigned char text[64];
    std::size_t have = 0;
    while (have < sizeof text) {
        const auto got = readSome(fd, text + have, sizeof text - have);
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (have != sizeof text || !fromHex(std::string_view(reinterpret_cast<const char *>(text), have), key))
        return std::nullopt;
    return key;
}

bool readExactly(int fd, unsigned char *buffer, std::size_t size) {
    while (size > 0) {
        const auto got = readSome(fd, buffer, size);
        if (got <= 0)
            return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Starts a sealed file in out: its mark and a fresh nonce; the secret to seal with.
std::optional<FileSecret> startSealed(int out) {
    const auto key = storeKey();
    if (!key)
        return std::nullopt;
    auto secret = FileSecret::fresh();
    if (!secret)
        return std::nullopt;
    // The random key from fresh is replaced by the store key, but the random nonce stays. Every
    // file shares that key, and GCM must not see the same nonce twice under one key.
    secret->key = *key;
    if (!writeAll(out, reinterpret_cast<const unsigned char *>(SealMagic.data()), SealMagic.size()) ||
        !writeAll(out, secret->nonce.data(), secret->nonce.size()))
        return std::nullopt;
    return secret;
}

// The tag goes last because it is known only once the whole body has been encrypted; exportPlain
// looks for it in the final 16 bytes.
bool finishSealed(EVP_CIPHER_CTX *context, int out, FileSecret &secret) {
    unsigned char rest[16];
    int length = 0;
    return EVP_EncryptFinal_ex(context, rest, &length) == 1 && writeAll(out, rest, static_cast<std::size_t>(length)) &&
           EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, static_cast<int>(secret.tag.size()), secret.tag.data()) ==
               1 &&
           writeAll(out, secret.tag.data(), secret.tag.size());
}

} // namespace

// Asking has a side effect: the first call creates the key file, and its folders if they are
// missing.
bool FileStore::available() {
    return storeKey().has_value();
}

// Looks only at the mark, without key or tag, so true does not promise that the file will open.
// Anything but a regular file, or a file shorter than the mark, is not sealed.
bool FileStore::isSealed(const std::string &path) {
    // Not waiting at the open: a named pipe would hold the engine until someone wrote into it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    unsigned char mark[SealMagic.size()];
    const bool sealed = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && readExactly(fd, mark, sizeof mark) &&
                        std::string_view(reinterpret_cast<char *>(mark), sizeof mark) == SealMagic;
    ::close(fd);
    return sealed;
}

// The body is as long as the plain content, so only the 20 bytes in front and the 16 behind come
// off: 136 gives 100. Sizes below 36 give 0 instead of wrapping around.
std::uint64_t FileStore::plainSize(std::uint64_t sealedSize) {
    return sealedSize >= SealHeader + SealTrailer ? sealedSize - SealHeader - SealTrailer : 0;
}

// The mark and nonce may already be in out when a later step fails, so after false the caller has
// to throw the output away.
bool FileStore::seal(int in, int out) {
    auto secret = startSealed(out);
    auto context = secret ? start(*secret, true) : CipherContext(nullptr, &EVP_CIPHER_CTX_free);
    return context && stream(context.get(), in, out, true) && finishSealed(context.get(), out, *secret);
}

// Moves a file from its own key to the store key in one pass. The plain bytes exist only in
// memory: each chunk is decrypted, sealed again and written before the next one is read.
bool FileStore::sealReceived(int in, int out, const FileSecret &secret) {
    auto sealing = startSealed(out);
    auto sealer = sealing ? start(*sealing, true) : CipherContext(nullptr, &EVP_CIPHER_CTX_free);
    auto opener = start(secret, false);
    if (!sealer || !opener)
        return false;
    std::vector<unsigned char> plain, sealed;
    const bool streamed = pump(in, std::nullopt, [&](const unsigned char *data, std::size_t size) {
        return update(opener.get(), false, data, size, plain) &&
               update(sealer.get(), true, plain.data(), plain.size(), sealed) &&
               writeAll(out, sealed.data(), sealed.size());
    });
    auto tag = secret.tag;
    unsigned char rest[16];
    int length = 0;
    // The received file's tag is checked before finishSealed runs, so damaged input never gets a
    // closing tag and its output cannot be opened later. The final decryption step must yield no
    // bytes, as they would not have gone through the sealer.
    return streamed &&
           EVP_CIPHER_CTX_ctrl(opener.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag.size()), tag.data()) == 1 &&
           EVP_DecryptFinal_ex(opener.get(), rest, &length) == 1 && length == 0 &&
           finishSealed(sealer.get(), out, *sealing);
}

// Decrypts a sealed file into a new temporary file and returns its path, or an empty string on
// failure. A successful copy stays on disk after the return.
std::string FileStore::exportPlain(const std::string &path) {
    const auto key = storeKey();
    const int in = key ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (in < 0)
        return {};
    struct stat info {};
    unsigned char mark[SealMagic.size()];
    FileSecret secret;
    secret.key = *key;
    // The size is checked first so that the subtraction for the body cannot wrap. The reads then
    // leave the descriptor just behind the nonce, where the body starts.
    const bool sealed = ::fstat(in, &info) == 0 &&
                        static_cast<std::uint64_t>(info.st_size) >= SealHeader + SealTrailer &&
                        readExactly(in, mark, sizeof mark) &&
                        std::string_view(reinterpret_cast<char *>(mark), sizeof mark) == SealMagic &&
                        readExactly(in, secret.nonce.data(), secret.nonce.size());
    if (!sealed) {
        ::close(in);
        return {};
    }
    // The copy keeps the file's extension, so that the desktop opens it with the right program.
    const std::string extension = std::filesystem::path(path).extension().string();
    std::string copy = (std::filesystem::temp_directory_path() / "parlovox-plain-XXXXXX").string() + extension;
    // mkostemps replaces the six X in place, so copy holds the real name afterwards. It needs the
    // length of what follows them, 4 for ".pdf", to find them.
    const int out = ::mkostemps(copy.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    bool ok = false;
    if (out >= 0) {
        auto context = start(secret, false);
        const std::uint64_t body = static_cast<std::uint64_t>(info.st_size) - SealHeader - SealTrailer;
        unsigned char rest[16];
        int length = 0;
        // The limit stops the stream in front of the tag, which is then read from the same
        // descriptor. For a file of 136 bytes, 100 are decrypted and the last 16 are compared as
        // the tag.
        ok = context && stream(context.get(), in, out, false, body) &&
             readExactly(in, secret.tag.data(), secret.tag.size()) &&
             EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(secret.tag.size()),
                                 secret.tag.data()) == 1 &&
             EVP_DecryptFinal_ex(context.get(), rest, &length) == 1 &&
             writeAll(out, rest, static_cast<std::size_t>(length));
        // The close stands before ok so that it runs even after a failed decryption.
        ok = ::close(out) == 0 && ok;
        if (!ok)
            ::unlink(copy.c_str());
    }
    ::close(in);
    if (!ok) {
        log(LogLevel::Warning, LogDomain, "cannot open the stored file " + path);
        return {};
    }
    return copy;
}

} // namespace parlovox::e2e
