// Multicast events, subjects and their connections.
//
// Rules: handlers run synchronously in the order they were added. A handler added during a
// dispatch is not called by that dispatch; a handler removed during a dispatch is not called
// afterwards, even by the dispatch in progress. An event may be destroyed by one of its own
// handlers. A Connection is a weak, copyable reference to one handler; a ScopedConnection
// removes its handler when it dies, so an object that holds its connections as ScopedConnection
// members can never be called after destruction.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bh {

namespace detail {
struct SlotBase {
    bool connected = true;
};
}  // namespace detail

class Connection {
  public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}

    void Disconnect() {
        if (auto s = slot_.lock()) {
            s->connected = false;
        }
        slot_.reset();
    }
    bool Connected() const {
        auto s = slot_.lock();
        return s && s->connected;
    }

  private:
    std::weak_ptr<detail::SlotBase> slot_;
};

class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: implicit by design
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection{})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::exchange(o.c_, Connection{});
        }
        return *this;
    }
    ~ScopedConnection() { c_.Disconnect(); }

    void Disconnect() { c_.Disconnect(); }
    bool Connected() const { return c_.Connected(); }
    Connection Release() { return std::exchange(c_, Connection{}); }

  private:
    Connection c_;
};

// A disposable subscription, the reactive name for the same thing.
using Subscription = ScopedConnection;

// Holds any number of connections and drops them all together (an owner's "dispose bag").
class ConnectionBag {
  public:
    void Add(Connection c) { items_.emplace_back(std::move(c)); }
    ConnectionBag& operator+=(Connection c) {
        Add(std::move(c));
        return *this;
    }
    void Clear() { items_.clear(); }
    bool Empty() const { return items_.empty(); }

  private:
    std::vector<ScopedConnection> items_;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard("keep the connection, or use AddForever")]] Connection Add(Handler handler) {
        Compact();
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(handler);
        slots_.push_back(slot);
        return Connection{slot};
    }
    // For handlers whose owner lives as long as the event (process-wide wiring).
    void AddForever(Handler handler) { (void)Add(std::move(handler)); }

    void Invoke(Args... args) {
        Compact();
        if (slots_.empty()) {
            return;
        }
        // The snapshot keeps the slots alive even if a handler destroys this event. Most events
        // have one handler: that one is held without a list.
        if (slots_.size() == 1) {
            std::shared_ptr<Slot> only = slots_.front();
            if (only->connected) {
                only->fn(args...);
            }
            return;
        }
        auto snapshot = slots_;
        for (auto& slot : snapshot) {
            if (slot->connected) {
                slot->fn(args...);
            }
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    bool HasListeners() const {
        for (const auto& s : slots_) {
            if (s->connected) {
                return true;
            }
        }
        return false;
    }
    // Handlers still connected (tests check that owners remove theirs).
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& s : slots_) {
            n += s->connected ? 1 : 0;
        }
        return n;
    }
    void Clear() {
        for (auto& s : slots_) {
            s->connected = false;
        }
        slots_.clear();
    }

  private:
    struct Slot : detail::SlotBase {
        Handler fn;
    };
    void Compact() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
    }
    std::vector<std::shared_ptr<Slot>> slots_;
};

// A subject publishes values to its subscribers (OnNext); subscriptions are disposable.
template <class T>
class Subject {
  public:
    [[nodiscard]] Connection Subscribe(std::function<void(const T&)> observer) {
        return event_.Add(std::move(observer));
    }
    void OnNext(const T& value) { event_.Invoke(value); }
    bool HasObservers() const { return event_.HasListeners(); }

  private:
    Event<const T&> event_;
};

}  // namespace bh
