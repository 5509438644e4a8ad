#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace hunt {

// Run-time listeners of a widget event, called after the event's scene-bound calls, in the order
// they were added. A listener may add or remove listeners while it runs: the change applies from
// the next event.
template <class... Args>
class UiListeners {
public:
    using Fn = std::function<void(Args...)>;

    int add(Fn fn) {
        entries_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void remove(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
        dirty_ = true;
    }
    void clear() {
        for (auto& e : entries_) e.fn = nullptr;
        dirty_ = true;
    }
    size_t count() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.fn ? 1 : 0;
        return n;
    }

    void call(Args... args) {
        if (dirty_ && depth_ == 0) compact();
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!entries_[i].fn) continue;
            Fn fn = entries_[i].fn;  // survives the listener removing itself
            fn(args...);
        }
        --depth_;
    }

private:
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
        dirty_ = false;
    }
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace hunt
