#include "palette/WlrWindowFocus.h"

#include "drawing/WaylandConnection.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <vector>
#include <wayland-client.h>
#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>

namespace {

// A compositor that takes longer to tell its windows leaves the keyboard
// where it is.
constexpr std::chrono::milliseconds kAnswerTime { 500 };

} // namespace

struct WlrWindowFocus::Connection {
    // A window of any program, as the compositor lists it.
    struct Toplevel {
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        std::uint64_t order = 0; // the how-manieth to appear
        QString title;
        QString appId;
        bool described = false;
        bool closed = false;

        ~Toplevel()
        {
            zwlr_foreign_toplevel_handle_v1_destroy(handle);
        }
    };

    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    wl_seat* seat = nullptr;
    std::vector<std::unique_ptr<Toplevel>> toplevels;
    std::uint64_t appeared = 0;
    // Last, so that the proxies above go before the connection they belong to.
    std::unique_ptr<WaylandConnection> link;

    ~Connection()
    {
        toplevels.clear();
        if (manager)
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
        if (seat)
            wl_seat_destroy(seat);
    }

    void addToplevel(zwlr_foreign_toplevel_handle_v1* handle)
    {
        static constexpr zwlr_foreign_toplevel_handle_v1_listener listener {
            .title
            = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                  const char* title) { static_cast<Toplevel*>(data)->title = QString::fromUtf8(title); },
            .app_id
            = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                  const char* appId) { static_cast<Toplevel*>(data)->appId = QString::fromUtf8(appId); },
            .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
            .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
            .state = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_array*) {},
            .done = [](void* data,
                        zwlr_foreign_toplevel_handle_v1*) { static_cast<Toplevel*>(data)->described = true; },
            // Dropped after the dispatch, not inside its own listener.
            .closed = [](void* data,
                          zwlr_foreign_toplevel_handle_v1*) { static_cast<Toplevel*>(data)->closed = true; },
            .parent = [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
        };
        auto toplevel = std::make_unique<Toplevel>();
        toplevel->handle = handle;
        toplevel->order = ++appeared;
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, toplevel.get());
        toplevels.push_back(std::move(toplevel));
    }

    void addGlobal(wl_registry* registry, std::uint32_t global, const char* interface, std::uint32_t version)
    {
        static constexpr zwlr_foreign_toplevel_manager_v1_listener listener {
            .toplevel =
                [](void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
                    static_cast<Connection*>(data)->addToplevel(handle);
                },
            .finished = [](void*, zwlr_foreign_toplevel_manager_v1*) {},
        };
        if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !manager) {
            manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
                registry, global, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
            zwlr_foreign_toplevel_manager_v1_add_listener(manager, &listener, this);
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
            seat = static_cast<wl_seat*>(wl_registry_bind(registry, global, &wl_seat_interface, 1));
        }
    }

    // The windows the compositor listed so far, the closed ones gone.
    bool update()
    {
        if (!link->roundtrip())
            return false;
        std::erase_if(toplevels, [](const auto& toplevel) { return toplevel->closed; });
        return true;
    }
};

WlrWindowFocus::WlrWindowFocus(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
}

WlrWindowFocus::~WlrWindowFocus() = default;

WlrWindowFocus* WlrWindowFocus::forThisCompositor()
{
    static const std::unique_ptr<WlrWindowFocus> focus = []() -> std::unique_ptr<WlrWindowFocus> {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return {};
        auto connection = std::make_unique<Connection>();
        connection->link = WaylandConnection::connect({}, kAnswerTime);
        Connection* self = connection.get();
        if (!connection->link
            || !connection->link->listen(
                { [self](wl_registry* registry, std::uint32_t global, const char* interface,
                      std::uint32_t version) { self->addGlobal(registry, global, interface, version); },
                    [](std::uint32_t) {} })
            || !connection->manager || !connection->seat)
            return {};
        return std::unique_ptr<WlrWindowFocus>(new WlrWindowFocus(std::move(connection)));
    }();
    return focus.get();
}

void WlrWindowFocus::markPresent()
{
    if (m_connection->update())
        m_mark = m_connection->appeared;
}

bool WlrWindowFocus::activateNew(const QString& title)
{
    if (m_connection->link->broken() || !m_connection->update())
        return false;
    const QString appId = QGuiApplication::desktopFileName();
    const auto found = std::find_if(
        m_connection->toplevels.rbegin(), m_connection->toplevels.rend(), [&](const auto& toplevel) {
            return toplevel->described && toplevel->order > m_mark && toplevel->appId == appId
                && toplevel->title == title;
        });
    if (found == m_connection->toplevels.rend())
        return false;
    zwlr_foreign_toplevel_handle_v1_activate((*found)->handle, m_connection->seat);
    m_mark = (*found)->order;
    return m_connection->link->flush();
}

void WlrWindowFocus::waitUntilHandled()
{
    m_connection->link->roundtrip();
}
