#pragma once
// The controller link as the window, z7c and the tests run it: the serial port SeComm321, the link
// and terminal, the loader and the watch table, and their three timers (Timer1 receive tick,
// Timer2 loader sequence, Timer3 watch poll), made through the TickTimer seam so that the same
// object runs under QTimer, under z7c's poll loop and under a virtual clock.
#include "app/Dialogs.h"
#include "app/Preferences.h"
#include "app/TickTimer.h"
#include "link/ControllerLink.h"
#include "link/Loader.h"
#include "link/SeComm32.h"
#include "link/TimerLoop.h"
#include "link/WatchTable.h"

#include <functional>
#include <memory>
#include <string>

namespace z7 {

class LinkSession {
public:
    // Makes a timer that calls onTick each time it fires.
    using TimerMaker = std::function<std::unique_ptr<TickTimer>(std::function<void()> onTick)>;
    static TimerMaker timersOf(TimerLoop& loop);

    // controllerOsVersion lives beside the project; the terminal replaces it.
    LinkSession(Dialogs& dialogs, const TimerMaker& makeTimer, std::string& controllerOsVersion);
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // The "Communications Setup" choices and the SYSTEM directory ("Intermed.Obj", "z7.dwn").
    void configure(const Preferences& preferences);
    // Closing the program: the loader's OS image file and the port are closed.
    void close();

    TSeComm32& port() { return SeComm321; }
    ControllerLink& link() { return link_; }
    Loader& loader() { return loader_; }
    WatchTable& watch() { return watch_; }
    TickTimer& receiveTimer() { return *timer1_; }
    TickTimer& sequenceTimer() { return *timer2_; }
    TickTimer& pollTimer() { return *timer3_; }

    // After a tick that may have changed what the window shows (text, progress, values).
    std::function<void()> onChange;

private:
    void receiveTick();
    void changed() {
        if (onChange) onChange();
    }

    std::unique_ptr<TickTimer> timer1_;
    std::unique_ptr<TickTimer> timer2_;
    std::unique_ptr<TickTimer> timer3_;
    TSeComm32 SeComm321;
    ControllerLink link_;
    Loader loader_;
    WatchTable watch_;
};

}  // namespace z7
