#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parlovox::e2e {

// What opens one encrypted file: its own random key and nonce, and the tag (the digest) that proves the whole
// ciphertext unaltered. Never logged.
struct FileSecret {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 12> nonce{};
    std::array<std::uint8_t, 16> tag{};

    // A fresh key and nonce; the tag comes from the encryption. Nothing when the random source fails.
    static std::optional<FileSecret> fresh();
    // "aes-256-gcm:<key>:<nonce>:<tag>" in hexadecimal, as it is kept and carried.
    std::string toText() const;
    static std::optional<FileSecret> fromText(std::string_view text);
};

// AES-256-GCM over whole files, streamed in chunks between two descriptors: a file is never held in memory. The
// ciphertext is as long as the plain text; the tag travels apart from it.
class FileCipher {
public:
    static constexpr std::size_t ChunkSize = 64 * 1024;

    // Reads in to its end and writes the ciphertext to out; fills secret.tag. False on a read or write error.
    static bool encrypt(int in, int out, FileSecret &secret);
    // Reads in to its end and writes the plain text to out; false when a read or write failed or when the tag
    // does not prove the ciphertext: what was written then must not be used.
    static bool decrypt(int in, int out, const FileSecret &secret);

    // The same between files: the output is created exclusively, mode 0600, and removed when the work fails.
    static std::optional<FileSecret> encryptFile(const std::string &plainPath, const std::string &cipherPath);
    static bool decryptFile(const std::string &cipherPath, const std::string &plainPath, const FileSecret &secret);
};

// The engine's encrypted file store: files kept on this machine sealed under one key of the installation, held in
// a user-only file of the factory's data folder ("file-store.key"). A sealed file says so in its first bytes, so
// that a path alone tells whether it is sealed.
class FileStore {
public:
    // False when no data folder is set or the key cannot be made or read.
    static bool available();
    static bool isSealed(const std::string &path);
    // The size of what a sealed file of that size holds.
    static std::uint64_t plainSize(std::uint64_t sealedSize);
    // Plain text from in, sealed into out.
    static bool seal(int in, int out);
    // A file the server held encrypted (ciphertext in in) sealed into out in one pass: its plain text never
    // reaches the disk. False when it does not match its digest.
    static bool sealReceived(int in, int out, const FileSecret &secret);
    // A plain copy of a sealed file in the temporary folder, mode 0600, for the caller to delete; "" when the file
    // is not sealed or cannot be opened.
    static std::string exportPlain(const std::string &path);
};

} // namespace parlovox::e2e
