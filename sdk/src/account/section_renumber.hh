#pragma once

#include <string>

namespace parlovox::config {
class FileConfig;
}

namespace parlovox::account {

// Drops section proxy_<index> of count account sections and moves each later one down by one, every key with
// it (the program's own keys included), so proxy_<n> stays the n-th account. False when the file cannot be read.
bool removeAccountSection(config::FileConfig &config, int index, int count);

} // namespace parlovox::account
