#include "Locale.hpp"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace Locale {
void useUtf8() {
    // Take the user's locale; when it is not a UTF-8 one, fall back to C.UTF-8.
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_ALL, "C.UTF-8");
}
} // namespace Locale
