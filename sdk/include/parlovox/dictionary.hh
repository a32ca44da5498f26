#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace parlovox {

// Texts by key, keys in the order they were first set (e.g. the fields a service refused and why).
class Dictionary {
public:
    std::list<std::string> getKeys() const;
    // "" when the key is absent.
    std::string getString(const std::string &key) const;
    void setString(const std::string &key, const std::string &value);
    bool hasKey(const std::string &key) const;

private:
    std::vector<std::pair<std::string, std::string>> mEntries;
};

} // namespace parlovox
