#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace sumfall::platform {

// Textures by key, least recently used dropped first once the budget is spent. Sprites are rasterised at
// the size they are drawn and labels at their font size, so an animated size or a changing score keeps
// making new entries; the budget keeps that from growing without end.
class TextureCache {
public:
    TextureCache(std::size_t maxEntries, std::size_t maxBytes) : maxEntries_(maxEntries), maxBytes_(maxBytes) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture as a texture, as pixels, or both; neither: known to fail, do not try again.
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;            // every pixel fully opaque: drawn as a plain copy when not faded
        SDL_Surface* pixels = nullptr;  // for drawing by hand and for making tinted copies
        [[nodiscard]] bool usable() const { return texture || pixels; }
        mutable std::uint64_t usedInFrame = 0;
    };

    // The entry, marked as just used; null when absent.
    [[nodiscard]] const Entry* Find(const std::string& key);
    // Takes ownership of the texture (which may be null to remember a failure) and of the pixels.
    const Entry& Insert(const std::string& key, SDL_Texture* texture, int width, int height, bool opaque = false,
                        SDL_Surface* pixels = nullptr);
    // Marks an entry found in an earlier frame as used in this one, so it stays until the next.
    void Touch(const Entry& entry) const { entry.usedInFrame = frame_; }
    // Counts the entries dropped so far: an entry found earlier is still there while this has not changed.
    [[nodiscard]] std::uint64_t evictions() const { return evictions_; }
    // The entry's texture, made from its pixels the first time it is asked for.
    SDL_Texture* TextureOf(const Entry& entry, SDL_Renderer* renderer);
    // Entries used since the last call stay until the next one, so a frame can hold on to what it found;
    // the budget is enforced here and on inserts, over entries of earlier frames only.
    void NextFrame();
    void Clear();

    [[nodiscard]] std::size_t size() const { return index_.size(); }
    [[nodiscard]] std::size_t bytes() const { return bytes_; }

private:
    struct Item {
        std::string key;
        Entry entry;
    };
    void Evict();
    static void Free(Entry& e);

    std::size_t maxEntries_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t evictions_ = 0;
    std::list<Item> items_;  // most recently used first
    std::unordered_map<std::string, std::list<Item>::iterator> index_;
};

}  // namespace sumfall::platform
