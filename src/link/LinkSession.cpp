/*
 * Owns the link parts and their four timers. The timers are members declared before the port and
 * the parts, so they exist when the parts take references to them. Each timer's tick runs its part
 * and then onChange; the receive tick calls onChange only when bytes arrived or the port's open
 * state changed.
 */
#include "link/LinkSession.h"

namespace z7 {

LinkSession::TimerMaker LinkSession::timersOf(TimerLoop& loop) {
    // The loop is captured by reference and must outlive the maker and every timer it makes.
    return [&loop](std::function<void()> onTick) -> std::unique_ptr<TickTimer> { return loop.makeTimer(std::move(onTick)); };
}

LinkSession::LinkSession(Dialogs& dialogs, const TimerMaker& makeTimer, std::string& controllerOsVersion)
    : timer1_(makeTimer([this] { receiveTick(); })),
      timer2_(makeTimer([this] {
          loader_.tick();
          changed();
      })),
      timer3_(makeTimer([this] {
          watch_.pollTick();
          changed();
      })),
      clockTimer_(makeTimer([this] {
          clockSet_.tick();
          changed();
      })),
      SeComm321(dialogs),
      link_(SeComm321, *timer1_, controllerOsVersion),
      loader_(link_, *timer2_, dialogs),
      watch_(link_, *timer3_, dialogs),
      clockSet_(link_, *clockTimer_, [this] { return loader_.running(); }) {}

void LinkSession::setClock(const WallClock& clock) {
    watch_.setClock(clock);
    clockSet_.setClock(clock);
}

LinkSession::~LinkSession() {
    // Cleared before close so the closing steps never call back into the window.
    onChange = nullptr;
    close();
}

void LinkSession::configure(const Preferences& preferences) {
    link_.setSettings(LinkSettings::from(preferences));
    loader_.setSystemDirectory(preferences.systemDirectory);
}

void LinkSession::close() {
    watch_.close();
    link_.CloseTerminal();
}

void LinkSession::receiveTick() {
    // Byte count and open state are taken before the tick so a change in either can be seen after
    // it.
    const std::uint64_t before = SeComm321.bytesRead();
    const bool open = SeComm321.PortOpen();
    link_.tick();
    // The 1 ms tick redraws only when something arrived or the line went away.
    if (SeComm321.bytesRead() != before || SeComm321.PortOpen() != open) changed();
}

}  // namespace z7
