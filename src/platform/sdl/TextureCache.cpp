#include "platform/sdl/TextureCache.h"

#include <iterator>

namespace sumfall::platform {

namespace {
std::size_t BytesOf(const TextureCache::Entry& e) {
    const std::size_t one = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4u;
    return (e.texture ? one : 0) + (e.pixels ? one : 0);
}
}  // namespace

void TextureCache::Free(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.pixels) SDL_FreeSurface(e.pixels);
    e.texture = nullptr;
    e.pixels = nullptr;
}

const TextureCache::Entry* TextureCache::Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    items_.splice(items_.begin(), items_, it->second);
    it->second->entry.usedInFrame = frame_;
    return &it->second->entry;
}

SDL_Texture* TextureCache::TextureOf(const Entry& entry, SDL_Renderer* renderer) {
    if (entry.texture || !entry.pixels) return entry.texture;
    // Entries live in items_, which this cache owns; the const is for callers.
    auto& e = const_cast<Entry&>(entry);
    e.texture = SDL_CreateTextureFromSurface(renderer, e.pixels);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    bytes_ += static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4u;
    return e.texture;
}

void TextureCache::NextFrame() {
    ++frame_;
    Evict();
}

const TextureCache::Entry& TextureCache::Insert(const std::string& key, SDL_Texture* texture, int width, int height,
                                                bool opaque, SDL_Surface* pixels) {
    if (auto it = index_.find(key); it != index_.end()) {
        bytes_ -= BytesOf(it->second->entry);
        Free(it->second->entry);
        ++evictions_;
        items_.erase(it->second);
        index_.erase(it);
    }
    items_.push_front({key, {texture, width, height, opaque, pixels, frame_}});
    const auto made = items_.begin();
    index_[key] = made;
    bytes_ += BytesOf(made->entry);
    // Evicting puts the entries this frame keeps back in front of the new one: the front is no longer it.
    Evict();
    return made->entry;
}

void TextureCache::Evict() {
    // What this frame has used stays, even over the budget: it is about to be drawn.
    // An entry touched without being found again is out of its place in the order: put back in front.
    std::size_t kept = 0;
    while (!items_.empty() && kept < items_.size() && (items_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        Item& last = items_.back();
        if (last.entry.usedInFrame == frame_) {
            items_.splice(items_.begin(), items_, std::prev(items_.end()));
            ++kept;
            continue;
        }
        ++evictions_;
        bytes_ -= BytesOf(last.entry);
        Free(last.entry);
        index_.erase(last.key);
        items_.pop_back();
    }
}

void TextureCache::Clear() {
    evictions_ += items_.size();
    for (Item& item : items_) Free(item.entry);
    items_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace sumfall::platform
