#include "core/system_library.hh"

#include <dlfcn.h>

namespace parlovox::core {

SystemLibrary::SystemLibrary(const char *soname) : mHandle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (!mHandle) {
        const char *reason = ::dlerror();
        mError = reason ? reason : std::string(soname) + ": cannot be opened";
    }
}

void *SystemLibrary::symbol(const char *name) {
    if (!mHandle)
        return nullptr;
    ::dlerror();
    void *found = ::dlsym(mHandle, name);
    if (!found) {
        const char *reason = ::dlerror();
        mError = reason ? reason : std::string(name) + ": no such symbol";
    }
    return found;
}

} // namespace parlovox::core
