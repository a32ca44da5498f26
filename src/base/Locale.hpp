#pragma once

namespace Locale {
// Makes the C runtime's narrow-character functions use UTF-8 in the calling thread's process.
void useUtf8();
} // namespace Locale
