/*
 * Keeps one password per user across runs in a plain text file, one "user password" line each. The
 * constructor loads the lines already there, draws a random password for each listed user who has
 * none, and rewrites the file only when it added one.
 */
#include "passwords.hh"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace sandbox {

namespace {

std::string randomPassword() {
    static constexpr char Letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device source;
    // The bounds are inclusive and sizeof counts the closing NUL: 56 characters make a size of 57,
    // so the last index is 55.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(Letters) - 2);
    std::string password;
    for (int i = 0; i < 16; ++i)
        password += Letters[pick(source)];
    return password;
}

} // namespace

Passwords::Passwords(const std::filesystem::path &file, const std::vector<std::string> &users) {
    if (std::ifstream in(file); in) {
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string user, password;
            if (fields >> user >> password)
                mPasswords[user] = password;
        }
    }
    bool added = false;
    for (const auto &user : users) {
        if (!mPasswords.count(user)) {
            mPasswords[user] = randomPassword();
            added = true;
        }
    }
    if (!added)
        return;
    std::ofstream out(file, std::ios::trunc);
    // Closed to others before a password is in it.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The whole map is written, so entries for users outside the list survive the truncation.
    for (const auto &[user, password] : mPasswords)
        out << user << ' ' << password << '\n';
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace sandbox
