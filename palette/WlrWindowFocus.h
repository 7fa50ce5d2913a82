#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class WaylandConnection;

// A wlroots compositor gives the keyboard to no window that comes up while a
// full-screen one is shown, not even to one tied to it, and takes a window's
// own request for it as a mere hint. Its list of windows, which task bars
// use to switch between windows, can hand it over: this finds the program's
// new window there by its title and activates it. The list also tells which
// output a window is on, which Qt's idea of a window's screen does not on
// Wayland (it follows the program's own moves, which the compositor ignores).
class WlrWindowFocus {
public:
    // The program's list on the compositor it runs on, made at the first
    // call; null off Wayland and where the compositor keeps no such list.
    static WlrWindowFocus* forThisCompositor();

    ~WlrWindowFocus();
    WlrWindowFocus(const WlrWindowFocus&) = delete;
    WlrWindowFocus& operator=(const WlrWindowFocus&) = delete;

    // Marks the windows there are now: the window asked for later must be
    // one that comes after them.
    void markPresent();
    // Activates the program's window with the title that came after the mark;
    // false while there is none yet (or the compositor fails).
    bool activateNew(const QString& title);
    // Waits until the compositor has handled what was asked of it, so that a
    // window mapped next finds the focus where the activation put it.
    void waitUntilHandled();
    // The name of an output that the program's newest window with the title
    // is on; empty when there is none or the compositor names no outputs.
    QString outputOf(const QString& title);

private:
    struct Connection;
    explicit WlrWindowFocus(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_connection;
    std::uint64_t m_mark = 0;
};
