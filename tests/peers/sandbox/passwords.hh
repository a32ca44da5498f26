#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sandbox {

// The users' passwords, made at random on the first run and kept in the sandbox folder (readable by its owner
// only), so that profiles and other clients set up once go on signing in.
class Passwords {
public:
    // Throws std::runtime_error when the file cannot be read or written.
    Passwords(const std::filesystem::path &file, const std::vector<std::string> &users);

    const std::string &of(const std::string &user) const { return mPasswords.at(user); }

private:
    std::map<std::string, std::string> mPasswords;
};

} // namespace sandbox
