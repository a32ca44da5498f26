#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlovox::config {

struct XmlEntry {
    std::string section;
    std::string key;
    std::string value;
    bool overwrite = false;
};

// Entries of a configuration fragment: root "config" (any namespace), "section name=", "entry name=
// overwrite=". Nothing when the file is missing, not well-formed, declares entities or has another root. No
// network, no DTD and no entity is ever loaded.
std::optional<std::vector<XmlEntry>> readXmlFragment(const std::string &path);
// The same for a fragment held in memory, which never touches the disk.
std::optional<std::vector<XmlEntry>> readXmlFragmentText(std::string_view content);

} // namespace parlovox::config
