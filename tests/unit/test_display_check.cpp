/*
 * Checks two answers drawn from environment variables: the message displayProblem gives when the X
 * server cannot be used, and the QT_QPA_PLATFORM value chooseSessionPlatform leaves behind. Each
 * table row goes into the environment through an Environment object that lives for one round of
 * its loop, and the function under test takes its input from there. The screen cases need a
 * running server, so they start a private Xvfb and build DISPLAY from its number. The last test
 * joins the two functions by asking displayProblem about the platform list just chosen.
 */
#include "app/DisplayCheck.h"
#include "test_environment_support.h"
#include "test_x_server_support.h"

#include <QByteArray>

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using environmenttest::Environment;

TEST(DisplayProblem, OnlyAnUnreachableXServerThatQtWouldTakeAloneIsAProblem)
{
    // A null pointer stands for a variable that is not set, an empty string for one set to
    // nothing. For DISPLAY and QT_QPA_PLATFORM both must lead to the same answer.
    const struct {
        const char* name;
        const char* platform;
        const char* sessionType;
        const char* display;
        std::optional<std::string> problem;
    } cases[] = {
        { "no platform named, no DISPLAY", nullptr, nullptr, nullptr,
            "keine Verbindung zum X-Server: DISPLAY ist nicht gesetzt." },
        { "an empty DISPLAY", nullptr, nullptr, "",
            "keine Verbindung zum X-Server: DISPLAY ist nicht gesetzt." },
        { "a DISPLAY with no server", nullptr, "x11", ":nonexistent",
            "keine Verbindung zum X-Server (DISPLAY=:nonexistent)." },
        { "xcb named", "xcb", nullptr, ":nonexistent",
            "keine Verbindung zum X-Server (DISPLAY=:nonexistent)." },
        { "xcb with an option", "xcb:nograb", nullptr, nullptr,
            "keine Verbindung zum X-Server: DISPLAY ist nicht gesetzt." },
        { "offscreen needs no display", "offscreen", nullptr, nullptr, std::nullopt },
        { "wayland is left to Qt", "wayland", nullptr, ":nonexistent", std::nullopt },
        { "a list falls back", "xcb;offscreen", nullptr, ":nonexistent", std::nullopt },
        { "a Wayland session is left to Qt", nullptr, "wayland", nullptr, std::nullopt },
        { "an empty platform is none", "", nullptr, ":nonexistent",
            "keine Verbindung zum X-Server (DISPLAY=:nonexistent)." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stay a named object: a temporary would be gone at the end of this statement, before
        // displayProblem is called.
        const Environment environment({ { "QT_QPA_PLATFORM", c.platform },
            { "XDG_SESSION_TYPE", c.sessionType }, { "DISPLAY", c.display } });
        EXPECT_EQ(displayProblem(), c.problem);
    }
}

TEST(DisplayProblem, TheScreenThatDisplayNamesMustBeOneOfTheServers)
{
    // Two screens, numbered 0 and 1, so that a number above 0 can be right and 2 is the first that
    // does not exist.
    const xservertest::PrivateXServer server({ "-screen", "0", "64x48x24", "-screen", "1", "32x24x24" });
    // Without a server each row would fail with a different message, so the test stops here.
    ASSERT_FALSE(server.number().isEmpty()) << "Xvfb did not start";
    const std::string number = server.number().toStdString();
    const struct {
        std::string display;
        bool screenExists;
    } cases[] = {
        { ":" + number, true },
        { ":" + number + ".0", true },
        { ":" + number + ".1", true },
        { "unix:" + number + ".1", true },
        { ":" + number + ".2", false },
        { "unix:" + number + ".99", false },
        // Past the range of int, which libxcb reads as a negative number.
        { ":" + number + ".4294967295", false },
        { ":" + number + ".-1", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        const Environment environment({ { "QT_QPA_PLATFORM", "xcb" }, { "DISPLAY", c.display.c_str() } });
        // The server answers in every row, so the message has to be the one about the screen, with
        // DISPLAY quoted as it was given.
        const std::optional<std::string> problem = c.screenExists
            ? std::nullopt
            : std::optional("der X-Server hat den genannten Bildschirm nicht (DISPLAY=" + c.display + ").");
        EXPECT_EQ(displayProblem(), problem);
    }
}

TEST(SessionPlatform, AWaylandSessionWithNoPlatformNamedGetsQtsWaylandPlatform)
{
    // A platform already named must survive unchanged. Without one, the session type comes before
    // WAYLAND_DISPLAY: "x11" chooses nothing even though a Wayland display is set.
    const struct {
        const char* name;
        const char* platform;
        const char* sessionType;
        const char* waylandDisplay;
        const char* chosen; // QT_QPA_PLATFORM afterwards, nullptr: unset
    } cases[] = {
        { "a Wayland session", nullptr, "wayland", "wayland-1", "wayland;xcb" },
        { "a Wayland session without a display name", nullptr, "wayland", nullptr, "wayland;xcb" },
        { "no session type but a Wayland display", nullptr, nullptr, "wayland-1", "wayland;xcb" },
        { "an X11 session inside a Wayland desktop", nullptr, "x11", "wayland-1", nullptr },
        { "neither", nullptr, nullptr, nullptr, nullptr },
        { "an empty Wayland display", nullptr, nullptr, "", nullptr },
        { "xcb named on a Wayland session", "xcb", "wayland", "wayland-1", "xcb" },
        { "offscreen named", "offscreen", "wayland", "wayland-1", "offscreen" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Environment environment({ { "QT_QPA_PLATFORM", c.platform },
            { "XDG_SESSION_TYPE", c.sessionType }, { "WAYLAND_DISPLAY", c.waylandDisplay } });
        chooseSessionPlatform();
        // Asked apart from the value, because qgetenv returns an empty array both for an unset
        // variable and for an empty one.
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), c.chosen != nullptr);
        if (c.chosen) {
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.chosen));
        }
        // What is chosen needs no X server, and X11 alone is still checked.
        if (c.chosen && QByteArray(c.chosen).contains(';')) {
            // DISPLAY is not set by this table, so the answer must hold whatever the surrounding
            // environment has there.
            EXPECT_EQ(displayProblem(), std::nullopt);
        }
    }
}

} // namespace
