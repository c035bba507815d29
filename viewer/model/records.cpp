/*
 * Interns texts: a hash table with linear probing finds the id of a known text, and a new one is
 * copied into a block and given the next id. Blocks are added but never resized, so views into
 * them stay valid while the table and the vectors grow.
 */
#include "viewer/model/records.hpp"

#include <cstring>
#include <functional>

namespace {
constexpr std::size_t kBlockSize = 1 << 16;
}

TextPool::TextPool() {
    // The size must be a power of two, since probing masks with size - 1; doubling in grow() keeps
    // it so. The empty text is interned first to get id 0.
    slots_.assign(1024, 0);
    intern("");
}

std::string_view TextPool::store(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > kBlockSize / 4) {
        // A long text gets a block of its own, so the shared block is not wasted.
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
        std::memcpy(blocks_.back().get(), text.data(), text.size());
        return {blocks_.back().get(), text.size()};
    }
    if (block_left_ < text.size()) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        block_next_ = blocks_.back().get();
        block_left_ = kBlockSize;
    }
    std::memcpy(block_next_, text.data(), text.size());
    const std::string_view out(block_next_, text.size());
    block_next_ += text.size();
    block_left_ -= text.size();
    return out;
}

void TextPool::grow() {
    std::vector<TextId> bigger(slots_.size() * 2, 0);
    const std::size_t mask = bigger.size() - 1;
    for (TextId id = 0; id < views_.size(); ++id) {
        // The kept hashes spare reading the texts again, and as the ids stand for distinct texts,
        // the first free slot will do.
        std::size_t i = hashes_[id] & mask;
        while (bigger[i]) i = (i + 1) & mask;
        bigger[i] = id + 1;
    }
    slots_.swap(bigger);
}

std::size_t TextPool::hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

TextId TextPool::intern(std::string_view text, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (const TextId slot = slots_[i]) {
        const TextId id = slot - 1;
        if (hashes_[id] == hash && views_[id] == text) return id;
        i = (i + 1) & mask;
    }
    const auto id = static_cast<TextId>(views_.size());
    views_.push_back(store(text));
    hashes_.push_back(hash);
    slots_[i] = id + 1;
    // At least half the slots stay free, so every probe ends at a 0. The 513th text, for example,
    // takes 1024 slots to 2048.
    if (views_.size() * 2 > slots_.size()) grow();
    return id;
}
