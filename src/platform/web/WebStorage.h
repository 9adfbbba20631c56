#pragma once

#include <string>

#include "platform/Services.h"

namespace sumfall::platform {

// The data directory in the browser. Files are read into memory from IndexedDB before the game starts. A save
// goes synchronously to localStorage, so it is kept the moment it returns even if the tab is closed next, and
// to IndexedDB, where the whole directory lives; at start the newer copy of each file wins. The game's
// storage calls are synchronous and IndexedDB only answers later, which is why the localStorage copy exists.
// Other tabs of the game save the same files, and the game merges a file's content into its own at every save:
// so a read gives the newest copy of any tab (localStorage is shared by them all; without it, the copy another
// tab sent over when it saved). There is no lock across tabs to hold (the browser's is asynchronous): a read,
// merge and write runs in one task of the page, and two tabs saving one file in the same moment keep the later.
class WebStorage : public Storage {
public:
    [[nodiscard]] std::string PersistentDataPath() const override { return DATA_PATH; }
    [[nodiscard]] ReadResult Read(const std::string& path) const override;
    [[nodiscard]] WriteResult WriteTextAtomic(const std::string& path, const std::string& text) override;
    [[nodiscard]] WriteResult Remove(const std::string& path) override;

    // The file's content as IndexedDB returned it after the last save's transaction completed, or empty while
    // that is not known (what a reload will find).
    [[nodiscard]] std::string ConfirmedText(const std::string& path) const;
    // Where the files are kept in this browser: "IndexedDB + localStorage", ..., or "memory".
    [[nodiscard]] static std::string Mode();

    // A prefix of names, not a folder: the progress has always been kept as "/sumfallPlayerProgress.txt" here,
    // and it stays there so no browser's saves are left behind.
    static constexpr const char* DATA_PATH = "/sumfall";
};

}  // namespace sumfall::platform
