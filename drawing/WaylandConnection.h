#pragma once

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

struct wl_display;
struct wl_registry;

// A connection of the program's own to the Wayland compositor, beside Qt's,
// so that nothing of Qt's waits on it and none of Qt's events come through it.
// Every wait for the compositor has a time limit: a compositor that does not
// answer in time counts as failed.
class WaylandConnection {
public:
    // Told of each global the compositor offers, and of each it takes back.
    struct Globals {
        std::function<void(wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version)>
            added;
        std::function<void(std::uint32_t name)> removed;
    };

    // Connects to the compositor named (WAYLAND_DISPLAY's when empty); null
    // when it cannot be reached.
    static std::unique_ptr<WaylandConnection> connect(
        const QByteArray& display, std::chrono::milliseconds answerTime);
    // Hands the compositor's globals to `globals` and waits until they, and
    // what binding them asked for, are known; false when the compositor fails
    // meanwhile. The proxies bound go before the connection.
    bool listen(Globals globals);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    bool broken() const;
    // Reads and handles the compositor's events until done() or the
    // compositor fails or takes longer than the answer time.
    bool dispatchUntil(const std::function<bool()>& done);
    // Waits until the compositor has handled every request sent so far.
    bool roundtrip();
    // Sends the requests made so far without waiting for an answer.
    bool flush();

private:
    explicit WaylandConnection(std::chrono::milliseconds answerTime);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    Globals m_globals;
    std::chrono::milliseconds m_answerTime;
};
