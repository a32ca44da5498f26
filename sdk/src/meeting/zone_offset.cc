#include "meeting/zone_offset.hh"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace parlovox::meeting {

namespace {

constexpr std::size_t MaxZoneFile = 1024 * 1024;
constexpr std::size_t HeaderSize = 44;

bool plainZoneName(std::string_view zone) {
    if (zone.empty() || zone.size() > 128 || zone.front() == '/' || zone.back() == '/')
        return false;
    std::size_t start = 0;
    while (start <= zone.size()) {
        const auto end = std::min(zone.find('/', start), zone.size());
        const auto part = zone.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return std::all_of(zone.begin(), zone.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '+' || c == '/';
    });
}

std::int64_t bigEndian(const std::string &data, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    // Sign-extend what was read.
    const unsigned shift = static_cast<unsigned>(64 - 8 * size);
    return static_cast<std::int64_t>(value << shift) >> shift;
}

// The transitions and the offsets of each type of a TZif file, from its 64-bit block when it has one.
struct Zone {
    std::vector<std::int64_t> transitions;
    std::vector<std::uint8_t> types;
    std::vector<std::int64_t> offsets;

    std::int64_t offsetAt(std::int64_t utc) const {
        const auto after = std::upper_bound(transitions.begin(), transitions.end(), utc);
        if (after == transitions.begin())
            return offsets.front();
        return offsets[types[static_cast<std::size_t>(after - transitions.begin() - 1)]];
    }
};

std::optional<Zone> readZone(const std::string &data) {
    std::size_t at = 0;
    std::size_t timeSize = 4;
    for (int pass = 0; pass < 2; ++pass) {
        if (data.size() < at + HeaderSize || data.compare(at, 4, "TZif") != 0)
            return std::nullopt;
        const char version = data[at + 4];
        std::size_t counts[6];
        for (int i = 0; i < 6; ++i) {
            const auto count = bigEndian(data, at + 20 + 4 * static_cast<std::size_t>(i), 4);
            if (count < 0 || count > 100000)
                return std::nullopt;
            counts[i] = static_cast<std::size_t>(count);
        }
        const std::size_t utcCount = counts[0], stdCount = counts[1], leapCount = counts[2], timeCount = counts[3],
                          typeCount = counts[4], charCount = counts[5];
        const std::size_t block = timeCount * timeSize + timeCount + typeCount * 6 + charCount +
                                  leapCount * (timeSize + 4) + stdCount + utcCount;
        if (typeCount == 0 || data.size() < at + HeaderSize + block)
            return std::nullopt;
        if (pass == 0 && version >= '2') {
            // The 32-bit block is skipped: the 64-bit one after it covers every time.
            at += HeaderSize + block;
            timeSize = 8;
            continue;
        }
        Zone zone;
        std::size_t cursor = at + HeaderSize;
        for (std::size_t i = 0; i < timeCount; ++i, cursor += timeSize)
            zone.transitions.push_back(bigEndian(data, cursor, timeSize));
        for (std::size_t i = 0; i < timeCount; ++i, ++cursor) {
            const auto type = static_cast<std::uint8_t>(data[cursor]);
            if (type >= typeCount)
                return std::nullopt;
            zone.types.push_back(type);
        }
        for (std::size_t i = 0; i < typeCount; ++i, cursor += 6)
            zone.offsets.push_back(bigEndian(data, cursor, 4));
        if (!std::is_sorted(zone.transitions.begin(), zone.transitions.end()))
            return std::nullopt;
        return zone;
    }
    return std::nullopt;
}

} // namespace

std::optional<time_t> utcOfLocalTime(time_t local, std::string_view zone, const std::string &folder) {
    if (!plainZoneName(zone))
        return std::nullopt;
    std::ifstream file(folder + "/" + std::string(zone), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string data;
    data.resize(MaxZoneFile);
    file.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(file.gcount()));
    const auto parsed = readZone(data);
    if (!parsed)
        return std::nullopt;
    // The offset at the instant the wall clock shows, found from a first guess; a time skipped or repeated by a
    // change of offset lands on one of its two readings.
    const auto guess = static_cast<std::int64_t>(local) - parsed->offsetAt(local);
    return static_cast<time_t>(static_cast<std::int64_t>(local) - parsed->offsetAt(guess));
}

} // namespace parlovox::meeting
