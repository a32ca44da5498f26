#pragma once

#include <string>
#include <vector>

#include <nuvaflux2/nuvaflux2.h>

namespace parlovox::media {

// Loads every shared library (".so", or ".so." and a version) of a folder into the process, for good. Returns the
// names of those that failed, with the loader's reason; a missing folder loads nothing.
std::vector<std::string> loadPluginFolder(const std::string &folder);

// The init function of every library in the process that exports its own NF_PLUGIN_INIT_SYMBOL, in load order.
std::vector<nf_plugin_init_func> pluginsInProcess();

} // namespace parlovox::media
