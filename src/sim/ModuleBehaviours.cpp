/*
 * Gives each simulated library module its per-scan behaviour and collects them in a table looked
 * up by module number. Every step works only through a ModuleStep. in() and on() read bound items
 * from controller memory, and out() and fire() write items back but skip unbound ones. state()
 * keeps values in the module record from one scan to the next, and cardInput() and cardOutput()
 * reach the card point named by items 1 to 3. Edge detection, timers and filters all depend on
 * state slots surviving between scans and on dt being the scan period in seconds.
 */
#include "sim/ModuleBehaviours.h"

#include <algorithm>
#include <cmath>

namespace z7 {

namespace {

// Follows a target with the first-order lag of a filter time in seconds (0: no filter).
double filtered(double previous, double target, double filterSeconds, double dt, bool first) {
    // The first sample, or a filter time of zero or less, jumps straight to the target. Otherwise
    // the step fraction dt / filterSeconds is capped at 1, so a scan longer than the filter time
    // cannot overshoot. Example: previous 0, target 10, filter 2 s and dt 0.5 s give 2.5.
    if (first || filterSeconds <= 0) return target;
    return previous + (target - previous) * std::min(1.0, dt / filterSeconds);
}

// Items of both analog inputs: Chan, Card, Cage, Zero, Full, Filt, LoSP, HiSP, then Val, raw,
// LoAlm, HiAlm (and Fault for the 4-20 mA input).
void analogInput(const ModuleStep& m, double rawZero, double rawFull, bool faultCheck) {
    // The raw card value goes to item 10 before the fault test, so it is still shown while Val
    // holds.
    const double raw = m.cardInput();
    m.out(10, raw);
    // Only the 4-20 mA variant tests for a fault. Outside 3.6-21 the scaled value keeps its last
    // good value rather than following the bad signal.
    const bool fault = faultCheck && (raw < 3.6 || raw > 21.0);
    if (faultCheck) m.out(13, fault);
    double& value = m.state(0);
    if (!fault) {
        // Linear scaling from the raw range to Zero..Full. For 4-20 mA with Zero 0 and Full 100,
        // 12 mA maps to 50.
        const double target = m.in(4) + (raw - rawZero) / (rawFull - rawZero) * (m.in(5) - m.in(4));
        // State slot 1 records that a good sample has been taken, so the first good sample after
        // start bypasses the filter.
        value = filtered(value, target, m.in(6), m.dt, m.state(1) == 0);
        m.state(1) = 1;
    }
    m.out(9, value);
    // Each alarm is raised only when its setpoint item is bound, so an unbound setpoint that reads
    // as 0 cannot alarm.
    m.out(11, m.bound(7) && value < m.in(7));
    m.out(12, m.bound(8) && value > m.in(8));
}

// Chan, Card, Cage, Deb (ms), Inv, then In, OnTrg, OffTrg.
void digitalInput(const ModuleStep& m) {
    // Inv flips the card level; the != between two bools acts as an exclusive or.
    const bool raw = (m.cardInput() != 0) != m.on(5);
    double& state = m.state(0);
    double& pendingMs = m.state(1);
    // On the first scan the debounced state takes the raw level at once and fires no trigger.
    if (m.firstScan()) {
        state = raw;
    } else if (raw != (state != 0)) {
        // Pending time grows only while the raw level differs from the accepted state, and any
        // scan where they agree resets it, so a bounce restarts the debounce. With Deb 20 ms and a
        // 10 ms scan, the change is accepted on the second differing scan.
        pendingMs += m.dt * 1000;
        if (pendingMs >= m.in(4)) {
            state = raw;
            pendingMs = 0;
            // Item 7 fires on a change to on, item 8 on a change to off.
            m.fire(raw ? 7 : 8);
        }
    } else {
        pendingMs = 0;
    }
    m.out(6, state);
}

void analogOutput(const ModuleStep& m) {
    const double zero = m.in(5), full = m.in(6);
    // Equal Zero and Full would divide by zero, so that case gives 4 mA. Example: In 75, Zero 0
    // and Full 100 give 16 mA; results outside 4-20 are clamped.
    const double mA = full == zero ? 4.0 : std::clamp(4.0 + 16.0 * (m.in(4) - zero) / (full - zero), 4.0, 20.0);
    m.cardOutput(mA);
    m.out(7, mA);
    m.out(8, 0);
}

void digitalOutput(const ModuleStep& m) {
    double& out = m.state(0);
    double& onMs = m.state(1);
    // Cmd turns the output on at once. Release waits until the on-time reaches MinOn seconds, so
    // even a one-scan command keeps the output on for MinOn.
    if (m.on(4)) {
        out = 1;
    } else if (out != 0 && onMs >= m.in(5) * 1000) {
        out = 0;
    }
    // The on-time is updated after the release decision, so that decision compares the time
    // accumulated up to the previous scan.
    onMs = out != 0 ? onMs + m.dt * 1000 : 0;
    m.cardOutput(out);
    m.out(6, out);
    m.out(7, onMs);
}

// Chan, Card, Cage, Alm1-4, Ack, Flash ms, then Out, Unack.
void alarmOutput(const ModuleStep& m) {
    // State slots 2 to 5 hold each alarm's previous level, and a rise on any of them counts as a
    // new alarm.
    bool any = false, rising = false;
    for (int i = 0; i < 4; ++i) {
        const bool a = m.on(4 + i);
        rising = rising || (a && m.state(2 + i) == 0);
        m.state(2 + i) = a;
        any = any || a;
    }
    double& unack = m.state(0);
    if (rising) unack = 1;
    // Applied after the rise sets Unack, so an Ack, or all alarms clearing, in the same scan wins
    // over a new alarm.
    if (m.on(8) || !any) unack = 0;
    double& phaseMs = m.state(1);
    phaseMs += m.dt * 1000;
    // The flash period is 500 ms when Flash is unbound or not positive.
    const double period = m.in(9, 500) > 0 ? m.in(9, 500) : 500;
    // The phase keeps growing, and fmod over two periods gives on for the first half and off for
    // the second. Example: period 500 and phase 1300 give 300, which is on.
    const bool flashOn = std::fmod(phaseMs, 2 * period) < period;
    // An acknowledged alarm shows steadily; an unacknowledged one flashes.
    const bool out = any && (unack == 0 || flashOn);
    m.cardOutput(out);
    m.out(10, out);
    m.out(11, unack);
}

// Chan, Card, Cage, K, Rst, then Cnt, Tot, Rate (per minute, over the last whole second).
void pulseCounter(const ModuleStep& m) {
    double& count = m.state(0);
    double& last = m.state(1);
    double& inSecond = m.state(2);
    double& secondMs = m.state(3);
    double& rate = m.state(4);
    const bool level = m.cardInput() != 0;
    // Reset is applied before counting, so an edge in the same scan as Rst still leaves a count of
    // 1.
    if (m.on(5)) count = 0;
    // On the first scan only the level is recorded, so a point already high at start is not
    // counted.
    if (level && last == 0 && !m.firstScan()) {
        ++count;
        ++inSecond;
    }
    last = level;
    secondMs += m.dt * 1000;
    if (secondMs >= 1000) {
        // Dividing by the real window length corrects for scans that do not end exactly at 1000
        // ms. Example: 5 edges in 1000 ms with K 1 give 300 per minute.
        rate = inSecond * m.in(4, 1) * 60 * 1000 / secondMs;
        inSecond = 0;
        secondMs = 0;
    }
    m.out(6, count);
    m.out(7, count * m.in(4, 1));
    m.out(8, rate);
}

void scaler(const ModuleStep& m) {
    const double inLo = m.in(2), inHi = m.in(3);
    // Equal input limits leave the output untouched instead of dividing by zero.
    if (inHi == inLo) return;
    // There is no clamping, so an input outside InLo..InHi extrapolates.
    m.out(6, m.in(4) + (m.in(1) - inLo) / (inHi - inLo) * (m.in(5) - m.in(4)));
}

void selectMinMax(const ModuleStep& m) {
    bool any = false;
    double lo = 0, hi = 0;
    int hiNo = 0;
    for (int i = 1; i <= 4; ++i) {
        // Unbound inputs are skipped rather than read as 0. With none bound, Min, Max and MaxNo
        // stay 0.
        if (!m.bound(i)) continue;
        const double v = m.in(i);
        if (!any || v < lo) lo = v;
        // The strict comparison keeps the lowest-numbered input as MaxNo on a tie.
        if (!any || v > hi) {
            hi = v;
            hiNo = i;
        }
        any = true;
    }
    m.out(5, lo);
    m.out(6, hi);
    m.out(7, hiNo);
}

void floatToInteger(const ModuleStep& m) {
    const double v = std::round(m.in(1));
    // Overflow is judged after rounding, against the 32-bit signed range, and the value is then
    // clamped to that range.
    const bool over = v > 2147483647.0 || v < -2147483648.0;
    m.out(2, std::clamp(v, -2147483648.0, 2147483647.0));
    m.out(3, over);
}

void compare(const ModuleStep& m) {
    // Band is taken as a magnitude, and the three outputs are exclusive. Example: A 10, B 9 and
    // Band 0.5 set only GT.
    const double d = m.in(1) - m.in(2), band = std::fabs(m.in(3));
    m.out(4, d > band);
    m.out(5, std::fabs(d) <= band);
    m.out(6, d < -band);
}

void logicAnd(const ModuleStep& m) {
    // Unbound inputs are ignored rather than read as off, and with no bound input the output is
    // off.
    bool any = false, all = true;
    for (int i = 1; i <= 4; ++i)
        if (m.bound(i)) {
            any = true;
            all = all && m.on(i);
        }
    m.out(5, any && all);
}

void logicOr(const ModuleStep& m) {
    bool any = false;
    // Unbound inputs read as 0 and add nothing; item 5 inverts the result.
    for (int i = 1; i <= 4; ++i) any = any || m.on(i);
    m.out(6, any != m.on(5));
}

// PV, SP, Kp, Ti, Td, OutLo, OutHi, Man, ManOut, Rev, then Out, Err, Auto.
void pid(const ModuleStep& m) {
    // OutHi is 100 when unbound, while an unbound OutLo reads as 0.
    const double lo = m.in(6), hi = m.bound(7) ? m.in(7) : 100;
    // Rev flips the sign of the error.
    const double error = (m.on(10) ? -1 : 1) * (m.in(2) - m.in(1));
    double& integral = m.state(0);
    double& lastError = m.state(1);
    double out;
    if (m.on(8)) {
        out = std::clamp(m.in(9), lo, hi);
        // The integral is back-calculated so that Kp x Err plus integral equals the clamped manual
        // output.
        integral = out - m.in(3) * error;  // bumpless return to automatic
    } else {
        // Ti and Td are in minutes, and a Ti of zero or less disables integral action. Example: Kp
        // 2, Err 1, Ti 1 min and dt 1 s add 2/60 per scan.
        const double ti = m.in(4) * 60, td = m.in(5) * 60;
        if (ti > 0) integral += m.in(3) * error * m.dt / ti;
        // The derivative is 0 on the first scan, when lastError has no earlier value, and when dt
        // is not positive.
        const double derivative = m.firstScan() || m.dt <= 0 ? 0 : m.in(3) * td * (error - lastError) / m.dt;
        out = m.in(3) * error + integral + derivative;
        if (out > hi || out < lo) {
            out = std::clamp(out, lo, hi);
            // When the output saturates, the integral is clamped so that Kp x Err plus integral
            // lies within OutLo..OutHi.
            integral = std::clamp(integral, lo - m.in(3) * error, hi - m.in(3) * error);  // no wind-up
        }
    }
    // The error is stored in manual mode too, so the derivative has a valid previous value on the
    // first automatic scan.
    lastError = error;
    m.out(11, out);
    m.out(12, error);
    m.out(13, !m.on(8));
}

// PV, OnSP, OffSP, Enbl, then Call, RunTmr.
void onOffControl(const ModuleStep& m) {
    double& call = m.state(0);
    double& runMs = m.state(1);
    const double pv = m.in(1), onSp = m.in(2), offSp = m.in(3);
    // An unbound Enbl counts as enabled; only a bound Enbl that is off forces the call off.
    if (m.bound(4) && !m.on(4)) {
        call = 0;
    } else if (onSp >= offSp) {
        if (pv >= onSp) call = 1;
        if (pv <= offSp) call = 0;
    } else {
        if (pv <= onSp) call = 1;
        if (pv >= offSp) call = 0;
    }
    runMs = call != 0 ? runMs + m.dt * 1000 : 0;
    m.out(5, call);
    m.out(6, runMs);
}

// Call, Fail1, Fail2, Alt, then Run1, Run2, Lead, BothF.
void pumpAlternator(const ModuleStep& m) {
    double& lead = m.state(0);
    double& lastCall = m.state(1);
    // A lead of 0 means the state is still new, so pump 1 starts as lead.
    if (lead == 0) lead = 1;
    const bool call = m.on(1);
    // A new call (a rising edge, never on the first scan) or the Alt trigger swaps the lead before
    // the pump is chosen. The swap therefore applies in the same scan, and each new demand starts
    // the other pump.
    if ((call && lastCall == 0 && !m.firstScan()) || m.on(4)) lead = lead == 1 ? 2 : 1;
    lastCall = call;
    const bool fail1 = m.on(2), fail2 = m.on(3);
    int run = 0;
    if (call) {
        const int lag = lead == 1 ? 2 : 1;
        const bool leadFailed = lead == 1 ? fail1 : fail2;
        const bool lagFailed = lag == 1 ? fail1 : fail2;
        // Runs the lead pump, or the lag when the lead has failed, or neither when both have
        // failed; at most one pump runs.
        run = !leadFailed ? static_cast<int>(lead) : !lagFailed ? lag : 0;
    }
    m.out(5, run == 1);
    m.out(6, run == 2);
    m.out(7, lead);
    m.out(8, fail1 && fail2);
}

// In, Dly (seconds), then Out, Tmr (ms).
void onDelay(const ModuleStep& m) {
    double& ms = m.state(0);
    // The timer resets to 0 when In drops, so Out falls with In at once.
    ms = m.on(1) ? ms + m.dt * 1000 : 0;
    m.out(3, m.on(1) && ms >= m.in(2) * 1000);
    m.out(4, ms);
}

void offDelay(const ModuleStep& m) {
    double& ms = m.state(0);
    // The timer counts while In is off and resets while it is on.
    ms = m.on(1) ? 0 : ms + m.dt * 1000;
    // State slot 1 records that In has been on at least once, so starting with In off runs no
    // delay. On the first scan Out follows In.
    m.out(3, m.on(1) || (!m.firstScan() && ms < m.in(2) * 1000 && m.state(1) != 0));
    if (m.on(1)) m.state(1) = 1;
    m.out(4, ms);
}

void latch(const ModuleStep& m) {
    double& out = m.state(0);
    // Reset is applied after set, so it wins when both are on.
    if (m.on(1)) out = 1;
    if (m.on(2)) out = 0;
    m.out(3, out);
}

// In, HHSP, HSP, LSP, LLSP, Band, Dly, then HH, H, L, LL, DlyTmr.
void analogAlarm(const ModuleStep& m) {
    // Band is the hysteresis, taken as a magnitude; the delay is converted to ms.
    const double v = m.in(1), band = std::fabs(m.in(6)), delayMs = m.in(7) * 1000;
    double longest = 0;
    for (int a = 0; a < 4; ++a) {
        // Alarms 0 and 1 (items 2 and 3) are high alarms and 2 and 3 (items 4 and 5) are low. Each
        // keeps its flag and pending time in state slots 2a and 2a+1.
        const int sp = 2 + a;
        const bool high = a < 2;
        double& alarm = m.state(2 * a);
        double& pendingMs = m.state(2 * a + 1);
        if (!m.bound(sp)) {
            alarm = 0;
        } else {
            const double s = m.in(sp);
            const bool beyond = high ? v > s : v < s;
            // Clearing needs the value back past the setpoint by Band. Example: HSP 80 with Band 2
            // raises above 80 and clears below 78.
            const bool clear = high ? v < s - band : v > s + band;
            if (alarm == 0) {
                // The delay runs only while the value stays beyond the setpoint; a dip back resets
                // it.
                pendingMs = beyond ? pendingMs + m.dt * 1000 : 0;
                if (beyond && pendingMs >= delayMs) alarm = 1;
            } else if (clear) {
                alarm = 0;
                pendingMs = 0;
            }
        }
        // Only the pending delays of alarms that are still off count towards DlyTmr.
        longest = std::max(longest, alarm == 0 ? pendingMs : 0);
        m.out(8 + a, alarm);
    }
    m.out(12, longest);
}

void setpointRamp(const ModuleStep& m) {
    double& sp = m.state(0);
    const double target = m.in(1);
    if (m.firstScan() || m.on(3)) sp = target;
    // Rate is per minute, so each scan moves Rate x dt / 60. Example: Rate 6 and dt 1 s give 0.1.
    const double step = std::fabs(m.in(2)) * m.dt / 60;
    // The step is limited so that SP stops exactly at the target.
    sp = sp < target ? std::min(target, sp + step) : std::max(target, sp - step);
    m.out(4, sp);
    m.out(5, sp != target);
}

// Rate, Per (seconds per rate unit), Rst, then Tot, Today, Yday.
void totalizer(const ModuleStep& m) {
    double& total = m.state(0);
    double& today = m.state(1);
    double& yesterday = m.state(2);
    // Rst clears only the running total, not Today or Yday.
    if (m.on(3)) total = 0;
    // At the day rollover Today moves to Yday before this scan's increment is added to the new
    // Today.
    if (m.newDay()) {
        yesterday = today;
        today = 0;
    }
    // Per is 1 s when not positive. Example: a rate per hour with Per 3600 adds Rate x dt / 3600
    // each scan.
    const double per = m.in(2) > 0 ? m.in(2) : 1;
    total += m.in(1) * m.dt / per;
    today += m.in(1) * m.dt / per;
    m.out(4, total);
    m.out(5, today);
    m.out(6, yesterday);
}

// Run, Rst, then HrsT, HrsTot, StartsT, StartsTot.
void runTimeMeter(const ModuleStep& m) {
    double& hoursToday = m.state(0);
    double& hoursTotal = m.state(1);
    double& startsToday = m.state(2);
    double& startsTotal = m.state(3);
    double& last = m.state(4);
    // Rst clears all four counters before the day rollover and before this scan's increment.
    if (m.on(2)) hoursToday = hoursTotal = startsToday = startsTotal = 0;
    if (m.newDay()) hoursToday = startsToday = 0;
    if (m.on(1)) {
        hoursToday += m.dt / 3600;
        hoursTotal += m.dt / 3600;
        // A start is a rise of Run, and Run already on at the first scan is not counted.
        if (last == 0 && !m.firstScan()) {
            ++startsToday;
            ++startsTotal;
        }
    }
    last = m.on(1);
    m.out(3, hoursToday);
    m.out(4, hoursTotal);
    m.out(5, startsToday);
    m.out(6, startsTotal);
}

// A1-A8, Ack, then Word, New, Horn, AlmTrg.
void annunciator(const ModuleStep& m) {
    int word = 0;
    bool rising = false;
    for (int i = 0; i < 8; ++i) {
        const bool a = m.on(1 + i);
        // Bit i is input A(i+1). Example: A1 and A3 on give 5.
        if (a) word |= 1 << i;
        // State slots 1 to 8 keep the previous input levels; slot 0 is the horn.
        rising = rising || (a && m.state(1 + i) == 0);
        m.state(1 + i) = a;
    }
    double& horn = m.state(0);
    if (rising) {
        horn = 1;
        m.fire(13);
    }
    // Applied after a new alarm sets the horn, so Ack in the same scan silences it at once.
    if (m.on(9) || word == 0) horn = 0;
    m.out(10, word);
    m.out(11, rising);
    m.out(12, horn);
}

// Triggers fire on the scan after a restart and when the scan clock passes a whole second.
void systemModule(const ModuleStep& m) {
    if (m.firstScan()) m.fire(11);
    // Fires when the whole-second part of scan time grows. Example: dt 0.3 and now 2.1 compare 2
    // with 1 and fire.
    if (std::floor(m.now) > std::floor(m.now - m.dt)) m.fire(12);
    m.out(13, 0);
}

void localSystem(const ModuleStep& m) {
    m.out(5, 1);
    // The scan count comes from ModuleStep, where scan 1 is the first scan.
    m.out(6, static_cast<double>(m.scanNumber));
}

void globalSystem(const ModuleStep& m) {
    m.out(4, 1);
    const double cycle = m.in(3);
    // Fires when the count of whole cycles elapsed grows; a Cycle that is not positive disables
    // it.
    if (cycle > 0 && std::floor(m.now / cycle) > std::floor((m.now - m.dt) / cycle)) m.fire(5);
}

void runningAverage(const ModuleStep& m) {
    // state 0: samples taken, 1: time to the next sample, 2...: the ring of samples
    const int n = std::clamp(static_cast<int>(m.in(2, 1)), 1, 3600);
    double& taken = m.state(0);
    double& untilMs = m.state(1);
    untilMs -= m.dt * 1000;
    if (m.firstScan() || untilMs <= 0) {
        // Samples fill a ring indexed by taken mod N, so once it is full the oldest sample is
        // overwritten.
        m.state(2 + static_cast<std::size_t>(static_cast<long>(taken) % n)) = m.in(1);
        ++taken;
        // Adding 1000 rather than resetting keeps a one-second cadence when scans do not divide a
        // second evenly. A scan longer than a second restarts the countdown at 1000.
        untilMs += 1000;
        if (untilMs <= 0) untilMs = 1000;
    }
    // Until N samples exist, the mean covers only the samples taken.
    const int count = static_cast<int>(std::min<double>(taken, n));
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += m.state(2 + static_cast<std::size_t>(i));
    m.out(3, count > 0 ? sum / count : 0);
}

// Each entry holds the module number, the I/O flag, the name, the documentation text and the step.
// Modules 1 and 55 share analogInput with different raw ranges, and 2 and 12 share digitalInput.
const std::vector<ModuleBehaviour> Table = {
    {1, true, "Analog input 4-20", "Val = Zero + (mA - 4) / 16 x (Full - Zero) from the card point Cage.Card.Chan, filtered over Filt seconds; mA is the raw input; below 3.6 or above 21 mA Fault is set and Val holds; LoAlm below LoSP, HiAlm above HiSP.", [](const ModuleStep& m) { analogInput(m, 4, 20, true); }},
    {2, true, "Digital input DC", "In = card point (inverted by Inv) once it has held for Deb ms; OnTrg or OffTrg fires on each change.", digitalInput},
    {3, true, "Analog output", "mA = 4 + 16 x (In - Zero) / (Full - Zero), limited to 4-20, written to the card point; Open stays 0.", analogOutput},
    {4, true, "Digital output", "Out = Cmd, held on for at least MinOn seconds, written to the card point; OnTmr counts the ms it has been on.", digitalOutput},
    {5, false, "Scaler", "Out = OutLo + (In - InLo) / (InHi - InLo) x (OutHi - OutLo), extrapolated; holds when InHi = InLo.", scaler},
    {6, false, "Add", "Sum = A + B + C + D (unbound inputs count as 0).", [](const ModuleStep& m) { m.out(5, m.in(1) + m.in(2) + m.in(3) + m.in(4)); }},
    {7, false, "Subtract", "Diff = A - B.", [](const ModuleStep& m) { m.out(3, m.in(1) - m.in(2)); }},
    {8, false, "Local system", "OK = 1; Scans = number of scans since the program started.", localSystem},
    {9, false, "Multiply", "Prod = A x B x K (K 1 when unbound).", [](const ModuleStep& m) { m.out(4, m.in(1) * m.in(2) * m.in(3, 1)); }},
    {10, false, "Divide", "Quot = A / B; when B is 0 Quot holds and DivZ is set.", [](const ModuleStep& m) {
         // A zero divisor leaves Quot at its last value and sets DivZ.
         const bool zero = m.in(2) == 0;
         if (!zero) m.out(3, m.in(1) / m.in(2));
         m.out(4, zero);
     }},
    {11, false, "Square root", "Root = square root of In; 0 for a negative In.", [](const ModuleStep& m) { m.out(2, m.in(1) > 0 ? std::sqrt(m.in(1)) : 0); }},
    {12, true, "Digital input AC", "As Digital input DC.", digitalInput},
    {13, false, "Flow from level", "Flow = K x (Lvl - Ofs) ^ N, 0 while Lvl is at or below Ofs.", [](const ModuleStep& m) {
         // Only a positive head gives flow, so pow never gets a negative or zero base here.
         const double head = m.in(1) - m.in(4);
         m.out(5, head > 0 ? m.in(2) * std::pow(head, m.in(3)) : 0);
     }},
    {14, false, "Select min max", "Min and Max of the bound inputs V1-V4; MaxNo = number of the input holding Max.", selectMinMax},
    {15, false, "Polynomial", "Y = A0 + A1 X + A2 X^2 + A3 X^3.", [](const ModuleStep& m) {
         const double x = m.in(1);
         // The cubic is evaluated in nested (Horner) form.
         m.out(6, m.in(2) + x * (m.in(3) + x * (m.in(4) + x * m.in(5))));
     }},
    {16, false, "Float to integer", "Int = In rounded to the nearest integer, limited to the integer range; Ovr when limited.", floatToInteger},
    {19, false, "Compare", "GT when A - B > Band, EQ when A - B lies within Band either way, LT when A - B < -Band.", compare},
    {21, false, "Logic AND", "Out = every bound input on (off when none is bound).", logicAnd},
    {22, false, "Logic OR", "Out = any input on, inverted by Inv.", logicOr},
    {25, false, "PID loop", "Err = SP - PV (negated when Rev); Out = Kp x Err + integral (Kp x Err / (Ti x 60) per second) + Kp x Td x 60 x dErr/dt, limited to OutLo-OutHi without wind-up; in Man mode Out = ManOut and the integral tracks it; Auto = not Man.", pid},
    {26, false, "On off control", "Call turns on at OnSP and off at OffSP (filling action when OnSP < OffSP), off while Enbl is bound and off; RunTmr counts the ms of the call.", onOffControl},
    {27, false, "Pump alternator", "Lead (1 or 2) alternates on each new Call or Alt trigger; Run1/Run2 run the lead pump, or the other when the lead has failed; BothF when both have failed.", pumpAlternator},
    {29, false, "On delay timer", "Out turns on when In has been on for Dly seconds, off with In; Tmr counts the ms In has been on.", onDelay},
    {30, false, "Off delay timer", "Out turns on with In and off when In has been off for Dly seconds; Tmr counts the ms In has been off.", offDelay},
    {32, false, "Latch", "Out set by the Set trigger, cleared by the Rst trigger; Rst wins.", latch},
    {34, false, "Analog alarm", "HH above HHSP, H above HSP, L below LSP, LL below LLSP once beyond for Dly seconds; each clears once back past its setpoint by Band; DlyTmr counts the ms of the longest pending delay.", analogAlarm},
    {35, false, "Setpoint ramp", "SP moves towards Tgt at Rate per minute (jumps on the Jump trigger and at start); Ramp while SP differs from Tgt.", setpointRamp},
    {37, false, "Running average", "Avg = mean of the last N samples of In, one sample a second.", runningAverage},
    {38, false, "Totalizer", "Tot and Today grow by Rate x seconds / Per each scan; the Rst trigger clears Tot; at midnight of the unit's clock Today moves to Yday and starts again from 0.", totalizer},
    {40, false, "Run time meter", "HrsT and HrsTot count the hours Run is on, StartsT and StartsTot its starts; the Rst trigger clears all four; HrsT and StartsT start again from 0 at midnight of the unit's clock.", runTimeMeter},
    {44, true, "Digital alarm output", "Out on while any alarm is on, flashing with the Flash ms period while Unack; a new alarm sets Unack, Ack or no alarm clears it; Out is written to the card point.", alarmOutput},
    {53, false, "Global system", "NetOK = 1; PollTrg fires every Cycle seconds of scan time.", globalSystem},
    {55, true, "Analog input 0-5v", "Val = Zero + Volts / 5 x (Full - Zero) from the card point Cage.Card.Chan, filtered over Filt seconds; LoAlm below LoSP, HiAlm above HiSP.", [](const ModuleStep& m) { analogInput(m, 0, 5, false); }},
    {56, true, "DiginCount", "Cnt counts the rising edges of the card point (the Rst trigger clears it); Tot = Cnt x K; Rate = K x edges per minute over the last second.", pulseCounter},
    {57, false, "System", "BootTrg fires in the first scan after a start, SecTrg whenever the scan time passes a whole second; Logon stays 0.", systemModule},
    {65, false, "Alarm annunciator", "Word has bit n-1 set for each alarm An on; a new alarm sets New for one scan, fires AlmTrg and sounds Horn until Ack or no alarm.", annunciator},
};

}  // namespace

const std::vector<ModuleBehaviour>& moduleBehaviours() { return Table; }

// Modules 3, 4 and 44 are the table entries that write their card point.
bool isOutputModule(int moduleNumber) { return moduleNumber == 3 || moduleNumber == 4 || moduleNumber == 44; }

const ModuleBehaviour* findBehaviour(int moduleNumber) {
    // Linear search over the table. Null for an unknown number matches the ModuleRecord convention
    // that a null behaviour is not simulated.
    for (const ModuleBehaviour& b : Table)
        if (b.number == moduleNumber) return &b;
    return nullptr;
}

}  // namespace z7
