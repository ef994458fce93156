#pragma once
// A callback that belongs to the object holding it. A copy of that object starts without one and
// assigning another object's contents keeps the one it has: a project copied for a compile never
// calls into the window, and a project read in over the open one still does.
#include <functional>
#include <utility>

namespace z7 {

class OwnedCallback {
public:
    OwnedCallback() = default;
    OwnedCallback(const OwnedCallback&) {}
    OwnedCallback(OwnedCallback&&) noexcept {}
    OwnedCallback& operator=(const OwnedCallback&) { return *this; }
    OwnedCallback& operator=(OwnedCallback&&) noexcept { return *this; }

    OwnedCallback& operator=(std::function<void()> f) {
        f_ = std::move(f);
        return *this;
    }
    OwnedCallback& operator=(std::nullptr_t) {
        f_ = nullptr;
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(f_); }
    void operator()() const {
        if (f_) f_();
    }

private:
    std::function<void()> f_;
};

}  // namespace z7
