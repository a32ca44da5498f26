#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace parlovox::config {

enum class ReadStatus { Ok, Missing, Failed };

// Reads the whole file; on Failed, error holds the reason.
ReadStatus readWholeFile(const std::string &path, std::string &content, std::string &error);

// Creates folder and the missing ones above it with mode 0700; true when it exists at the end.
bool makePrivateFolders(const std::string &folder, std::string &error);

// Replaces path with content so that a crash at any moment leaves either the old or the new file: a 0600
// temporary "<path>.tmp-XXXXXX" in the same folder, fsync, rename, fsync of the folder. Missing parent folders
// are created with mode 0700.
bool writeFileAtomically(const std::string &path, std::string_view content, std::string &error);

// Deletes temporaries that an interrupted save of path left behind.
void removeStaleTemporaries(const std::string &path);

// Renames path to "<path>.bad-YYYYMMDD-HHMMSS" (local time of when), adding "-1", "-2", ... when taken; never
// replaces an existing file. Returns the new path, or "" with error set.
std::string moveAside(const std::string &path, std::time_t when, std::string &error);

} // namespace parlovox::config
