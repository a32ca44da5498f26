#include "media/plugin_loader.hh"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// The tables of one loaded object by which the dynamic loader itself finds the symbols it defines.
struct SymbolTables {
    const ElfW(Sym) *symbols = nullptr;
    const char *names = nullptr;
    const std::uint32_t *gnuHash = nullptr;
    const std::uint32_t *sysvHash = nullptr;
};

SymbolTables tablesOf(const dl_phdr_info &info) {
    SymbolTables tables;
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type != PT_DYNAMIC)
            continue;
        // The loader has made these addresses absolute in place; a table still relative lies below the base.
        const auto at = [&info](ElfW(Addr) address) {
            return address < info.dlpi_addr ? address + info.dlpi_addr : address;
        };
        for (auto entry = reinterpret_cast<const ElfW(Dyn) *>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_SYMTAB)
                tables.symbols = reinterpret_cast<const ElfW(Sym) *>(at(entry->d_un.d_ptr));
            else if (entry->d_tag == DT_STRTAB)
                tables.names = reinterpret_cast<const char *>(at(entry->d_un.d_ptr));
            else if (entry->d_tag == DT_GNU_HASH)
                tables.gnuHash = reinterpret_cast<const std::uint32_t *>(at(entry->d_un.d_ptr));
            else if (entry->d_tag == DT_HASH)
                tables.sysvHash = reinterpret_cast<const std::uint32_t *>(at(entry->d_un.d_ptr));
        }
    }
    return tables;
}

bool defines(const SymbolTables &tables, const ElfW(Sym) & symbol, const char *name) {
    return symbol.st_shndx != SHN_UNDEF && (symbol.st_info & 0xf) == STT_FUNC &&
           std::strcmp(tables.names + symbol.st_name, name) == 0;
}

// The object's own definition of name, looked up in its own hash table only: asked through the loader, a lookup
// also searches the object's dependencies, and takes the loader's lock for every object of the process.
const ElfW(Sym) * ownSymbol(const SymbolTables &tables, const char *name) {
    if (!tables.symbols || !tables.names)
        return nullptr;
    if (const auto *table = tables.gnuHash) {
        std::uint32_t hash = 5381;
        for (auto c = reinterpret_cast<const unsigned char *>(name); *c; ++c)
            hash = hash * 33 + *c;
        const std::uint32_t bucketCount = table[0], firstSymbol = table[1], bloomSize = table[2], bloomShift = table[3];
        const auto *bloom = reinterpret_cast<const ElfW(Addr) *>(table + 4);
        constexpr unsigned BloomBits = sizeof(ElfW(Addr)) * 8;
        const ElfW(Addr) word = bloom[(hash / BloomBits) % bloomSize];
        if (!((word >> (hash % BloomBits)) & (word >> ((hash >> bloomShift) % BloomBits)) & 1))
            return nullptr;
        const auto *buckets = reinterpret_cast<const std::uint32_t *>(bloom + bloomSize);
        const std::uint32_t *chains = buckets + bucketCount - firstSymbol;
        std::uint32_t index = buckets[hash % bucketCount];
        if (index < firstSymbol)
            return nullptr;
        for (;; ++index) {
            if ((chains[index] | 1) == (hash | 1) && defines(tables, tables.symbols[index], name))
                return &tables.symbols[index];
            if (chains[index] & 1)
                return nullptr;
        }
    }
    if (const auto *table = tables.sysvHash) {
        std::uint32_t hash = 0;
        for (auto c = reinterpret_cast<const unsigned char *>(name); *c; ++c) {
            hash = (hash << 4) + *c;
            hash = (hash ^ ((hash >> 24) & 0xf0)) & 0x0fffffff;
        }
        const std::uint32_t bucketCount = table[0];
        const std::uint32_t *buckets = table + 2, *chains = buckets + bucketCount;
        for (std::uint32_t index = buckets[hash % bucketCount]; index != STN_UNDEF; index = chains[index])
            if (defines(tables, tables.symbols[index], name))
                return &tables.symbols[index];
    }
    return nullptr;
}

int collect(dl_phdr_info *info, size_t, void *data) {
    // The program itself and the kernel's vDSO have no path of their own.
    if (!info->dlpi_name || info->dlpi_name[0] != '/')
        return 0;
    if (const auto *symbol = ownSymbol(tablesOf(*info), NF_PLUGIN_INIT_SYMBOL))
        static_cast<std::vector<nf_plugin_init_func> *>(data)->push_back(
            reinterpret_cast<nf_plugin_init_func>(info->dlpi_addr + symbol->st_value));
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
    std::vector<nf_plugin_init_func> found;
    dl_iterate_phdr(collect, &found);
    return found;
}

} // namespace parlovox::media
