#include "media/plugin_loader.hh"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace parlovox::media {

namespace {

// "libx.so" or "libx.so.1.2"; not a pending update such as "libx.so.in".
bool isSharedLibraryName(const std::string &name) {
    const auto at = name.rfind(".so");
    if (at == std::string::npos || at == 0)
        return false;
    const std::string version = name.substr(at + 3);
    return version.empty() || (version[0] == '.' && version.find_first_not_of(".0123456789") == std::string::npos);
}

struct LoadedObject {
    std::string path;
    ElfW(Addr) base;
};

int collect(dl_phdr_info *info, size_t, void *data) {
    // The program itself and the kernel's vDSO have no path of their own.
    if (info->dlpi_name && info->dlpi_name[0] == '/')
        static_cast<std::vector<LoadedObject> *>(data)->push_back({info->dlpi_name, info->dlpi_addr});
    return 0;
}

} // namespace

std::vector<std::string> loadPluginFolder(const std::string &folder) {
    std::vector<std::string> failures;
    std::error_code error;
    std::error_code entryError;
    std::vector<std::filesystem::path> paths;
    // Stepped with error codes: a folder that goes away midway ends the walk instead of throwing.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_regular_file(entryError) && isSharedLibraryName(entry->path().filename().string()))
            paths.push_back(entry->path());
    std::sort(paths.begin(), paths.end());
    for (const auto &path : paths)
        if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            const char *reason = dlerror();
            failures.push_back(path.filename().string() + ": " + (reason ? reason : "not loadable"));
        }
    return failures;
}

std::vector<nf_plugin_init_func> pluginsInProcess() {
    std::vector<LoadedObject> objects;
    dl_iterate_phdr(collect, &objects);
    std::vector<nf_plugin_init_func> found;
    for (const auto &object : objects) {
        void *handle = dlopen(object.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            continue;
        // dlsym also searches the library's dependencies: the symbol counts only when it is the library's own.
        void *symbol = dlsym(handle, NF_PLUGIN_INIT_SYMBOL);
        Dl_info where{};
        if (symbol && dladdr(symbol, &where) && where.dli_fname && object.path == where.dli_fname)
            found.push_back(reinterpret_cast<nf_plugin_init_func>(symbol));
        dlclose(handle);
    }
    return found;
}

} // namespace parlovox::media
