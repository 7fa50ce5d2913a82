/*
 * Asks an X11 window manager to activate a window as at a given input time, and records such times
 * from the application's own events. InputTimeRecorder's filter keeps the latest timestamp;
 * bringToFront takes such a time and has requestActivation send it to the root window. Where that
 * message cannot go out, Qt's activateWindow stands in.
 */
#include "app/UserActivation.h"

#include <QGuiApplication>
#include <QInputEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // With 0 for only_if_exists the server creates a missing atom, so XCB_ATOM_NONE comes back
    // only when the request fails.
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // The reply is null on failure; otherwise it is the caller's to free, and free accepts null
    // too.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    std::free(reply);
    return atom;
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_query_tree_reply_t* reply
        = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_window_t { XCB_WINDOW_NONE };
    std::free(reply);
    return root;
}

// The _NET_ACTIVE_WINDOW message with which an application asks the window
// manager to activate one of its windows at the user's input of that time.
bool requestActivation(const QWidget& window, quint32 userTime)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Checked before winId() below, which would create a native window where there is none yet.
    if (!x11 || !window.windowHandle())
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto target = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t activeWindow = atomNamed(connection, "_NET_ACTIVE_WINDOW");
    const xcb_window_t root = rootOf(connection, target);
    if (activeWindow == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return false;
    const QWindow* focused = QGuiApplication::focusWindow();
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = activeWindow;
    message.data.data32[0] = 1; // from an application
    message.data.data32[1] = userTime;
    message.data.data32[2] = focused ? static_cast<uint32_t>(focused->winId()) : uint32_t { XCB_WINDOW_NONE };
    // The window manager holds substructure redirect on the root, so this mask is what brings the
    // event to it.
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    // xcb only queues requests; unflushed, the message could stay in the buffer.
    xcb_flush(connection);
    return true;
}

} // namespace

InputTimeRecorder::InputTimeRecorder()
{
    if (onX11())
        qApp->installEventFilter(this);
}

bool InputTimeRecorder::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // On X11 an input event's timestamp is the X server's time, 32 bits wide.
        m_lastTime = static_cast<quint32>(static_cast<const QInputEvent*>(event)->timestamp());
        break;
    default:
        break;
    }
    // False lets the event travel on to its receiver.
    return false;
}

void bringToFront(QWidget& window, quint32 userTime)
{
    window.raise();
    // The order matters: requestActivation runs only with a known time on X11.
    if (userTime == 0 || !onX11() || !requestActivation(window, userTime))
        window.activateWindow();
}
