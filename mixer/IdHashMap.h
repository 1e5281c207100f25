#pragma once
// A hash map keyed by 32-bit mixer ids whose iteration order is part of the
// product: the preset file lists controls in this order, so files written by
// different builds stay comparable line by line. 17 buckets; an id goes into
// bucket (id / 16) mod 17; a bucket's chain holds the newest entry first.
#include <windows.h>

#include <array>
#include <cstddef>
#include <forward_list>
#include <iterator>
#include <utility>

template <class Value>
class IdHashMap {
public:
    static constexpr std::size_t kBucketCount = 17;
    static std::size_t BucketOf(DWORD id) { return (id >> 4) % kBucketCount; }

    using Entry = std::pair<const DWORD, Value>;

    // Stores the value under the id. An existing entry keeps its place in its
    // chain and only takes the new value; a new entry goes in front of its chain.
    Value& Set(DWORD id, Value value) {
        if (Value* existing = Find(id)) {
            *existing = std::move(value);
            return *existing;
        }
        auto& chain = buckets_[BucketOf(id)];
        chain.emplace_front(id, std::move(value));
        ++size_;
        return chain.front().second;
    }

    Value* Find(DWORD id) {
        for (Entry& entry : buckets_[BucketOf(id)]) {
            if (entry.first == id) return &entry.second;
        }
        return nullptr;
    }
    const Value* Find(DWORD id) const { return const_cast<IdHashMap*>(this)->Find(id); }

    bool Remove(DWORD id) {
        auto& chain = buckets_[BucketOf(id)];
        for (auto before = chain.before_begin(), it = chain.begin(); it != chain.end(); before = it++) {
            if (it->first == id) {
                chain.erase_after(before);
                --size_;
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& chain : buckets_) chain.clear();
        size_ = 0;
    }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // Buckets in increasing order, each chain from its newest entry.
    template <class MapRef, class EntryT, class ChainIt>
    class BasicIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = EntryT*;
        using reference = EntryT&;

        BasicIterator(MapRef map, std::size_t bucket) : map_(map), bucket_(bucket) { SkipEmpty(); }
        reference operator*() const { return *it_; }
        pointer operator->() const { return &*it_; }
        BasicIterator& operator++() {
            ++it_;
            if (it_ == map_->buckets_[bucket_].end()) {
                ++bucket_;
                SkipEmpty();
            }
            return *this;
        }
        bool operator==(const BasicIterator& other) const {
            return bucket_ == other.bucket_ && (bucket_ == kBucketCount || it_ == other.it_);
        }
        bool operator!=(const BasicIterator& other) const { return !(*this == other); }

    private:
        void SkipEmpty() {
            while (bucket_ < kBucketCount && map_->buckets_[bucket_].empty()) ++bucket_;
            if (bucket_ < kBucketCount) it_ = map_->buckets_[bucket_].begin();
        }
        MapRef map_;
        std::size_t bucket_;
        ChainIt it_{};
    };
    using iterator = BasicIterator<IdHashMap*, Entry, typename std::forward_list<Entry>::iterator>;
    using const_iterator =
        BasicIterator<const IdHashMap*, const Entry, typename std::forward_list<Entry>::const_iterator>;

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, kBucketCount); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, kBucketCount); }

private:
    std::array<std::forward_list<Entry>, kBucketCount> buckets_;
    std::size_t size_ = 0;
};
