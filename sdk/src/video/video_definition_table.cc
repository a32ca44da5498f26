/*
 * Holds the fixed table of picture sizes and searches it by exact name or exact size; the
 * references returned stay valid until the program exits.
 */
#include "video/video_definition_table.hh"

namespace parlovox::video {

const std::vector<Definition> &definitions() {
    // The order matters: definitionNamed falls back on index 1, so "vga" must stay second.
    static const std::vector<Definition> table = {
        {"720p", 1280, 720, 1500000},
        {"vga", 640, 480, 600000},
        {"qvga", 320, 240, 250000},
        {"qcif", 176, 144, 100000},
    };
    return table;
}

const Definition &definitionNamed(const std::string &name) {
    for (const auto &definition : definitions())
        if (definition.name == name)
            return definition;
    return definitions()[1];
}

std::string nameOfSize(int width, int height) {
    for (const auto &definition : definitions())
        if (definition.width == width && definition.height == height)
            return definition.name;
    // 800x600, for example, is not in the table and gives "800x600".
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace parlovox::video
