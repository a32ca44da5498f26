#pragma once

#include <string>
#include <string_view>

namespace parlovox::chat {

// A file name a peer chose, made safe to put in a folder: only its last path component ('/' or '\'), no control
// characters (C0, DEL, C1) nor bidirectional marks, cut to 255 bytes on a UTF-8 boundary; "", "." and ".."
// become "file".
std::string safeFileName(std::string_view name);

// A new empty file in folder (made user-only if need be), created exclusively and readable only by the owner; the
// descriptor, or -1. path receives its name.
int createPartFile(const std::string &folder, std::string &path);
// Gives the finished part file its place: wanted, or "name (n).ext" when that exists, never replacing anything;
// copied there when it lies on another file system. The path it got, or "" (the part file is removed either way).
std::string publishPartFile(const std::string &part, const std::string &wanted);
// Removes the part files that an engine stopped in the middle of its transfers left in folder.
void removePartFiles(const std::string &folder);
// Writes all of data to fd, going on after short writes and interruptions; false on any other failure.
bool writeAll(int fd, std::string_view data);

} // namespace parlovox::chat
