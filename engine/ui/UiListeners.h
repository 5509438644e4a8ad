#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hunt {

// Run-time listeners of a widget event, called after the event's scene-bound calls, in the order
// they were added. A listener may add or remove listeners while it runs: a removed one is not
// called again, an added one is called from the next event on. A listener may also destroy the
// widget that owns the list: the remaining listeners are then skipped.
template <class... Args>
class UiListeners {
public:
    using Fn = std::function<void(Args...)>;

    int add(Fn fn) {
        if (!guard_) guard_ = std::make_shared<const int>(0);
        (depth_ > 0 ? added_ : entries_).push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void remove(int id) {
        for (auto* list : {&entries_, &added_})
            for (auto& e : *list)
                if (e.id == id) e.removed = true;
        dirty_ = true;
    }
    void clear() {
        for (auto* list : {&entries_, &added_})
            for (auto& e : *list) e.removed = true;
        dirty_ = true;
    }
    size_t count() const {
        size_t n = 0;
        for (auto* list : {&entries_, &added_})
            for (const auto& e : *list) n += e.removed ? 0 : 1;
        return n;
    }

    void call(Args... args) {
        if (entries_.empty()) return;
        // A listener may destroy the widget, and this list with it: the copy of the guard is then
        // the last one left, and the call stops without touching the freed list.
        std::shared_ptr<const int> guard = guard_;
        ++depth_;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].removed) continue;
            entries_[i].fn(args...);
            if (guard.use_count() == 1) return;
        }
        if (--depth_ > 0) return;
        for (auto& e : added_) entries_.push_back(std::move(e));
        added_.clear();
        if (dirty_) {
            std::erase_if(entries_, [](const Entry& e) { return e.removed; });
            dirty_ = false;
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // while calling
    std::shared_ptr<const int> guard_;
    int lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace hunt
