/*
 * Finds a window of this program by title in the list a Wayland compositor gives through the wlr
 * foreign toplevel protocol, then asks for that window to be activated or tells which output it is
 * on. Listener callbacks fill the lists in Connection while the link dispatches events, and the
 * queries first make a round trip so that they see current entries. Windows are numbered in order
 * of appearance, and m_mark separates those already known from newer ones: markPresent sets it
 * before a window is shown, activateNew looks beyond it afterwards.
 */
#include "palette/WlrWindowFocus.h"

#include "drawing/WaylandConnection.h"
#include "drawing/WindowSystem.h"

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
    // An output by the name the compositor gives it (wl_output 4 and later).
    struct Output {
        wl_output* proxy = nullptr;
        std::uint32_t global = 0;
        QString name;

        // Releasing an output needs wl_output version 3 or later; addOutput binds version 4.
        ~Output()
        {
            wl_output_release(proxy);
        }
    };

    // A window of any program, as the compositor lists it.
    struct Toplevel {
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        // Outputs the window has entered and not left, oldest first. The pointers are borrowed
        // from Connection::outputs, so removeGlobal takes them out before an output goes.
        std::vector<wl_output*> outputs;
        std::uint64_t order = 0; // the how-manieth to appear
        QString title;
        QString appId;
        // Set by the first done event, which closes the initial batch of properties. Until then
        // title and appId may be missing, and newest() passes the window over.
        bool described = false;
        bool closed = false;

        ~Toplevel()
        {
            zwlr_foreign_toplevel_handle_v1_destroy(handle);
        }
    };

    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    wl_seat* seat = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    std::vector<std::unique_ptr<Toplevel>> toplevels;
    // Counts every window ever announced and never goes down when one closes, so an order number
    // is not used twice. The first window gets 1, which leaves 0 free to mean "before all of
    // them".
    std::uint64_t appeared = 0;
    // Last, so that the proxies above go before the connection they belong to.
    std::unique_ptr<WaylandConnection> link;

    // The proxies are destroyed here by hand because members are destroyed in reverse order of
    // declaration: link would go first, and a proxy must not outlive its connection. The body runs
    // before any member is destroyed. The manager and the seat may be null when setup stopped
    // early.
    ~Connection()
    {
        toplevels.clear();
        outputs.clear();
        if (manager)
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
        if (seat)
            wl_seat_destroy(seat);
    }

    void addToplevel(zwlr_foreign_toplevel_handle_v1* handle)
    {
        // libwayland keeps the pointer to the listener instead of copying it, hence static. Events
        // of no interest still get an empty handler, since libwayland aborts on an event whose
        // handler is null.
        static constexpr zwlr_foreign_toplevel_handle_v1_listener listener {
            .title
            = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                  const char* title) { static_cast<Toplevel*>(data)->title = QString::fromUtf8(title); },
            .app_id
            = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                  const char* appId) { static_cast<Toplevel*>(data)->appId = QString::fromUtf8(appId); },
            .output_enter
            = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                  wl_output* output) { static_cast<Toplevel*>(data)->outputs.push_back(output); },
            .output_leave
            = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                  wl_output* output) { std::erase(static_cast<Toplevel*>(data)->outputs, output); },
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
        // The listener gets the address of the Toplevel itself, which stays put when the vector
        // grows because the vector holds only unique_ptrs.
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, toplevel.get());
        toplevels.push_back(std::move(toplevel));
    }

    void addOutput(wl_registry* registry, std::uint32_t global)
    {
        static constexpr wl_output_listener listener {
            .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, const char*, const char*, std::int32_t) {},
            .mode = [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
            .done = [](void*, wl_output*) {},
            .scale = [](void*, wl_output*, std::int32_t) {},
            .name = [](void* data, wl_output*,
                        const char* name) { static_cast<Output*>(data)->name = QString::fromUtf8(name); },
            .description = [](void*, wl_output*, const char*) {},
        };
        auto output = std::make_unique<Output>();
        output->global = global;
        output->proxy = static_cast<wl_output*>(wl_registry_bind(registry, global, &wl_output_interface, 4));
        wl_output_add_listener(output->proxy, &listener, output.get());
        outputs.push_back(std::move(output));
    }

    // Called for any global that goes away; a number that belongs to no output changes nothing.
    void removeGlobal(std::uint32_t global)
    {
        std::erase_if(outputs, [&](const auto& output) {
            if (output->global != global)
                return false;
            // Erasing the output destroys its proxy, so the windows must forget the pointer first,
            // or outputOf could look up a dead one.
            for (const auto& toplevel : toplevels)
                std::erase(toplevel->outputs, output->proxy);
            return true;
        });
    }

    // Empty when the proxy is not in the list or its name has not arrived yet.
    QString nameOf(const wl_output* proxy) const
    {
        const auto found = std::find_if(
            outputs.begin(), outputs.end(), [&](const auto& output) { return output->proxy == proxy; });
        return found == outputs.end() ? QString() : (*found)->name;
    }

    // The program's newest window described with the title, after the order given.
    Toplevel* newest(const QString& title, std::uint64_t after) const
    {
        const QString appId = QGuiApplication::desktopFileName();
        // New windows are appended and erasing keeps the order, so the search from the back meets
        // the highest number first. The app id must match too, which passes over another program's
        // window with the same title. The pointer returned holds only until the next update(),
        // which may drop the window.
        const auto found = std::find_if(toplevels.rbegin(), toplevels.rend(), [&](const auto& toplevel) {
            return toplevel->described && toplevel->order > after && toplevel->appId == appId
                && toplevel->title == title;
        });
        return found == toplevels.rend() ? nullptr : found->get();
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
        // Only the first manager and the first seat are bound. The manager is capped at version 3,
        // the newest this listener covers: an offer of 2 binds 2, an offer of 5 binds 3.
        if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !manager) {
            manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
                registry, global, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
            zwlr_foreign_toplevel_manager_v1_add_listener(manager, &listener, this);
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
            seat = static_cast<wl_seat*>(wl_registry_bind(registry, global, &wl_seat_interface, 1));
        } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 4) {
            addOutput(registry, global);
        }
    }

    // The windows the compositor listed so far, the closed ones gone.
    bool update()
    {
        if (!link->roundtrip())
            return false;
        // Destroying the handles is put off to this point, when no listener is running. After a
        // failed round trip the list is left as it was.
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
    // Made on the first call and kept until the program ends. A null result is kept as well, so a
    // compositor without the protocol is not asked again.
    static const std::unique_ptr<WlrWindowFocus> focus = []() -> std::unique_ptr<WlrWindowFocus> {
        if (!onWayland())
            return {};
        auto connection = std::make_unique<Connection>();
        connection->link = WaylandConnection::connect({}, kAnswerTime);
        // The callbacks hold this raw pointer. It stays valid when the unique_ptr is moved into
        // the WlrWindowFocus, as the Connection itself does not move.
        Connection* self = connection.get();
        // The order matters: listen() runs the callbacks that bind the manager and the seat, so
        // those two can be tested only after it.
        if (!connection->link
            || !connection->link->listen(
                { [self](wl_registry* registry, std::uint32_t global, const char* interface,
                      std::uint32_t version) { self->addGlobal(registry, global, interface, version); },
                    [self](std::uint32_t global) { self->removeGlobal(global); } })
            || !connection->manager || !connection->seat)
            return {};
        return std::unique_ptr<WlrWindowFocus>(new WlrWindowFocus(std::move(connection)));
    }();
    return focus.get();
}

// With three windows announced so far the mark becomes 3, and the next one, numbered 4, counts as
// new. If the update fails, the old mark stays.
void WlrWindowFocus::markPresent()
{
    if (m_connection->update())
        m_mark = m_connection->appeared;
}

bool WlrWindowFocus::activateNew(const QString& title)
{
    if (m_connection->link->broken() || !m_connection->update())
        return false;
    // A window not yet listed or not fully described gives false and leaves the mark alone, so a
    // later call can still find it.
    const Connection::Toplevel* found = m_connection->newest(title, m_mark);
    if (!found)
        return false;
    zwlr_foreign_toplevel_handle_v1_activate(found->handle, m_connection->seat);
    // Moves the mark up to this window, so that the next call takes only one that appeared after
    // it.
    m_mark = found->order;
    // The activation is merely queued until the flush. True means that it was sent, not that the
    // compositor gave the window the focus.
    return m_connection->link->flush();
}

void WlrWindowFocus::waitUntilHandled()
{
    // The compositor answers a round trip after the requests sent before it, so an activation has
    // been processed once this succeeds. The result is not passed on.
    m_connection->link->roundtrip();
}

QString WlrWindowFocus::outputOf(const QString& title)
{
    if (m_connection->link->broken() || !m_connection->update())
        return {};
    // The mark plays no part here: 0 lets windows of any age match. Of several outputs the one
    // entered first is named, and a window on none gives an empty string.
    const Connection::Toplevel* found = m_connection->newest(title, 0);
    return found && !found->outputs.empty() ? m_connection->nameOf(found->outputs.front()) : QString();
}
