#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/Services.h"

namespace sumfall::platform {

// Desktop analytics: every event becomes one JSON line appended to <data directory>/analytics.jsonl, e.g.
// {"event":"Player Win","values":{"Level":3},"time":1700000000}. Nothing is ever sent anywhere; the file is
// the player's to read or delete.
class JsonlAnalytics : public Analytics {
public:
    // Seconds since the epoch; replaceable so tests get fixed timestamps.
    using Clock = std::function<std::int64_t()>;

    explicit JsonlAnalytics(std::string dataDirectory, Clock clock = {});

    // A failed append writes a warning to the debug log (once for a run of failures with the same cause); the
    // event is dropped and the game goes on. Only a regular file is written, never through a link.
    void CustomEvent(const std::string& name, const std::map<std::string, int>& values) override;

    [[nodiscard]] const std::string& FilePath() const { return path_; }

    // Fault injection for tests: stands in for ::write(fd, data, size), so a full disk can be played.
    using WriteFunction = std::function<long(int fd, const char* data, std::size_t size)>;
    void SetWriteFunction(WriteFunction write) { write_ = std::move(write); }

    // The JSON line for one event, without the trailing newline.
    [[nodiscard]] static std::string FormatLine(const std::string& name, const std::map<std::string, int>& values,
                                                std::int64_t time);

    static constexpr const char* FILE_NAME = "analytics.jsonl";

private:
    // Empty when the line was appended, else why not.
    [[nodiscard]] std::string Append(const std::string& line) const;

    std::string dir_;
    std::string path_;
    Clock clock_;
    WriteFunction write_;
    std::string lastFailure_;
};

}  // namespace sumfall::platform
