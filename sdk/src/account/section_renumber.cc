/*
 * Closes the gap an account leaves by copying the later sections one place down. The copies come
 * from a parse of the file that sync() has just written, not from the live configuration, so
 * clearing a section there cannot disturb its source.
 */
#include "account/section_renumber.hh"

#include <variant>

#include "account/params_codec.hh"
#include "config/file_config.hh"
#include "config/file_io.hh"
#include "config/ini_document.hh"

namespace parlovox::account {

bool removeAccountSection(config::FileConfig &config, int index, int count) {
    // The key list of a section lives in the file: write it out and read it back.
    config::IniDocument document;
    if (!config.path().empty() && config.sync() == 0) {
        std::string content, error;
        if (config::readWholeFile(config.path(), content, error) != config::ReadStatus::Ok)
            return false;
        auto parsed = config::IniDocument::parse(content);
        if (auto *doc = std::get_if<config::IniDocument>(&parsed))
            document = std::move(*doc);
        else
            return false;
    }
    // For index 1 and count 4, section 2 goes to 1 and 3 to 2; the last round only clears 3.
    // Clearing first keeps old keys from mixing with the copied ones.
    for (int i = index; i < count; ++i) {
        const std::string target = accountSection(i);
        config.cleanSection(target);
        if (i + 1 >= count)
            break;
        const std::string source = accountSection(i + 1);
        for (const auto &key : document.keys(source))
            if (const std::string *value = document.find(source, key))
                config.setString(target, key, *value);
    }
    return true;
}

} // namespace parlovox::account
