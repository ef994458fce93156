#pragma once
// The controller link as the window, z7c and the tests run it: the serial port SeComm321, the link
// and terminal, the loader, the watch table and the clock set, and their timers (Timer1 receive tick,
// Timer2 loader sequence, Timer3 watch poll, and the clock set's), made through the TickTimer seam so that the same
// object runs under QTimer, under z7c's poll loop and under a virtual clock.
#include "app/Dialogs.h"
#include "app/Preferences.h"
#include "app/TickTimer.h"
#include "link/ClockSet.h"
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
    ClockSet& clockSet() { return clockSet_; }
    // The PC's clock for the trend's samples and the clock set (the system clock unless a test
    // gives its virtual one).
    void setClock(const WallClock& clock);
    TickTimer& receiveTimer() { return *timer1_; }
    TickTimer& sequenceTimer() { return *timer2_; }
    TickTimer& pollTimer() { return *timer3_; }
    TickTimer& clockTimer() { return *clockTimer_; }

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
    std::unique_ptr<TickTimer> clockTimer_;  // the clock set's waits
    TSeComm32 SeComm321;
    ControllerLink link_;
    Loader loader_;
    WatchTable watch_;
    ClockSet clockSet_;
};

}  // namespace z7
