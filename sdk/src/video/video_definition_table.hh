#pragma once

#include <string>
#include <vector>

namespace parlovox::video {

// The picture sizes a call sends, largest first, with the bit rate each is sent at when the link allows.
struct Definition {
    std::string name;
    int width;
    int height;
    int bitRate;
};

const std::vector<Definition> &definitions();
// By name; the default ("vga") for an unknown one.
const Definition &definitionNamed(const std::string &name);
// The name of a received size: its table name, else "WIDTHxHEIGHT".
std::string nameOfSize(int width, int height);

} // namespace parlovox::video
