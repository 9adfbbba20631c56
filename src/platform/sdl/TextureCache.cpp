#include "platform/sdl/TextureCache.h"

namespace sumfall::platform {

namespace {
std::size_t BytesOf(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u; }
}  // namespace

const TextureCache::Entry* TextureCache::Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    items_.splice(items_.begin(), items_, it->second);
    return &it->second->entry;
}

const TextureCache::Entry& TextureCache::Insert(const std::string& key, SDL_Texture* texture, int width, int height) {
    if (auto it = index_.find(key); it != index_.end()) {
        bytes_ -= BytesOf(it->second->entry.width, it->second->entry.height);
        if (it->second->entry.texture) SDL_DestroyTexture(it->second->entry.texture);
        items_.erase(it->second);
        index_.erase(it);
    }
    items_.push_front({key, {texture, width, height}});
    index_[key] = items_.begin();
    bytes_ += BytesOf(width, height);
    Evict();
    return items_.front().entry;
}

void TextureCache::Evict() {
    // The newest entry always stays, even when it alone is over the budget: it is about to be drawn.
    while (items_.size() > 1 && (items_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        Item& last = items_.back();
        bytes_ -= BytesOf(last.entry.width, last.entry.height);
        if (last.entry.texture) SDL_DestroyTexture(last.entry.texture);
        index_.erase(last.key);
        items_.pop_back();
    }
}

void TextureCache::Clear() {
    for (Item& item : items_)
        if (item.entry.texture) SDL_DestroyTexture(item.entry.texture);
    items_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace sumfall::platform
