#include <testpeers/data_dir.hh>

#include <cstdlib>

namespace testpeers {

std::filesystem::path dataDirectory() {
    // Overridable so an installed test tree can point elsewhere.
    if (const char *folder = std::getenv("TESTPEERS_DATA_DIR"); folder && *folder) {
        return folder;
    }
    return TESTPEERS_DATA_DIR;
}

} // namespace testpeers
