/*
 * Packs log files into one gzip body, wraps it in an HTTP request and reads the server's answer.
 * compressLogs goes through the files line by line, sends suspicious lines to sip::redactSecrets
 * and feeds the text in chunks to a GzipWriter. Its result fits the gzipped argument of
 * logUploadRequest, and uploadedFileUrl takes the response to that request. The three functions
 * share no state, so the caller carries the data from one to the next.
 */
#include "logging/log_upload.hh"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>

#include <zlib.h>

#include "sip/log_redaction.hh"

namespace parlovox::logging {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The regular expressions are slow on megabytes of logs: only lines with one of these words go through them.
bool mayHoldSecret(std::string_view line) {
    // Entries must be lower case, since the line is lowered before the search. A line without any
    // of these words goes into the archive as it is, so a new kind of secret needs its word here
    // as well as a redaction rule.
    static constexpr std::array<std::string_view, 7> Words = {"authoriz", "response", "password", "passwd",
                                                              "ha1",      "token",    "inline:"};
    const std::string text = lower(line);
    return std::any_of(Words.begin(), Words.end(),
                       [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

// One deflate stream fed by several add calls, the final one with last set, then emptied by take.
// Failure sticks: once mOk is false each later add returns false, which is why compressLogs can
// ignore the result of the add in its line loop.
class GzipWriter {
public:
    GzipWriter() {
        // 16 + 15 window bits: a gzip header and trailer around the deflate stream.
        mOk = deflateInit2(&mStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~GzipWriter() { deflateEnd(&mStream); }
    GzipWriter(const GzipWriter &) = delete;
    GzipWriter &operator=(const GzipWriter &) = delete;

    bool add(std::string_view data, bool last) {
        if (!mOk)
            return false;
        mStream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        mStream.avail_in = static_cast<uInt>(data.size());
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        std::array<char, 64 * 1024> buffer;
        int result = Z_OK;
        // A full output buffer means deflate may hold more, so it runs again; with Z_FINISH it
        // runs until Z_STREAM_END, or the trailer would be cut off. An add with no data may yield
        // Z_BUF_ERROR, which is no failure in zlib.
        do {
            mStream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            mStream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&mStream, flush);
            if (result == Z_STREAM_ERROR)
                return mOk = false;
            mOut.append(buffer.data(), buffer.size() - mStream.avail_out);
        } while (mStream.avail_out == 0 || (last && result != Z_STREAM_END));
        return true;
    }
    std::string take() { return std::move(mOut); }

private:
    z_stream mStream{};
    bool mOk = false;
    std::string mOut;
};

} // namespace

std::string compressLogs(const std::vector<std::string> &newestFirst, std::string &error) {
    GzipWriter gzip;
    for (auto file = newestFirst.rbegin(); file != newestFirst.rend(); ++file) {
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            error = "cannot read " + *file;
            return {};
        }
        std::string chunk;
        // getline strips the newline, so one is put back; a last line that had none gains one.
        for (std::string line; std::getline(in, line);) {
            chunk += mayHoldSecret(line) ? sip::redactSecrets(line) : line;
            chunk += '\n';
            // Passing on text in pieces of about 256 KiB keeps memory use independent of the file
            // size.
            if (chunk.size() >= 256 * 1024) {
                gzip.add(chunk, false);
                chunk.clear();
            }
        }
        if (!gzip.add(chunk, false)) {
            error = "compression failed";
            return {};
        }
    }
    if (!gzip.add({}, true)) {
        error = "compression failed";
        return {};
    }
    return gzip.take();
}

http::Request logUploadRequest(const std::string &url, const std::string &schemes, const std::string &fileName,
                               const std::string &gzipped) {
    // The gzip bytes are not searched for the boundary; its random part makes a clash unlikely.
    std::random_device random;
    std::ostringstream boundary;
    boundary << "----parlovox-logs-" << std::hex << random() << random();
    http::Request request;
    request.url = url;
    request.method = "POST";
    request.schemes = schemes;
    request.headers = {"Content-Type: multipart/form-data; boundary=" + boundary.str()};
    request.body = "--" + boundary.str() +
                   "\r\n"
                   "Content-Disposition: form-data; name=\"File\"; filename=\"" +
                   fileName +
                   "\"\r\n"
                   "Content-Type: application/gzip\r\n\r\n";
    request.body += gzipped;
    request.body += "\r\n--" + boundary.str() + "--\r\n";
    return request;
}

std::string uploadedFileUrl(const http::Response &response) {
    for (const auto &location : response.headerValues("Location"))
        if (!location.empty())
            return location;
    // Without a line break find_first_of gives npos and substr takes the whole body.
    std::string first = response.body.substr(0, response.body.find_first_of("\r\n"));
    while (!first.empty() && std::isspace(static_cast<unsigned char>(first.back())))
        first.pop_back();
    first.erase(0, first.find_first_not_of(" \t"));
    const std::string start = lower(first.substr(0, 8));
    if (start.rfind("https://", 0) == 0 || start.rfind("http://", 0) == 0)
        return first;
    return {};
}

} // namespace parlovox::logging
