// The session's ends reach the program as one call on its event loop: signals through a pipe, the lost
// display through Qt's last warning; a second signal while that call runs ends the program at once.
#include "platform/End.h"
#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace {

// In the child: raises pSignal from the event loop and runs it; the handler says what it was given.
[[noreturn]] void raiseAndRun(int pSignal, std::function<void(int)> pHandler)
{
    static bool raised = false;
    platform::InstallSessionEndHandler([pHandler](int pStatus) {
        // Never inside the signal handler: raise() has returned by now.
        std::fprintf(stderr, "handler %d (%s) after raise %d\n", pStatus, platform::SessionEndName(pStatus), raised);
        if (pHandler)
            pHandler(pStatus);
    });
    QTimer::singleShot(0, [pSignal] {
        std::raise(pSignal);
        raised = true;
    });
    QCoreApplication::exec();
    std::fprintf(stderr, "event loop ended\n");
    std::_Exit(9);
}

TEST(SessionEnd, EachSignalRunsTheHandlerOnceThenEndsWithItsStatus)
{
    const struct {
        int sig;
        int status;
        const char* name;
    } cases[] = {{SIGTERM, 143, "SIGTERM"}, {SIGHUP, 129, "SIGHUP"}, {SIGINT, 130, "SIGINT"}};
    for (const auto& c : cases) {
        EXPECT_EXIT(raiseAndRun(c.sig, {}), ::testing::ExitedWithCode(c.status),
                    "^handler " + std::to_string(c.status) + " \\(" + c.name + "\\) after raise 1\n$")
            << c.name;
    }
}

TEST(SessionEnd, ASecondSignalDuringTheHandlerEndsAtOnce)
{
    EXPECT_EXIT(raiseAndRun(SIGTERM,
                            [](int) {
                                std::raise(SIGHUP);
                                // Stuck, as on a database that stays locked.
                                std::this_thread::sleep_for(std::chrono::seconds(60));
                                std::fprintf(stderr, "not ended\n");
                            }),
                ::testing::ExitedWithCode(129), "^handler 143 \\(SIGTERM\\) after raise 1\n$");
}

TEST(SessionEnd, TheLostDisplaysWarningRunsTheHandler)
{
    EXPECT_EXIT(
        {
            platform::InstallSessionEndHandler([](int pStatus) {
                std::fprintf(stderr, "handler %d (%s)\n", pStatus, platform::SessionEndName(pStatus));
            });
            qWarning("Some other warning");
            qWarning("The X11 connection broke (error 1). Did the X11 server die?");
            std::fprintf(stderr, "not ended\n");
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(platform::kEndDisplayLost),
        "Some other warning[^\n]*\n[^\n]*The X11 connection broke[^\n]*\nhandler 3 \\(display lost\\)\n$");
}

} // namespace
