/*
 * Sends a compiled program or the OS image to the controller, or stops its program, as a step
 * machine driven by the sequence timer. Each tick moves step_ on through link up, the pass-through
 * gate, halt, version check, sector erase, transfer, security and restart, then terminate.
 * replyReceived stores each reply and sets the timer to 1 ms, so the next tick acts on it.
 * pending_ holds the frame awaiting an answer, and resendRule sends it again when no reply came.
 * failure_, cancelled_ and succeeded_ record the outcome that outcomeText reports.
 */
#include "link/Loader.h"

#include "app/Files.h"
#include "link/ImageCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace z7 {

namespace {

// Section headers sent as their first two characters; every other "#" line is skipped.
bool sentAsHeader(const std::string& line) {
    // Only "#0", "#1", "#3", "#4", "#8" and "#9" are sent, as two characters: "#3 constants" goes
    // out as "#3".
    return line.size() >= 2 && std::string_view("013489").find(line[1]) != std::string_view::npos;
}

// The filtered form of image line index, or nothing when the line is skipped.
std::optional<std::string> filterLine(const std::vector<std::string>& image, std::size_t index) {
    const std::string& line = image[index];
    // Empty lines and data lines pass unchanged.
    if (line.empty() || line[0] != '#') return line;
    if (sentAsHeader(line)) return line.substr(0, 2);
    // A '#' line that is the image's last line is sent whole, even when it is not a sent header.
    if (index + 1 == image.size()) return line;
    return std::nullopt;
}

}  // namespace

Loader::Loader(ControllerLink& link, TickTimer& sequenceTimer, Dialogs& dialogs)
    : link_(link), sequenceTimer_(sequenceTimer), dialogs_(dialogs) {
    // The timer stays off until start. Registering as a client is what routes replies and link
    // events here.
    sequenceTimer_.disable();
    link_.addClient(*this);
}

std::vector<std::string> Loader::filteredImage(const std::vector<std::string>& image) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < image.size(); ++i)
        if (auto line = filterLine(image, i)) lines.push_back(std::move(*line));
    return lines;
}

std::uint32_t Loader::osChecksum(const std::string& image) {
    // Sums 16-bit words from OsSkipBytes to the end, high byte first. A missing low byte of an
    // odd-length image counts as 0xFF, and each word past the data up to OsChecksumEnd adds
    // 0xFFFF. Bytes 0x12 0x34 add 0x1234. The sum wraps modulo 2^32 and matches what osTransfer
    // builds in osSum_.
    std::uint32_t sum = 0;
    std::uint32_t offset = OsSkipBytes;
    for (; offset < image.size(); offset += 2) {
        const auto high = static_cast<unsigned char>(image[offset]);
        const unsigned low = offset + 1 < image.size() ? static_cast<unsigned char>(image[offset + 1]) : 0xFF;
        sum += high * 256u + low;
    }
    // offset continues from the data loop in steps of two, so the fill starts at the first word
    // after the data.
    for (; offset <= OsChecksumEnd; offset += 2) sum += 0xFFFF;
    return sum;
}

std::string Loader::osImagePath() const {
    return pathIn(systemDirectory_, "z7.dwn");
}

bool Loader::checkImage(const std::vector<std::string>& image) {
    if (filteredImage(image).empty()) {
        fail("The compiled image is empty: nothing was sent.");
        return false;
    }
    // A line that does not fit a frame is refused before the controller is halted or erased.
    for (std::size_t i = 0; i < image.size(); ++i) {
        // The line number in the message counts lines of the unfiltered image, one-based.
        const auto line = filterLine(image, i);
        if (line && line->size() > MaxProgramLine) {
            fail("Image line " + std::to_string(i + 1) + " is longer than " + std::to_string(MaxProgramLine) +
                           " characters: nothing was sent.");
            return false;
        }
    }
    return true;
}

bool Loader::checkOsImage() {
    const std::string path = osImagePath();
    if (!fileExists(path)) {
        fail("Cannot find file Z7.DWN in " + systemDirectory_);
        return false;
    }
    std::string bytes, error;
    if (!readFileBytes(path, bytes, error)) {
        fail(error);
        return false;
    }
    if (bytes.size() < OsSkipBytes) {
        fail("The OS image " + path + " is shorter than 16384 bytes: nothing was sent.");
        return false;
    }
    return true;
}

void Loader::sendPgm(Project& project, const CompileHook& compile) {
    // The previous run's outcome is cleared so outcomeText reports only this one.
    forgetOutcome();
    if (!project.projectPresent) {
        fail("There is no project installed to send.");
        // remote_ is cleared on every early return, so a failed startRemote never leaves the next
        // send remote.
        remote_ = false;
        return;
    }
    std::vector<std::string> image;
    if (project.needToCompile) {
        // With no hook, or a hook that leaves needToCompile set, the check below reports compile
        // errors.
        if (compile) compile(project, image);
    } else {
        std::string error;
        const std::string path = pathIn(systemDirectory_, "Intermed.Obj");
        if (!readTextLines(path, image, error)) {
            fail(error);
            remote_ = false;
            return;
        }
        // The last image lay on disk since its compile: it is sent only when it is whole.
        if (const std::string damage = imageDamage(image); !damage.empty()) {
            fail("The image " + path + " is damaged (" + damage + "): nothing was sent.");
            remote_ = false;
            return;
        }
    }
    if (project.needToCompile) {
        fail("Project compile resulted in error(s).");
        remote_ = false;
        return;
    }
    if (!checkImage(image)) {
        remote_ = false;
        return;
    }
    reply_.clear();
    const bool remote = remote_;
    if (!link_.OpenTerminal()) {
        failure_ = PortNotOpened;
        remote_ = false;
        return;
    }
    // remote_ is put back as it was before OpenTerminal, so start picks the remote operation when
    // one was asked for.
    remote_ = remote;
    image_ = std::move(image);
    passThroughActive_ = false;
    start(remote_ ? LoaderOperation::SendProgramToRemote : LoaderOperation::SendProgram);
}

void Loader::startRemote(Project& project, const CompileHook& compile, const PassThroughParameters& parameters) {
    // remote_ is set before sendPgm so the send starts as SendProgramToRemote.
    remoteParameters_ = parameters;
    remoteGroupVisible_ = false;
    remote_ = true;
    sendPgm(project, compile);
}

void Loader::sendOs() {
    forgetOutcome();
    // Checked before anything is sent: the sequence erases the controller's OS before it reads the file.
    if (!checkOsImage()) return;
    if (!link_.OpenTerminal()) {
        failure_ = PortNotOpened;
        return;
    }
    start(LoaderOperation::SendOs);
}

void Loader::stopPgm() {
    forgetOutcome();
    if (!link_.OpenTerminal()) {
        failure_ = PortNotOpened;
        return;
    }
    start(LoaderOperation::StopProgram);
}

void Loader::start(LoaderOperation operation) {
    operation_ = operation;
    // A remote send starts at RemoteLinkUp; every other operation starts at LinkUp.
    step_ = operation == LoaderOperation::SendProgramToRemote ? RemoteLinkUp : LinkUp;
    totalRepeats_ = 0;
    repeat_ = 0;
    showRepeats();
    cancelRequest_ = false;
    succeeded_ = false;
    active_ = true;
    // Closes any OS image left open by an earlier run before the new sequence starts.
    closeOsFile();
    sequenceTimer_.setInterval(500);
    sequenceTimer_.enable();
    reply_.clear();
    pending_.clear();
    // The terminal is cleared so the sequence's lines start on a fresh page.
    link_.clearTerminal();
    write(operation == LoaderOperation::StopProgram ? "Stopping Z7 program..." : "Switching Z7 to ZEXON protocol...");
}

void Loader::send(const std::string& bytes) {
    // An unwritten frame counts as unanswered: the resend rule sends it again or gives up.
    if (!link_.send(bytes) && link_.port().PortOpen()) write(link_.notSentText());
}

int Loader::remoteWait() const {
    // The spin edit has no limits; a wait beyond the timer's range is the longest it can do.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{remoteParameters_.waitSeconds} * 1000, 0, INT32_MAX));
}

int Loader::transferWait() const {
    // An OS send always uses TransferWait, even when remote_ is set.
    if (operation_ == LoaderOperation::SendOs) return TransferWait;
    return remote_ ? remoteWait() : TransferWait;
}

int Loader::commandWait() const { return remote_ ? remoteWait() : CommandWait; }

void Loader::showRepeats() { progress_.repeats = "Repeats=" + std::to_string(totalRepeats_); }

void Loader::fail(const std::string& text) {
    failure_ = text;
    dialogs_.error(text);
}

void Loader::showError(const std::string& text) {
    // The sequence timer is off while the error dialog is shown and back on after it. The caller
    // still sets the step.
    sequenceTimer_.disable();
    fail(text);
    sequenceTimer_.enable();
}

bool Loader::resendRule(int wait, bool osTransfer) {
    // Nothing is counted when a reply came or nothing is pending. Otherwise each call resends
    // pending_ once, and the fifth miss in a row (repeat_ 5) gives up. true means the sequence was
    // ended here.
    if (!reply_.empty() || pending_.empty()) return false;
    ++repeat_;
    // totalRepeats_ counts every resend of the run for the "Repeats=" display; repeat_ counts only
    // misses in a row.
    ++totalRepeats_;
    showRepeats();
    if (repeat_ > 4) {
        sequenceTimer_.disable();
        if (osTransfer) {
            // During the OS transfer the progress box is hidden and the image file closed before
            // the dialog.
            progress_.visible = false;
            closeOsFile();
        }
        fail("Z7 is not responding");
        sequenceTimer_.enable();
        step_ = StepFinished;
        return true;
    }
    send(pending_);
    sequenceTimer_.setInterval(wait);
    return false;
}

std::optional<std::string> Loader::nextImageLine() {
    while (lineCursor_ < image_.size()) {
        // lineCursor_ also steps past skipped lines, so it always indexes the unfiltered image.
        if (auto line = filterLine(image_, lineCursor_++)) return line;
    }
    return std::nullopt;
}

void Loader::tick() {
    // cancelled_ is set only when a sequence was running. CloseTerminal leads to terminalClosing,
    // which stops the timer and ends the run. Because cancelRequest_ is still set, no failure is
    // recorded for the close.
    if (cancelRequest_) {
        cancelled_ = active_;
        link_.CloseTerminal();
        remote_ = false;
        return;
    }
    // Below Gate, each tick runs one link-up step.
    if (step_ < Gate) linkUp();
    if (step_ == Gate) {
        // A remote send goes on only when pass-through was confirmed.
        if (remote_ && !passThroughActive_) {
            write("Z3/Z7 master not ready to pass pgm through");
            step_ = StepFinished;
        }
        sequenceTimer_.setInterval(1000);
        ++step_;
        return;
    }
    // halt returns false only for StopProgram, which it has already marked finished and succeeded.
    if (step_ >= Halt && step_ < NoReply && !halt()) return;
    // Reached when every halt was sent without an idle reply.
    if (step_ == NoReply) {
        write("No reply from Z7.");
        step_ = StepFinished;
    }
    if (step_ == VersionCheck) {
        const bool program = operation_ == LoaderOperation::SendProgram || operation_ == LoaderOperation::SendProgramToRemote;
        // Only program sends compare the version the terminal parsed. The timer is off while the
        // question is open.
        if (program && link_.controllerOsVersion() != ExpectedOsVersion) {
            sequenceTimer_.disable();
            if (!dialogs_.confirm("Zex7 OS version may be incompatible with load, proceed anyway?")) {
                failure_ = "the controller's OS version may be incompatible";
                step_ = StepFinished;
            }
            sequenceTimer_.enable();
        }
        ++step_;
        sequenceTimer_.setInterval(1000);
        return;
    }
    // Erasing runs from Erase until eraseSectors moves step_ to Transfer or gives up.
    if (step_ >= Erase && step_ < Transfer) eraseSectors();
    if (step_ >= Transfer && step_ <= TransferEnd) {
        if (operation_ == LoaderOperation::SendOs)
            osTransfer();
        else
            programTransfer();
    }
    if (step_ >= Finished) terminate();
    link_.trimTerminal();
}

void Loader::linkUp() {
    lineCursor_ = 0;
    // The gauge starts at 0 and red.
    progress_.gauge = 0;
    progress_.gaugeRed = true;
    const bool remoteOp = operation_ == LoaderOperation::SendProgramToRemote;
    if (operation_ == LoaderOperation::StopProgram) {
        // Stopping sends Ctrl-K; a local send, and a remote one before PassThroughStart, send
        // Ctrl-R.
        send(std::string(1, CtrlK));
        write("^K ");
    } else if (!remoteOp || step_ < PassThroughStart) {
        send(std::string(1, CtrlR));
        write("^R ");
    } else {
        // A reply with the pass-through status sets step_ to Gate - 1, so the increment below
        // lands on Gate.
        if (!reply_.empty() && (replyStatus(reply_) & StatusPassThrough) != 0) {
            write("Local Z3/Z7 is in passthrough mode");
            passThroughActive_ = true;
            step_ = Gate - 1;
        }
        link_.setComMode(ComMode::Crc);
        if (!passThroughActive_) {
            write("Initiating master pass-through mode...");
            // The start frame is sent again each tick until pass-through is confirmed or the steps
            // reach Gate without it.
            send(passThroughStartFrame(remoteParameters_));
        }
    }
    ++step_;
}

bool Loader::halt() {
    // Stopping ends here: the Ctrl-K sent at link up is the whole operation.
    if (operation_ == LoaderOperation::StopProgram) {
        step_ = StepFinished;
        succeeded_ = true;
        return false;
    }
    link_.setComMode(ComMode::Crc);
    // An idle status jumps to VersionCheck; any other reply is dropped and another halt is sent.
    if (!reply_.empty()) {
        if ((replyStatus(reply_) & StatusIdle) != 0) {
            step_ = VersionCheck;
            write("Z3/Z7 program is idle");
        }
        reply_.clear();
    }
    if (step_ < VersionCheck) {
        // Each halt sent raises step_ by one, so repeated halts without an idle reply run up to
        // NoReply.
        sequenceTimer_.setInterval(commandWait());
        write("Sending command to halt Z3/Z7 program...");
        send(commandFrame(operation_ == LoaderOperation::SendOs ? HaltForOs : HaltForProgram));
        ++step_;
    }
    return true;
}

void Loader::eraseSectors() {
    if (step_ == Erase) {
        // An OS send erases sectors 1 to 6 and a program send erases 5 to 6. For a program: sector
        // 5 is sent, a reply makes it 6, and a second reply makes 7, which goes on to Transfer.
        sector_ = operation_ == LoaderOperation::SendOs ? 1 : 5;
        reply_.clear();  // a late answer to a halt command must not count as an erase
    }
    if (!reply_.empty()) {
        write("Z7 responded...");
        ++sector_;
        reply_.clear();
        if (sector_ > 6) step_ = Transfer;
    }
    if (step_ >= Transfer) return;
    // The seventh command is waited for like the others; only then is the controller given up.
    if (step_ >= EraseLimit) {
        showError("Z7 is not responding");
        step_ = StepFinished;
        return;
    }
    write("Sending command to erase sector " + std::to_string(sector_) + " please wait...");
    send(commandFrame(eraseSectorArgument(sector_)));
    sequenceTimer_.setInterval(commandWait());
    // step_ counts erase commands sent, which EraseLimit checks above.
    ++step_;
}

void Loader::programTransfer() {
    progress_.visible = true;
    progress_.caption = "Load Progress";
    progress_.label = "Loading Z7/Z3 Program...";
    if (step_ == Transfer) {
        // One line is in flight at a time; the next is read only after a reply clears the wait.
        if (resendRule(transferWait(), false)) return;
        if (reply_.empty() && !pending_.empty()) return;
        reply_.clear();
        repeat_ = 0;
        const auto line = nextImageLine();
        if (!line) {
            // With no lines left it goes to Security, with nothing pending, on a 1 ms tick.
            step_ = Security;
            progress_.visible = false;
            pending_.clear();
            sequenceTimer_.setInterval(1);
            return;
        }
        pending_ = programRecordFrame(*line);
        // The gauge is lineCursor_ over the last index. For 201 lines, last is 200, so a cursor of
        // 101 shows 50%. min caps it at 100, and a one-line image divides by 1.
        const std::size_t last = image_.size() > 1 ? image_.size() - 1 : 1;
        progress_.gauge = static_cast<int>(std::min<std::size_t>(100, lineCursor_ * 100 / last));
        send(pending_);
        sequenceTimer_.setInterval(transferWait());
    } else if (step_ == Security) {
        if (resendRule(transferWait(), false)) return;
        // The first pass sends the security frame; a later pass with it still pending moves on to
        // Restart.
        if (!pending_.empty()) {
            step_ = Restart;
            repeat_ = 0;
            pending_.clear();
            sequenceTimer_.setInterval(1);
            return;
        }
        reply_.clear();
        repeat_ = 0;
        pending_ = commandFrame(InstallSecurity);
        write("Installing program security...");
        send(pending_);
        sequenceTimer_.setInterval(transferWait());
    } else if (step_ == Restart) {
        restartAfterLoad(transferWait(), RestartProgram, "Program load successful.", "Restarting Z7 program...");
    }
}

void Loader::osTransfer() {
    if (step_ == Transfer) {
        const std::string path = osImagePath();
        // The file is checked again because it could go away after checkOsImage.
        if (!fileExists(path)) {
            sequenceTimer_.disable();
            fail("Cannot find file Z7.DWN in " + systemDirectory_);
            step_ = StepFinished;
            return;
        }
        progress_.visible = true;
        progress_.caption = "Load Progress:";
        progress_.label = "Loading Zex7/Zex3 OS...";
        progress_.gauge = 0;
        osFile_.open(path, std::ios::binary);
        osAddress_ = 0;
        osSum_ = 0;
        step_ = OsSkip;
        sequenceTimer_.setInterval(10);
    } else if (step_ == OsSkip) {
        std::array<char, MaxOsRecord> block{};
        // Whole blocks are read and counted, so osAddress_ stops at the first block boundary at or
        // past the loop's limit, or short of it at end of file.
        while (osAddress_ < 0x3FFF) {
            osFile_.read(block.data(), block.size());
            const auto got = static_cast<std::uint32_t>(osFile_.gcount());
            if (got == 0) break;
            osAddress_ += got;
        }
        if (osAddress_ < OsSkipBytes) {  // the file shrank after the check at the start
            progress_.visible = false;
            closeOsFile();
            showError("The OS image " + osImagePath() + " is shorter than 16384 bytes.");
            step_ = StepFinished;
            return;
        }
        step_ = OsRecords;
        repeat_ = 0;
        reply_.clear();
        sequenceTimer_.setInterval(10);
    } else if (step_ == OsRecords) {
        if (resendRule(TransferWait, true)) return;
        // One record is in flight until a reply clears the wait.
        if (reply_.empty() && !pending_.empty()) return;
        reply_.clear();
        repeat_ = 0;
        std::array<char, MaxOsRecord> block{};
        osFile_.read(block.data(), block.size());
        const auto got = static_cast<std::size_t>(osFile_.gcount());
        if (got == 0) {
            progress_.visible = false;
            closeOsFile();
            step_ = Security;
            pending_.clear();
            sequenceTimer_.setInterval(1);
            return;
        }
        // The gauge counts bytes sent against OsSizeForGauge in 64 bits, capped at 100.
        progress_.gauge = static_cast<int>(std::min<std::uint64_t>(100, std::uint64_t{osAddress_} * 100 / OsSizeForGauge));
        const std::string_view data(block.data(), got);
        // The frame carries the address of the record's first byte; osAddress_ moves on only
        // after.
        pending_ = osRecordFrame(osAddress_, data);
        // Adds the same big-endian words osChecksum sums for the file: bytes 0x12 0x34 add 0x1234.
        for (std::size_t k = 0; k < got; k += 2) {
            // Flash the file does not reach reads as 0xFF, also in the last word of an odd image.
            const unsigned low = k + 1 < got ? static_cast<unsigned char>(data[k + 1]) : 0xFF;
            osSum_ += static_cast<unsigned char>(data[k]) * 256u + low;
        }
        osAddress_ += static_cast<std::uint32_t>(got);
        send(pending_);
        sequenceTimer_.setInterval(TransferWait);
    } else if (step_ == Security) {
        if (resendRule(TransferWait, false)) return;
        if (!pending_.empty()) {
            step_ = Restart;
            pending_.clear();
            sequenceTimer_.setInterval(1);
            return;
        }
        reply_.clear();
        repeat_ = 0;
        // The fill starts at the even address at or after the data's end. With osAddress_ 101 it
        // starts at 102, because the word at 100 was counted with 0xFF as its low byte.
        for (std::uint32_t i = (osAddress_ + 1) & ~1u; i <= OsChecksumEnd; i += 2) osSum_ += 0xFFFF;
        pending_ = osChecksumFrame(osSum_);
        write("Sending OS security...");
        send(pending_);
        sequenceTimer_.setInterval(TransferWait);
    } else if (step_ == Restart) {
        restartAfterLoad(TransferWait, RestartOs, "OS load successful.", "Restarting Z7 OS...");
    }
}

// The last step of both downloads: report success, send the restart and, once it has gone out,
// hand the line back to the terminal.
void Loader::restartAfterLoad(int wait, char restartCommand, const char* successText, const char* restartingText) {
    // The first pass sends the restart and marks success before any reply. A later pass ends the
    // sequence and returns the link to ASCII mode.
    if (resendRule(wait, false)) return;
    if (!pending_.empty()) {
        step_ = StepFinished;
        link_.setComMode(ComMode::Ascii);
        sequenceTimer_.setInterval(1);
        return;
    }
    reply_.clear();
    repeat_ = 0;
    pending_ = commandFrame(restartCommand);
    write(successText);
    write(restartingText);
    succeeded_ = true;
    send(pending_);
    sequenceTimer_.setInterval(wait);
}

void Loader::terminate() {
    active_ = false;
    // The sequence's last line says where it stopped when no error box did.
    if (!succeeded_ && failure_.empty()) failure_ = lastLine_;
    progress_.visible = false;
    write("Sequence terminated");
    // The link goes back to ASCII mode and the timer stops. A remote run then sends the
    // pass-through end frame and clears remote_.
    link_.setComMode(ComMode::Ascii);
    sequenceTimer_.disable();
    step_ = StepFinished;
    closeOsFile();
    if (remote_) {
        send(passThroughEndFrame());
        remote_ = false;
    }
}

void Loader::closeOsFile() {
    if (osFile_.is_open()) osFile_.close();
    // clear resets the stream's end-of-file and fail flags left by the last read.
    osFile_.clear();
}

void Loader::terminalClosing() {
    // A close during a run records a failure unless it was a cancel or another failure came first.
    if (active_ && !cancelRequest_ && failure_.empty()) failure_ = "the terminal was closed";
    active_ = false;
    remote_ = false;
    remoteGroupVisible_ = false;
    sequenceTimer_.disable();
    progress_.visible = false;
    closeOsFile();
}

void Loader::replyReceived(const std::string& frame) {
    // Only the latest reply is kept. The 1 ms interval makes the next tick act on it at once.
    reply_ = frame;
    sequenceTimer_.setInterval(1);
}

void Loader::linkLost() {
    // Ignored when no sequence runs; otherwise the run ends at once as a failure.
    if (!active_) return;
    succeeded_ = false;
    failure_ = "the link to the controller was lost";
    step_ = StepFinished;
    terminate();
    link_.trimTerminal();
}

void Loader::forgetOutcome() {
    failure_.clear();
    lastLine_.clear();
    cancelled_ = false;
    succeeded_ = false;
}

std::string Loader::outcomeText() const {
    // Empty while running. Otherwise a cancel comes first, then success, then the failure. A stop
    // with failure_ PortNotOpened reads "Stop failed: " followed by that text.
    if (active_) return {};
    if (cancelled_) return "Download cancelled";
    const bool stop = operation_ == LoaderOperation::StopProgram;
    if (succeeded_) return stop ? "Program stopped" : "Download finished";
    if (failure_.empty()) return {};
    return (stop ? "Stop failed: " : "Download failed: ") + failure_;
}

}  // namespace z7
