#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace parlovox::config {

// An INI text held in file order: sections, their entries and comments. Values round-trip exactly through
// serialize() and parse(), whatever bytes they hold; comments are kept, blank lines are not.
class IniDocument {
public:
    struct ParseError {
        std::size_t line = 0; // 1-based; 0 for faults of the whole text
        std::string reason;
    };
    using ParseResult = std::variant<IniDocument, ParseError>;

    static ParseResult parse(std::string_view text);
    std::string serialize() const;

    const std::string *find(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    std::vector<std::string> sectionNames() const;
    // Keys of a section in file order.
    std::vector<std::string> keys(std::string_view section) const;
    bool empty() const { return mSections.empty(); }

    // Returns false when the value was already there.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    bool erase(std::string_view section, std::string_view key);
    bool eraseSection(std::string_view section);

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    using Index = std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>>;

    struct Line {
        std::string key; // the whole text for a comment
        std::string value;
        bool comment = false;
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
        Index keyIndex;
        void reindex();
    };

    Section *findSection(std::string_view name);
    const Section *findSection(std::string_view name) const;
    Section &sectionFor(std::string_view name);
    void reindex();

    std::vector<std::string> mLeadingComments;
    std::vector<Section> mSections;
    Index mSectionIndex;
};

// Escaping used by the writer; exposed for tests.
enum class IniField { Section, Key, Value };
std::string encodeIniField(std::string_view text, IniField field);
std::string decodeIniField(std::string_view text, IniField field);

bool isValidUtf8(std::string_view text, std::size_t *badOffset = nullptr);

} // namespace parlovox::config
