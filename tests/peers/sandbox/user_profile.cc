#include "user_profile.hh"

#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sandbox {

namespace {

struct Entry {
    const char *section;
    const char *key;
    std::string value;
};

std::string xmlEscaped(const std::string &text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// A file URL of an absolute path, every byte outside the unreserved set and "/" percent-encoded.
std::string fileUrl(const std::filesystem::path &path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += Hex[c >> 4];
            url += Hex[c & 15];
        }
    }
    return url;
}

void makePrivateFolder(const std::filesystem::path &folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

void writePrivateFile(const std::filesystem::path &file, const std::string &text) {
    std::ofstream out(file, std::ios::trunc);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

UserProfile::UserProfile(const std::filesystem::path &sandboxFolder, std::string user)
    : mUser(std::move(user)), mHome(sandboxFolder / mUser) {}

void UserProfile::prepare(const Servers &servers, const std::string &password, std::uint16_t sipPort, bool silent,
                          bool plainBasicRooms) const {
    for (const char *folder : {"", "config/quilbex7", "data", "cache", "state", "runtime", "tmp"})
        makePrivateFolder(mHome / folder);

    const std::string identity = "sip:" + mUser + "@" + servers.domain;
    std::vector<Entry> entries = {
        // Only loopback, on a port of this run: the account preset's random ports would leave other clients
        // guessing, and nothing here is for other machines.
        {"sip", "bind_address", "127.0.0.1"},
        {"sip", "sip_udp_port", std::to_string(sipPort)},
        {"sip", "sip_tcp_port", "-1"},
        {"sip", "sip_tls_port", "-1"},
        {"proxy_0", "reg_identity", identity},
        {"proxy_0", "reg_proxy", "sip:" + servers.registrar},
        // Presence requests too go through the registrar, rather than to a DNS look-up of the made-up domain.
        {"proxy_0", "reg_route", "sip:" + servers.registrar + ";transport=udp"},
        {"proxy_0", "reg_sendregister", "1"},
        {"proxy_0", "reg_expires", "3600"},
        {"proxy_0", "publish", "1"},
        // Such a preset names no chat server either: one-to-one conversations are basic rooms then.
        {"proxy_0", "cpim_in_basic_chat_rooms_enabled", plainBasicRooms ? "0" : "1"},
        {"proxy_0", "conference_factory_uri", plainBasicRooms ? "" : servers.chatFactory},
        {"proxy_0", "audio_video_conference_factory_uri", servers.conferenceFactory},
        {"proxy_0", "kest_server_url", plainBasicRooms ? "" : servers.keyServer},
        {"auth_info_0", "username", mUser},
        {"auth_info_0", "passwd", password},
        {"auth_info_0", "realm", servers.domain},
        {"auth_info_0", "domain", servers.domain},
        {"misc", "file_transfer_server_url", servers.fileTransfer},
        // Nothing leaves the machine.
        {"misc", "version_check_url_root", ""},
        {"misc", "log_collection_upload_server_url", ""},
        {"ui", "check_for_update_enabled", "0"},
        {"ui", "auto_check_for_update_on_start", "0"},
        // Closing the window ends this copy, and the last one ends the sandbox.
        {"ui", "exit_on_close", "1"},
        {"ui", "window_title", "Quilbex7 \xe2\x80\x94 " + mUser},
        {"app", "default_domain", servers.domain},
    };
    if (silent) {
        for (const char *device : {"capture_dev_id", "playback_dev_id", "ringer_dev_id"})
            entries.push_back({"sound", device, "Null: null"});
    }

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<config xmlns=\"https://quilbex7.test/xsds/pvconfig.xsd\">\n";
    std::string section;
    for (const auto &entry : entries) {
        if (entry.section != section) {
            if (!section.empty())
                xml += "  </section>\n";
            section = entry.section;
            xml += "  <section name=\"" + section + "\">\n";
        }
        xml += std::string("    <entry name=\"") + entry.key + "\" overwrite=\"true\">" + xmlEscaped(entry.value) +
               "</entry>\n";
    }
    xml += "  </section>\n</config>\n";
    writePrivateFile(provisioningFile(), xml);

    // The program fetches its provisioning at every start; afterwards the file is the program's own.
    const auto config = mHome / "config" / "quilbex7" / "parlovoxrc";
    if (!std::filesystem::exists(config))
        writePrivateFile(config, "[misc]\nprovisioning_uri=" + fileUrl(provisioningFile()) + "\n");
}

testpeers::Environment UserProfile::environment() const {
    return {{"HOME", mHome.string()},
            {"XDG_CONFIG_HOME", (mHome / "config").string()},
            {"XDG_DATA_HOME", (mHome / "data").string()},
            {"XDG_CACHE_HOME", (mHome / "cache").string()},
            {"XDG_STATE_HOME", (mHome / "state").string()},
            {"XDG_RUNTIME_DIR", (mHome / "runtime").string()},
            {"TMPDIR", (mHome / "tmp").string()}};
}

} // namespace sandbox
