/*
 * Talks to a Wayland compositor with a time limit on waiting for its answers. connect() opens the
 * display, listen() then passes the announced globals to the caller's callbacks, and
 * dispatchUntil() runs event handlers on the calling thread until a condition holds. Failure shows
 * as a null connection or as false.
 */
#include "drawing/WaylandConnection.h"

#include <cerrno>
#include <poll.h>
#include <wayland-client.h>

WaylandConnection::WaylandConnection(std::chrono::milliseconds answerTime)
    : m_answerTime(answerTime)
{
}

WaylandConnection::~WaylandConnection()
{
    // The registry is a proxy on the display, so it goes before the disconnect.
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

std::unique_ptr<WaylandConnection> WaylandConnection::connect(
    const QByteArray& display, std::chrono::milliseconds answerTime)
{
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(answerTime));
    connection->m_display = wl_display_connect(display.isEmpty() ? nullptr : display.constData());
    return connection->m_display ? std::move(connection) : nullptr;
}

bool WaylandConnection::listen(Globals globals)
{
    static constexpr wl_registry_listener listener {
        .global =
            [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                std::uint32_t version) {
                static_cast<WaylandConnection*>(data)->m_globals.added(registry, name, interface, version);
            },
        .global_remove
        = [](void* data, wl_registry*,
              std::uint32_t name) { static_cast<WaylandConnection*>(data)->m_globals.removed(name); },
    };
    // Set before the roundtrips below, during which the listener's handlers call into it.
    m_globals = std::move(globals);
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
    // The globals, then what binding them asked for.
    return roundtrip() && roundtrip();
}

bool WaylandConnection::broken() const
{
    return !m_display || wl_display_get_error(m_display) != 0;
}

bool WaylandConnection::dispatchUntil(const std::function<bool()>& done)
{
    // One deadline for the whole wait, so that unrelated events do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + m_answerTime;
    while (!done()) {
        // Non-zero means events are already queued: they are dispatched and the condition is
        // checked again, as they may have fulfilled it. After a zero, each path must read or
        // cancel.
        if (wl_display_prepare_read(m_display) != 0) {
            if (wl_display_dispatch_pending(m_display) < 0)
                return false;
            continue;
        }
        if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(m_display);
            return false;
        }
        // Rounded up, so that 0.4 ms left still polls for 1 ms instead of counting as run out.
        const auto left
            = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd socket { wl_display_get_fd(m_display), POLLIN, 0 };
        const int ready = left.count() > 0 ? poll(&socket, 1, int(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(m_display);
            if (ready < 0 && errno == EINTR)
                continue;
            return false;
        }
        if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0)
            return false;
    }
    return true;
}

bool WaylandConnection::roundtrip()
{
    bool done = false;
    static constexpr wl_callback_listener listener { [](void* data, wl_callback* callback, std::uint32_t) {
        *static_cast<bool*>(data) = true;
        wl_callback_destroy(callback);
    } };
    // The compositor handles requests in order, so its answer to this one comes after the events
    // that earlier requests caused at once.
    wl_callback* callback = wl_display_sync(m_display);
    wl_callback_add_listener(callback, &listener, &done);
    // A callback not answered in time stays with the broken connection.
    return dispatchUntil([&] { return done; });
}

bool WaylandConnection::flush()
{
    // A full socket is no failure: what is left stays buffered for a later flush.
    return wl_display_flush(m_display) >= 0 || errno == EAGAIN;
}
