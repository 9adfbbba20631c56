#include "platform/JsonlAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace sumfall::platform {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    unsigned lowest = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        lowest = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        lowest = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    unsigned code = b & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

// A JSON string literal. Bytes that are not valid UTF-8 become U+FFFD so every line stays valid JSON.
void AppendJsonString(std::string& out, const std::string& s) {
    static const char* HEX = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += HEX[c >> 4];
                        out += HEX[c & 0xF];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    out += '"';
}

std::int64_t WallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

JsonlAnalytics::JsonlAnalytics(std::string dataDirectory, Clock clock)
    : dir_(std::move(dataDirectory)), clock_(clock ? std::move(clock) : Clock(WallClockSeconds)) {
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
    path_ = dir_.empty() ? std::string(FILE_NAME) : dir_ + "/" + FILE_NAME;
}

std::string JsonlAnalytics::FormatLine(const std::string& name, const std::map<std::string, int>& values,
                                       std::int64_t time) {
    std::string line = "{\"event\":";
    AppendJsonString(line, name);
    line += ",\"values\":{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) line += ',';
        first = false;
        AppendJsonString(line, key);
        line += ':';
        line += std::to_string(value);
    }
    line += "},\"time\":";
    line += std::to_string(time);
    line += '}';
    return line;
}

std::string JsonlAnalytics::Append(const std::string& line) const {
    // Looked at first so the warning can say what stands there; the open below guards against a swap meanwhile.
    struct stat before {};
    if (::lstat(path_.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        if (S_ISLNK(before.st_mode)) return "it is a link, and links are not followed";
        return S_ISFIFO(before.st_mode) ? "it is a FIFO, not a regular file" : "it is not a regular file";
    }
    // One write of the whole line with O_APPEND, so our own lines never interleave. Never blocking and never
    // through a link: a FIFO or a link put where the file belongs costs the event, not the game.
    const int fd =
        ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return errno == ELOOP ? "it is a link, and links are not followed" : std::strerror(errno);
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
        ::close(fd);
        return "it is not a regular file";
    }
    std::string failure;
    std::size_t written = 0;
    while (written < line.size()) {
        const long n = write_ ? write_(fd, line.data() + written, line.size() - written)
                              : ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? std::strerror(errno) : "nothing written";
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // A torn line would also spoil the next one appended after it: cut it off again.
    if (!failure.empty() && written > 0 && ::ftruncate(fd, before.st_size) != 0)
        failure += "; a partial line is left in the file";
    if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
    return failure;
}

void JsonlAnalytics::CustomEvent(const std::string& name, const std::map<std::string, int>& values) {
    if (name.empty()) {
        Services::Get().log().Warning("analytics: an event without a name was not recorded");
        return;
    }
    const std::string line = FormatLine(name, values, clock_()) + "\n";

    std::error_code ec;
    if (!dir_.empty() && !std::filesystem::is_directory(dir_, ec)) std::filesystem::create_directories(dir_, ec);

    const std::string failure = Append(line);
    if (failure.empty()) {
        lastFailure_.clear();
        return;
    }
    // A fault that stays meets every event of the run: it is told once, and again only when it changes.
    if (failure == lastFailure_) return;
    lastFailure_ = failure;
    Services::Get().log().Warning("analytics: cannot append \"" + name + "\" to " + path_ + ": " + failure +
                                  " (later events meeting the same fault are dropped without a word)");
}

}  // namespace sumfall::platform
