/*
 * Carries file reads, writes and removals to the page and brings its answers back as strings. An
 * answer is a buffer the JavaScript side allocates on the module's heap; Take copies it and frees
 * it, so each method hands its pointer straight to Take. What null means depends on the call: no
 * text for a read, but success for a write or a removal, where a string is the reason for the
 * failure.
 */
#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// The page half of these calls is in site/runtime-storage.js.
// clang-format off
// Strings coming back are malloc'd copies for the caller to free; null when there is none.
EM_JS(char*, web_store_read, (const char* path), {
    var t = SumfallWeb.read(UTF8ToString(path));
    if (t === null) return 0;
    var n = lengthBytesUTF8(t) + 1;
    var p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
});
// The + 1 makes room for the terminating zero, which lengthBytesUTF8 does not count.
EM_JS(char*, web_store_write, (const char* path, const char* text), {
    var why = SumfallWeb.write(UTF8ToString(path), UTF8ToString(text));
    if (!why) return 0;
    var n = lengthBytesUTF8(why) + 1;
    var p = _malloc(n);
    stringToUTF8(why, p, n);
    return p;
});
EM_JS(char*, web_store_remove, (const char* path), {
    var why = SumfallWeb.remove(UTF8ToString(path));
    if (!why) return 0;
    var n = lengthBytesUTF8(why) + 1;
    var p = _malloc(n);
    stringToUTF8(why, p, n);
    return p;
});
EM_JS(char*, web_store_confirmed, (const char* path), {
    var t = SumfallWeb.confirmed(UTF8ToString(path));
    if (t === null) return 0;
    var n = lengthBytesUTF8(t) + 1;
    var p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
});
EM_JS(char*, web_store_mode, (), {
    var t = SumfallWeb.storageMode;
    var n = lengthBytesUTF8(t) + 1;
    var p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
});
// clang-format on

namespace sumfall::platform {

namespace {

// Takes a string handed over by the page.
bool Take(char* p, std::string& out) {
    if (!p) return false;
    out = p;
    std::free(p);
    return true;
}
}  // namespace

ReadResult WebStorage::Read(const std::string& path) const {
    ReadResult result;
    // An empty file still counts as Read: the page side tests for null alone and sends "" back as
    // a one-byte buffer holding just the terminator.
    result.status = Take(web_store_read(path.c_str()), result.text) ? ReadStatus::Read : ReadStatus::Missing;
    return result;
}

WriteResult WebStorage::WriteTextAtomic(const std::string& path, const std::string& text) {
    std::string why;
    if (Take(web_store_write(path.c_str(), text.c_str()), why)) return {false, why};
    return {true, {}};
}

WriteResult WebStorage::Remove(const std::string& path) {
    std::string why;
    if (Take(web_store_remove(path.c_str()), why)) return {false, why};
    return {true, {}};
}

std::string WebStorage::ConfirmedText(const std::string& path) const {
    std::string text;
    // A confirmed but empty file and a missing confirmation look the same to the caller.
    return Take(web_store_confirmed(path.c_str()), text) ? text : std::string();
}

std::string WebStorage::Mode() {
    std::string mode;
    return Take(web_store_mode(), mode) ? mode : std::string("unknown");
}

}  // namespace sumfall::platform
