/*
 * Simulates a controller's serial line. receive timestamps each incoming byte with when it fully
 * arrives, paced by the line rate and hop delay. takeOutput takes arrived bytes in time order,
 * runs the program scans due before each one, and routes it through process: either to ASCII
 * handling (echo, version line, watch commands, Ctrl-R, Ctrl-K) or to frame assembly. Each
 * complete frame with a valid CRC reaches handleFrame, which applies the frame to the local or
 * remote unit and answers through reply, where faults can drop or corrupt the answer or prefix it
 * with noise. All output goes through queueOutput onto one paced outbound schedule.
 */
#include "sim/ControllerSimulator.h"

#include "app/Text.h"
#include "link/Frames.h"
#include "sim/Calendar.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace z7 {

namespace {

// frameByte treats a length byte below this as a false start. It also guarantees handleFrame a
// command byte at offset 2 and a body range of at least zero bytes.
constexpr std::size_t MinFrame = 8;
constexpr int RestartMs = 100;  // a restarted unit greets only after booting
constexpr const char* NoProgram = "no program";

// The first four bytes are read most significant first; shorter input gives a smaller value, e.g.
// "\x01\x02" gives 0x0102.
std::uint32_t bigEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char c : bytes.substr(0, 4)) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 11 and 12 of the previous year, so the leap day falls
    // last. For 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and
    // 4*146097+135080-719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string clockText(std::optional<std::int64_t> ms) {
    // The time is cut to whole seconds and printed as UTC; 24 bytes hold the 19 characters plus
    // the terminator for four-digit years.
    if (!ms) return "not set";
    const auto when = static_cast<std::time_t>(*ms / 1000);
    std::tm t{};
    gmtime_r(&when, &t);
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
    return text;
}

}  // namespace

void ControllerSimulator::setClock(const std::array<int, 7>& clock, std::int64_t atUs) {
    // seconds, minutes, hours, day, month, day of week, year (minus 2000, or minus 1900 before 2000)
    const int year = clock[6] >= 70 ? 1900 + clock[6] : 2000 + clock[6];
    // A two-digit year of 70 or more is read as 19xx, otherwise as 20xx, e.g. 24 gives 2024 and 95
    // gives 1995.
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(clock[4]), static_cast<unsigned>(clock[3]));
    // For 12:34:56 this is ((days*24+12)*60+34)*60000 + 56000 milliseconds.
    clockBaseMs_ = ((days * 24 + clock[2]) * 60 + clock[1]) * 60'000 + clock[0] * std::int64_t{1000};
    // clockMs adds the time elapsed since this moment; it stays -1 until the first clock frame.
    clockSetUs_ = atUs;
}

std::optional<std::int64_t> ControllerSimulator::clockMs(std::int64_t nowUs) const {
    if (clockSetUs_ < 0) return std::nullopt;
    // Elapsed microseconds are cut to milliseconds: set at 2,000,000 and read at 3,500,999 gives
    // the base plus 1500.
    return clockBaseMs_ + (nowUs - clockSetUs_) / 1000;
}

ControllerSimulator::ControllerSimulator(std::string version, SimulatorFaults faults)
    : version_(std::move(version)), faults_(faults) {
    // Both units start with fully erased flash, so unwritten bytes read 0xFF.
    local_.flash.assign(FlashSize, '\xFF');
    remote_.flash.assign(FlashSize, '\xFF');
}

std::int64_t ControllerSimulator::byteTimeUs() const {
    // Ten bits per byte, so 9600 bit/s gives 1041 microseconds per byte.
    return faults_.lineRate > 0 ? 10'000'000 / faults_.lineRate : 0;  // start, 8 data and stop bit
}

void ControllerSimulator::receive(std::string_view bytes, std::int64_t nowUs) {
    bytesIn_ += bytes.size();
    for (const char c : bytes) {
        // A byte cannot finish before the one ahead of it, so a burst is serialised. The hop delay
        // is added on top, outside the pacing.
        inboundFreeUs_ = std::max(inboundFreeUs_, nowUs) + byteTimeUs();
        inbound_.emplace_back(inboundFreeUs_ + faults_.lineDelayMs * std::int64_t{1000}, c);
    }
}

bool ControllerSimulator::loadProgram(const std::vector<std::string>& lines, std::int64_t nowUs) {
    // Program time zero is the moment of loading, even when the load fails; scan times are kept
    // relative to it.
    programStartUs_ = nowUs;
    return model_.load(lines);
}

bool ControllerSimulator::restoreProgram(const std::vector<std::string>& lines, std::int64_t nowUs) {
    // Kept as the local unit's lines, so a later program-restart frame loads them again.
    local_.programLines = lines;
    return loadProgram(lines, nowUs);
}

void ControllerSimulator::runProgram(std::int64_t nowUs) {
    // Only in virtual time; in real time runSlice alone drives the scans.
    if (model_.running() && !local_.halted && !realTime_) model_.runUntilUs(nowUs - programStartUs_);
}

bool ControllerSimulator::runSlice(std::int64_t nowUs) {
    if (!model_.running() || local_.halted) return false;
    if (model_.scanning()) {
        model_.runSlice();
        return true;
    }
    // scanDueUs is in program time, hence the subtraction. No scan is started before it is due.
    if (nowUs - programStartUs_ < model_.scanDueUs()) return false;
    model_.beginScan(nowUs - programStartUs_);
    model_.runSlice();
    return true;
}

std::optional<std::int64_t> ControllerSimulator::nextScanUs() const {
    if (!model_.running() || local_.halted) return std::nullopt;
    return programStartUs_ + model_.scanDueUs();
}

std::string ControllerSimulator::takeOutput(std::int64_t nowUs) {
    // Each byte is handled at its own arrival time, after the scans due by then. A watch read
    // therefore sees the memory as it stood at that moment.
    while (!inbound_.empty() && inbound_.front().first <= nowUs) {
        const auto [at, c] = inbound_.front();
        inbound_.pop_front();
        runProgram(at);
        process(c, at);
    }
    runProgram(nowUs);
    std::string out;
    // queueOutput assigns non-decreasing times, so the queue front is always the next byte due.
    while (!outbound_.empty() && outbound_.front().first <= nowUs) {
        out.push_back(outbound_.front().second);
        outbound_.pop_front();
    }
    bytesOut_ += out.size();
    return out;
}

std::optional<std::int64_t> ControllerSimulator::nextEventUs() const {
    std::optional<std::int64_t> next;
    if (!inbound_.empty()) next = inbound_.front().first;
    // Only line events count; scans due are given by nextScanUs.
    if (!outbound_.empty() && (!next || outbound_.front().first < *next)) next = outbound_.front().first;
    return next;
}

void ControllerSimulator::queueOutput(std::string_view bytes, std::int64_t readyUs) {
    // A silent unit sends nothing, not even the echo.
    if (faults_.silent) return;
    for (const char c : bytes) {
        outboundFreeUs_ = std::max(outboundFreeUs_, readyUs) + byteTimeUs();
        outbound_.emplace_back(outboundFreeUs_ + faults_.lineDelayMs * std::int64_t{1000}, c);
    }
}

void ControllerSimulator::process(char c, std::int64_t atUs) {
    if (frameMode_) {
        frameByte(c, atUs);
        return;
    }
    // The clock frame may come in ASCII mode: a frame start between lines opens a frame.
    if (asciiFrame_ || (static_cast<unsigned char>(c) == FrameStart && asciiLine_.empty())) {
        asciiFrame_ = true;
        frameByte(c, atUs);
        asciiFrame_ = !frameBuffer_.empty();
        return;
    }
    asciiByte(c, atUs);
}

void ControllerSimulator::asciiByte(char c, std::int64_t atUs) {
    // Frame mode lasts until a local restart calls restartIntoAscii.
    if (c == CtrlR) {
        frameMode_ = true;
        frameBuffer_.clear();
        return;
    }
    if (c == CtrlK) {
        // A halted local unit runs no scans and schedules none.
        local_.halted = true;
        return;
    }
    if (c == '\n') return;
    if (c == '\r') {
        const std::string line = std::move(asciiLine_);
        asciiLine_.clear();
        if (!line.empty() && line[0] == '?') {
            watchCommand(line, atUs);
            return;
        }
        queueOutput("\r\n", atUs);
        // A bare CR is answered with CRLF and the version line; after a typed line only the CRLF
        // goes out.
        if (line.empty()) queueOutput("Revision Version " + version_ + "\r\n", atUs);
        return;
    }
    // "ab?92" thus becomes "?92", and because the line now starts with '?', nothing more is
    // echoed.
    if (c == '?') asciiLine_.clear();  // a watch command starts afresh
    asciiLine_ += c;
    if (asciiLine_[0] != '?') queueOutput(std::string(1, c), atUs);  // watch commands are not echoed
}

void ControllerSimulator::watchCommand(const std::string& line, std::int64_t atUs) {
    watchCommands_.push_back(line);
    // The reply always has 30 fields and 29 commas, so an empty slot leaves an empty field, e.g.
    // "?,12,,,...".
    if (line == "?92") {
        std::string reply = "?";
        for (int slot = 0; slot < 30; ++slot) {
            if (slot > 0) reply += ',';
            if (slotAddress_[static_cast<std::size_t>(slot)].empty()) continue;
            // The clock slot is answered before the no-program check, so it reads even without a
            // program.
            if (typedAddress(slotAddress_[static_cast<std::size_t>(slot)]) == ControllerMemory::GlobalRTC) {
                reply += clockText(clockMs(atUs));
                continue;
            }
            if (showsNoProgram_ && !model_.running()) {
                reply += NoProgram;
                continue;
            }
            // A text value must not end the reply or add fields to it.
            for (const char c : memoryValue(slotAddress_[static_cast<std::size_t>(slot)]))
                reply += c == ',' || static_cast<unsigned char>(c) < 32 ? ' ' : c;
        }
        queueOutput(reply + "\r\n", atUs + faults_.replyDelayMs * std::int64_t{1000});
        return;
    }
    // Forced variables are released first, so the program's writes reach them again.
    if (line == "?91") {
        for (std::size_t s = 0; s < slotAddress_.size(); ++s)
            if (slotPoke_[s])
                if (const auto address = typedAddress(slotAddress_[s])) model_.memory().release(*address);
        slotAddress_.fill({});
        slotPoke_.fill(false);
        return;
    }
    // The remaining commands take the form "?<slot>=<verb><argument>", e.g. "?3=P1003" means slot
    // 3, verb P, argument "1003". At least the verb must follow '='.
    const auto equals = line.find('=');
    if (equals == std::string::npos || equals + 1 >= line.size()) return;
    std::int32_t slot = -1;
    if (!parseInt(std::string_view(line).substr(1, equals - 1), slot) || slot < 0 || slot >= 30) return;
    const auto s = static_cast<std::size_t>(slot);
    const char verb = line[equals + 1];
    const std::string argument = line.substr(equals + 2);
    // This is the slot's address before a P verb replaces it, so P releases the old variable, not
    // the new one.
    const auto address = typedAddress(slotAddress_[s]);
    // Poke mode forces the slot's variable: the program's writes no longer reach it.
    if (verb == 'P') {
        if (slotPoke_[s] && address) model_.memory().release(*address);
        slotPoke_[s] = false;
        slotAddress_[s] = argument;
    }
    if (verb == 'X') {
        slotPoke_[s] = true;
        if (address) model_.memory().force(*address);
    }
    if (verb == 'Y') {
        slotPoke_[s] = false;
        if (address) model_.memory().release(*address);
    }
    if (verb == 'V' && address && !model_.poke(*address, argument))
        model_.log("watch slot " + std::to_string(slot) + ": " + slotAddress_[s] + " cannot hold \"" + argument +
                   "\"; it keeps its value");
}

std::optional<TypedAddress> ControllerSimulator::typedAddress(const std::string& text) {
    // Eight hex digits at most, so the value fits 32 bits. Text such as "12G" gives nothing, and
    // memoryValue then reads it as an empty string.
    if (text.empty() || text.size() > 8) return std::nullopt;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return static_cast<TypedAddress>(std::stoul(text, nullptr, 16));
}

std::string ControllerSimulator::memoryValue(const std::string& address) const {
    const auto typed = typedAddress(address);
    return typed ? model_.watchText(*typed) : std::string();
}

void ControllerSimulator::setMemoryValue(const std::string& address, const std::string& value) {
    if (const auto typed = typedAddress(address)) model_.poke(*typed, value);
}

void ControllerSimulator::frameByte(char c, std::int64_t atUs) {
    // Between frames a lone Ctrl-K still stops the program; other stray bytes are line noise.
    if (frameBuffer_.empty() && static_cast<unsigned char>(c) != FrameStart) {
        // Ctrl-K halts only while no frame is being assembled; inside a frame it is just data.
        if (c == CtrlK) local_.halted = true;
        return;
    }
    frameBuffer_.push_back(c);
    while (!frameBuffer_.empty()) {
        // The buffer resynchronises by dropping bytes until a frame start is at its front.
        if (static_cast<unsigned char>(frameBuffer_[0]) != FrameStart) {
            frameBuffer_.erase(0, 1);
            continue;
        }
        if (frameBuffer_.size() < 2) return;
        // The second byte is the whole frame's length, start byte included. A length of 12 waits
        // for 12 bytes.
        const std::size_t length = static_cast<unsigned char>(frameBuffer_[1]);
        if (length < MinFrame) {
            frameBuffer_.erase(0, 1);
            continue;
        }
        if (frameBuffer_.size() < length) return;
        if (frameCrcValid(std::string_view(frameBuffer_).substr(0, length))) {
            const std::string frame = frameBuffer_.substr(0, length);
            frameBuffer_.erase(0, length);
            handleFrame(frame, atUs);
        } else {
            // Only the start byte is dropped, so a frame beginning inside the damaged one can
            // still be found.
            frameBuffer_.erase(0, 1);  // a damaged frame gets no reply; the sender repeats it
        }
    }
}

void ControllerSimulator::handleFrame(const std::string& frame, std::int64_t atUs) {
    ++framesReceived_;
    const auto command = static_cast<unsigned char>(frame[2]);
    const bool passThroughCommand = command == 0x50;
    // While passing through, every command except 0x50 acts on the remote unit.
    SimulatedUnit& unit = passingThrough_ && !passThroughCommand ? remote_ : local_;
    // Without sequence numbers a repeat of a frame whose reply was lost is the same frame again:
    // it is answered, not applied twice.
    const bool repeat = lastReplyLost_ && frame == lastFrame_;
    lastFrame_ = frame;
    bool restartLocal = false;
    if (!repeat) {
        // The body lies between the five header bytes and the two trailing bytes; a 10-byte frame
        // has a 3-byte body.
        const std::string_view body = std::string_view(frame).substr(5, frame.size() - 7);
        switch (command) {
        case 0x30: {
            const char argument = body.empty() ? 0 : body[0];
            if (argument == HaltForProgram || argument == HaltForOs) {
                if (!faults_.ignoreHalt) unit.halted = true;
            } else if (argument >= 'A' && argument <= 'F') {
                // 'A' to 'F' are sectors 1 to 6. Sectors 5 and up clear the program lines and
                // sector 1 erases the flash; the others are only recorded.
                const int sector = argument - 0x40;
                unit.erasedSectors.push_back(sector);
                if (sector >= 5) {
                    unit.programLines.clear();
                } else if (sector == 1) {
                    unit.flash.assign(FlashSize, '\xFF');
                    unit.osEnd = 0;
                }
            } else if (argument == InstallSecurity) {
                unit.securityInstalled = true;
            } else if (argument == RestartProgram || argument == RestartOs) {
                unit.halted = false;
                ++(argument == RestartProgram ? unit.programRestarts : unit.osRestarts);
                // Only a local restart changes the model and the line mode; an OS restart reloads
                // no program.
                restartLocal = &unit == &local_;
                if (restartLocal && argument == RestartProgram) loadProgram(unit.programLines, atUs);
            }
            break;
        }
        case 0x90: unit.programLines.emplace_back(body); break;
        case 0x70: {
            if (body.size() < 4) break;
            // The first four body bytes give the big-endian address and the rest are data; the
            // flash grows when a write runs past its end.
            const std::uint32_t address = bigEndian32(body);
            const std::string_view data = body.substr(4);
            if (address + data.size() > unit.flash.size()) unit.flash.resize(address + data.size(), '\xFF');
            std::copy(data.begin(), data.end(), unit.flash.begin() + address);
            // Writes starting at the checksum word or above do not move osEnd.
            if (address < 0x3FFFC) unit.osEnd = std::max<std::size_t>(unit.osEnd, address + data.size());
            break;
        }
        case 0x50:
            // With noPassThrough the start is ignored but still answered. Up to six parameter
            // bytes follow the 0x01.
            if (body.size() >= 1 && body[0] == 0x01 && !faults_.noPassThrough) {
                passingThrough_ = true;
                for (std::size_t i = 0; i < 6 && i + 1 < body.size(); ++i)
                    passThroughParameters_[i] = static_cast<unsigned char>(body[i + 1]);
            } else if (body.size() >= 1 && body[0] == 0x02) {
                passingThrough_ = false;
            }
            break;
        case 0x60: {
            std::array<int, 7> clock{};
            // Missing bytes stay 0.
            for (std::size_t i = 0; i < 7 && i < body.size(); ++i) clock[i] = static_cast<unsigned char>(body[i]);
            clockSettings_.push_back(clock);
            // The watch clock is set whichever unit is addressed; the model's calendar is set only
            // for the local unit.
            setClock(clock, atUs);
            // seconds, minutes, hours, day, month, day of week, year (2000 + y, or 1900 + y from 70)
            if (&unit == &local_)
                if (const auto seconds = calendarSeconds(clock[6] >= 70 ? 1900 + clock[6] : 2000 + clock[6], clock[4], clock[3],
                                                         clock[2], clock[1], clock[0]))
                    model_.setCalendar(*seconds);
            return;  // the clock frame awaits no reply
        }
        default: break;
        }
    }
    // Pass-through commands and repeats are always answered, the former with the local unit's
    // status.
    reply(command, passThroughCommand ? local_ : unit, atUs);
    // The reply is queued first; the unit then leaves frame mode and greets RestartMs later.
    if (restartLocal) restartIntoAscii(atUs);
}

void ControllerSimulator::reply(unsigned char command, const SimulatedUnit& unit, std::int64_t atUs) {
    ++replies_;
    const auto status = static_cast<char>((unit.halted ? StatusIdle : 0) | (passingThrough_ ? StatusPassThrough : 0));
    std::string frame = buildFrame(std::string{static_cast<char>(ReplyStart), 0x08, static_cast<char>(command), 0, 0, status});
    const std::int64_t ready = atUs + faults_.replyDelayMs * std::int64_t{1000};
    lastReplyLost_ = false;
    // replies_ counts every reply, so dropEvery 3 loses the 3rd, 6th and 9th. A reply matching
    // both faults is dropped, not corrupted.
    if (faults_.dropEvery > 0 && replies_ % faults_.dropEvery == 0) {
        lastReplyLost_ = true;
        ++repliesLost_;
        return;
    }
    if (faults_.badCrcEvery > 0 && replies_ % faults_.badCrcEvery == 0) {
        // The corrupted reply still goes out, but counts as lost, so the sender's repeat is
        // recognised.
        frame.back() = static_cast<char>(frame.back() ^ 0x5A);
        lastReplyLost_ = true;
        ++repliesLost_;
    }
    std::string noise;
    for (int i = 0; i < faults_.noiseBytes; ++i) {
        noiseSeed_ = noiseSeed_ * 1103515245u + 12345u;
        noise.push_back(static_cast<char>((noiseSeed_ >> 16) & 0x7F));  // never a frame start
    }
    // Noise and frame share one paced schedule, noise first.
    queueOutput(noise + frame, ready);
}

void ControllerSimulator::restartIntoAscii(std::int64_t atUs) {
    frameMode_ = false;
    // Any partial frame is discarded, so leftover bytes cannot open a frame in ASCII mode.
    frameBuffer_.clear();
    queueOutput("\r\nRevision Version " + version_ + "\r\n", atUs + RestartMs * std::int64_t{1000});
}

bool ControllerSimulator::flashChecksumValid(const std::string& flash) {
    // The image must reach the checksum word at 0x3FFFC.
    if (flash.size() < 0x40000) return false;
    std::uint32_t sum = 0;
    // The sum covers big-endian 16-bit words from 0x4000 through the word at 0x3FFF8, wrapping at
    // 2^32. Bytes 0x3FFFA and 0x3FFFB are not summed.
    for (std::size_t i = 0x4000; i <= 0x3FFF8; i += 2)
        sum += static_cast<unsigned char>(flash[i]) * 256u + static_cast<unsigned char>(flash[i + 1]);
    return sum == bigEndian32(std::string_view(flash).substr(0x3FFFC, 4));
}

std::string ControllerSimulator::osBytes(const SimulatedUnit& unit) {
    // Without writes above 0x4000 there are no OS bytes.
    if (unit.osEnd <= 0x4000) return {};
    return unit.flash.substr(0x4000, unit.osEnd - 0x4000);
}

}  // namespace z7
