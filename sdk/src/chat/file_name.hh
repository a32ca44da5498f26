#pragma once

#include <string>
#include <string_view>

namespace parlovox::chat {

// A file name a peer chose, made safe to put in a folder: only its last path component ('/' or '\'), no control
// characters (C0, DEL, C1) nor bidirectional marks, cut to 255 bytes on a UTF-8 boundary; "", "." and ".."
// become "file".
std::string safeFileName(std::string_view name);

// A new empty file beside wanted, made exclusively and readable only by the owner until it is published; the
// descriptor, or -1. path receives its name.
int createPartFile(const std::string &wanted, std::string &path);
// Gives the finished part file its place: wanted, or "name (n).ext" when that exists, never replacing anything.
// The path it got, or "" (the part file is then removed).
std::string publishPartFile(const std::string &part, const std::string &wanted);

} // namespace parlovox::chat
