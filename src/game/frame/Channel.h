#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tavrin {

/// A typed multicast event: listeners run synchronously, in registration order. Sending allocates nothing.
///
/// Changes during a delivery: a listener removed while a delivery runs is not called again by it (nor by any
/// later one), and its handler lives on until no delivery runs, so a listener may remove itself. A listener
/// added while a delivery runs joins from the next send (nested sends made after the add included), never the
/// delivery already under way.
template <typename... Args>
class Channel {
  public:
    using Handler = std::function<void(Args...)>;

    /// owner identifies the listener for RemoveListener; one owner may add several handlers.
    void AddListener(const void* owner, Handler handler) {
        entries_.push_back(std::make_unique<Entry>(Entry{owner, std::move(handler), true}));
    }

    /// Removes every handler that owner added.
    void RemoveListener(const void* owner) {
        for (auto& entry : entries_)
            if (entry->live && entry->owner == owner) {
                entry->live = false;
                hasDead_ = true;
            }
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& entry : entries_) entry->live = false;
        hasDead_ = !entries_.empty();
        Compact();
    }

    void Invoke(Args... args) {
        const size_t count = entries_.size();
        ++depth_;
        struct Leave {
            Channel& channel;
            ~Leave() {
                --channel.depth_;
                channel.Compact();
            }
        } leave{*this};
        // Entries are boxed so that adds made by a handler never move the handler that is running.
        for (size_t i = 0; i < count; ++i) {
            Entry* entry = entries_[i].get();
            if (entry->live) entry->handler(args...);
        }
    }

    int listenerCount() const {
        int live = 0;
        for (const auto& entry : entries_) live += entry->live ? 1 : 0;
        return live;
    }

  private:
    struct Entry {
        const void* owner;
        Handler handler;
        bool live;
    };

    void Compact() {
        if (depth_ > 0 || !hasDead_) return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return !entry->live; });
        hasDead_ = false;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;
    bool hasDead_ = false;
};

}  // namespace Tavrin
