/*
 * Turns the query part of a page address into a WebOptions. Parse cuts the text at each '&',
 * splits a piece at its first '=', decodes both halves and lets the key pick the check for the
 * value. A value that passes goes into its field; one that fails adds a message to problems and
 * leaves the field as it was, so a bad address still gives a usable result. When a key is
 * repeated, the last accepted value stands.
 */
#include "platform/web/WebOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sumfall::platform {

namespace {

// Gives -1 for a character that is no hex digit, which Decode tests for before it uses the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded: '+' is a space, %XX a byte; a broken escape stays as written.
std::string Decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a real '+'. Bytes above 127 go through one by one, so
            // UTF-8 sequences come out whole.
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            // Steps over the two digits, so the output is not decoded again: "%252B" ends as
            // "%2B".
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

template <class T>
bool ParseUnsigned(const std::string& text, T& out) {
    // from_chars would take a minus sign for a signed type, so only digits get past here; empty
    // text is tested separately because all_of is true for it.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A number too large for T comes back as an error in ec, not as a wrapped value.
    return ec == std::errc() && end == text.data() + text.size();
}

// A switch may be written bare (?autoplay) or with 1/0, true/false, yes/no.
bool ParseSwitch(const std::string& key, const std::string& value, bool& out, std::vector<std::string>& problems) {
    if (value.empty() || value == "1" || value == "true" || value == "yes") {
        out = true;
        return true;
    }
    if (value == "0" || value == "false" || value == "no") {
        out = false;
        return true;
    }
    problems.push_back(key + " is a switch (" + key + ", " + key + "=1 or " + key + "=0), not '" + value + "'");
    return false;
}

}  // namespace

WebOptions WebOptions::Parse(const std::string& query) {
    WebOptions o;
    std::string q = query;
    if (!q.empty() && q.front() == '?') q.erase(0, 1);
    std::size_t start = 0;
    while (start <= q.size()) {
        std::size_t end = q.find('&', start);
        if (end == std::string::npos) end = q.size();
        const std::string part = q.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        // Decoded only after the cuts, so an escaped %26 or %3D stays part of its key or value.
        // Without a '=' eq is npos, and substr takes the whole piece.
        const std::string key = Decode(part.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : Decode(part.substr(eq + 1));
        if (key == "lang") {
            if (value == "en" || value == "ru" || value == "uz")
                o.language = value;
            else
                o.problems.push_back("lang must be en, ru or uz, not '" + value + "'");
        } else if (key == "stage") {
            int stage = 0;
            // 0 is refused although it is the field's default: the menu comes from leaving the
            // option out.
            if (ParseUnsigned(value, stage) && stage >= 1 && stage <= STAGE_COUNT)
                o.stage = stage;
            else
                o.problems.push_back("stage must be a stage from 1 to " + std::to_string(STAGE_COUNT) + ", not '" +
                                     value + "'");
        } else if (key == "seed") {
            std::uint64_t seed = 0;
            // Any 64-bit value will do, 0 included, since the optional tells a seed of 0 from
            // none.
            if (ParseUnsigned(value, seed))
                o.seed = seed;
            else
                o.problems.push_back("seed must be a whole number, not '" + value + "'");
        } else if (key == "speed") {
            int speed = 0;
            if (ParseUnsigned(value, speed) && speed >= 1 && speed <= MAX_SPEED)
                o.speed = speed;
            else
                o.problems.push_back("speed must be a number of frames from 1 to " + std::to_string(MAX_SPEED) +
                                     ", not '" + value + "'");
        } else if (key == "frames") {
            std::uint64_t frames = 0;
            if (ParseUnsigned(value, frames) && frames >= 1)
                o.frames = frames;
            else
                o.problems.push_back("frames must be a number of frames from 1 up, not '" + value + "'");
        } else if (key == "screen") {
            // Checked against the registered screens once they exist.
            if (!value.empty())
                o.screen = value;
            else
                o.problems.push_back("screen needs a screen's name, such as Scenes/StagesScene");
        } else if (key == "autoplay") {
            // The return value can be ignored: ParseSwitch has already stored the flag or the
            // message.
            ParseSwitch(key, value, o.autoplay, o.problems);
        } else if (key == "timer") {
            ParseSwitch(key, value, o.timer, o.problems);
        } else if (key == "noads") {
            ParseSwitch(key, value, o.noAds, o.problems);
        } else if (key == "stats") {
            ParseSwitch(key, value, o.stats, o.problems);
        } else if (key == "plaincanvas") {
            ParseSwitch(key, value, o.plainCanvas, o.problems);
        } else {
            o.problems.push_back(
                "unknown option '" + key +
                "' (known: lang, stage, screen, autoplay, seed, speed, timer, frames, noads, stats, plaincanvas)");
        }
        if (end == q.size()) break;
    }
    return o;
}

}  // namespace sumfall::platform
