#pragma once

#include <optional>
#include <string>
#include <vector>

namespace parlovox::config {

struct XmlEntry {
    std::string section;
    std::string key;
    std::string value;
    bool overwrite = false;
};

// Entries of a configuration fragment: root "config" (any namespace), "section name=", "entry name=
// overwrite=". Nothing when the file is missing, not well-formed or has another root. No network, no DTD and
// no external entity is ever loaded.
std::optional<std::vector<XmlEntry>> readXmlFragment(const std::string &path);

} // namespace parlovox::config
