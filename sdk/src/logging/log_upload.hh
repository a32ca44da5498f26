#pragma once

#include <optional>
#include <string>
#include <vector>

#include "http/client.hh"

namespace parlovox::logging {

// The log files, oldest first, with every line that could hold a secret passed through the SIP redaction once
// more, as one gzip member. Empty with error set when a file cannot be read or compression fails.
std::string compressLogs(const std::vector<std::string> &newestFirst, std::string &error);

// A multipart/form-data POST of one file field to url.
http::Request logUploadRequest(const std::string &url, const std::string &schemes, const std::string &fileName,
                               const std::string &gzipped);

// Where the server says the uploaded file is: its Location header, else the first line of a plain-text body when
// it is an http(s) address. Empty when it says neither.
std::string uploadedFileUrl(const http::Response &response);

} // namespace parlovox::logging
