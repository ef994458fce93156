/*
 * Runs the serial link to the controller. OpenLink applies the stored settings to the port and
 * starts the receive timer, and OpenTerminal and CloseTerminal tell every client before opening or
 * closing. Each tick drains the port and routes the bytes. In ASCII mode a capturing client gets
 * them first, then the watch clients while watching, otherwise the terminal text. In CRC mode they
 * are fed to the frame receiver and each frame it returns goes to every client. Terminal text is
 * held near TerminalLines lines, and each piece written also goes to onText.
 */
#include "link/ControllerLink.h"

#include <algorithm>
#include <sstream>

namespace z7 {

namespace {

// Indexed by the "Baud Rate:" choice; baudRateOfChoice clamps the index before reading it.
constexpr TBaudRate BaudChoices[BaudRateChoiceCount] = {TBaudRate::br300,  TBaudRate::br1200,  TBaudRate::br2400, TBaudRate::br4800,
                                     TBaudRate::br9600, TBaudRate::br19200, TBaudRate::br38400};
// Indexed like LinkSettings::parity; OpenLink clamps the setting to 0..3 first.
constexpr TParity ParityChoices[] = {TParity::pNone, TParity::pOdd, TParity::pEven, TParity::pMark};

// Line breaks plus one for unterminated trailing text: "a\nb" gives 2, "a\n" gives 1, "" gives 0.
std::size_t lineCount(const std::string& text) {
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return breaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

}  // namespace

// Out-of-range choices take the nearest end: 9 gives br38400 and -1 gives br300.
TBaudRate baudRateOfChoice(int index) { return BaudChoices[std::clamp(index, 0, BaudRateChoiceCount - 1)]; }

std::string shownCharacter(char c) {
    // Read as unsigned so bytes from 0x80 up index Hex correctly, e.g. 0xC8 becomes "<C8>".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && byte < 0x7F) || c == '\t') return std::string(1, c);
    static constexpr char Hex[] = "0123456789ABCDEF";
    return std::string{'<', Hex[byte >> 4], Hex[byte & 0x0F], '>'};
}

LinkSettings LinkSettings::from(const Preferences& p) { return {p.port, p.baudRate, p.parity, p.wordLength}; }

ControllerLink::ControllerLink(TSeComm32& port, TickTimer& receiveTimer, std::string& controllerOsVersion)
    : port_(port), receiveTimer_(receiveTimer), version_(controllerOsVersion) {
    receiveTimer_.setInterval(ReceiveInterval);
    receiveTimer_.disable();
}

bool ControllerLink::OpenLink() {
    receiver_.clear();
    // Setting 0..7 becomes port number 1..8 (COM1 to COM8).
    port_.setPort(std::clamp(settings_.port, 0, 7) + 1);
    // The clamped index 0..3 is cast to TDataBits as it stands.
    port_.setDataBits(static_cast<TDataBits>(std::clamp(settings_.wordLength, 0, 3)));
    port_.setParity(ParityChoices[std::clamp(settings_.parity, 0, 3)]);
    port_.setBaudRate(baudRateOfChoice(settings_.baudRate));
    port_.Open();
    if (port_.PortOpen()) {
        // Bytes already waiting when the port opens are thrown away, so they are never routed as a
        // reply or as terminal text.
        if (port_.CharCount() > 0) {
            std::string discarded;
            port_.ReadAll(discarded);
        }
        receiveTimer_.setInterval(ReceiveInterval);
        receiveTimer_.enable();
    } else {
        port_.Close();
    }
    // Read back after the attempt, so the result is false whenever the port did not open.
    return port_.PortOpen();
}

bool ControllerLink::OpenTerminal() {
    // The watch is switched off before clients hear terminalOpening. A failed open returns false
    // with terminalVisible_ left unchanged.
    watching_ = false;
    for (LinkClient* c : clients_) c->terminalOpening();
    if (!OpenLink()) return false;
    comMode_ = ComMode::Ascii;
    text_.clear();
    receiver_.clear();
    terminalVisible_ = true;
    return true;
}

void ControllerLink::CloseTerminal() {
    // Clients hear of the close while the port is still open; the port closes after.
    for (LinkClient* c : clients_) c->terminalClosing();
    terminalVisible_ = false;
    closeLink();
}

void ControllerLink::closeLink() {
    receiveTimer_.disable();
    port_.Close();
}

void ControllerLink::keyPress(char c) {
    // The oldest line is dropped before the key goes out, keeping room for what comes back.
    if (lineCount(text_) > TerminalLines) {
        const auto firstBreak = text_.find('\n');
        text_.erase(0, firstBreak == std::string::npos ? text_.size() : firstBreak + 1);
    }
    if (!send(std::string(1, c))) {
        writeLine(notSentText());
        trimTerminal();
    }
}

// A closed port gives false without calling SendString.
bool ControllerLink::send(const std::string& bytes) { return port_.PortOpen() && port_.SendString(bytes); }

std::string ControllerLink::lostText() const {
    return "Link lost: the serial device of COM" + std::to_string(port_.Port()) + " is gone.";
}

std::string ControllerLink::notSentText() const { return "Could not write to COM" + std::to_string(port_.Port()) + "."; }

void ControllerLink::tick() {
    if (!port_.PortOpen()) return;
    std::string bytes;
    if (port_.CharCount() > 0) {
        port_.ReadAll(bytes);
        if (!bytes.empty()) bytes.pop_back();  // the NUL ReadAll adds
    }
    if (!bytes.empty()) {
        // A client's exchange may end within the chunk: what follows is the terminal's or the watch's.
        std::size_t taken = 0;
        // The loop condition is checked again for each character. If a client releases the line or
        // the mode changes part-way through a chunk, the remaining bytes fall through to the
        // routing below.
        for (; comMode_ == ComMode::Ascii && capture_ && taken < bytes.size(); ++taken) capture_->capturedCharacter(bytes[taken]);
        bytes.erase(0, taken);
    }
    if (!bytes.empty()) {
        if (comMode_ == ComMode::Ascii) {
            // While watching, every character goes to every client's watchCharacter and the
            // terminal text is left alone.
            if (watching_) {
                for (const char c : bytes)
                    for (LinkClient* client : clients_) client->watchCharacter(c);
            } else {
                showReceived(bytes);
            }
        } else {
            // Each frame that feed returns for this chunk is handed to every client, in order.
            for (const std::string& frame : receiver_.feed(bytes))
                for (LinkClient* client : clients_) client->replyReceived(frame);
        }
    }
    // Checked after delivery, so bytes read in this tick still reach the clients before the link
    // is dropped.
    if (port_.LineLost()) lose();
}

void ControllerLink::lose() {
    // The message is written first, then the port is closed and the watch is cleared. Only then do
    // clients hear linkLost, so they see a closed port.
    writeLine(lostText());
    trimTerminal();
    closeLink();
    watching_ = false;
    for (LinkClient* c : clients_) c->linkLost();
}

void ControllerLink::showReceived(const std::string& bytes) {
    std::string shown;
    for (const char c : bytes) {
        // CR ends a line: it is shown as CR LF and the line is kept as lastLine_. LF bytes are
        // dropped, so a CR LF from the controller is not doubled. "Revision Version ABCD" sets the
        // version to "ABCD", while a third word that is not four characters long leaves it
        // unchanged.
        if (c == '\r') {
            shown += "\r\n";
            lastLine_ = currentLine_;
            currentLine_.clear();
            std::istringstream words(lastLine_);
            std::string first, second, third;
            if (words >> first >> second >> third && first == "Revision" && second == "Version" && third.size() == 4)
                version_ = third;
        } else if (c != '\n') {
            // Bytes that are not text (a late frame, line noise) must not garble the terminal.
            const std::string readable = shownCharacter(c);
            // currentLine_ keeps the shown form, so lastCompleteLine holds "<XX>" for bytes that
            // are not text.
            shown += readable;
            currentLine_ += readable;
        }
    }
    writeText(shown);
    trimTerminal();
}

std::vector<std::string> ControllerLink::terminalLines() const {
    // Splits on CR LF. Text ending in CR LF gives no empty last line, unterminated trailing text
    // becomes the last element, and empty text gives an empty vector.
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text_.size()) {
        const auto end = text_.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(text_.substr(from));
            break;
        }
        lines.push_back(text_.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

void ControllerLink::writeLine(const std::string& line) { writeText(line + "\r\n"); }

void ControllerLink::writeText(const std::string& text) {
    // Nothing is trimmed here; onText gets only this piece, not the whole text.
    text_ += text;
    if (onText) onText(text);
}

void ControllerLink::trimTerminal() {
    // Drops the oldest lines until TerminalLines remain; an unterminated last line counts. With 28
    // lines the excess is 3 and the cut falls just after the third '\n'.
    std::size_t excess = lineCount(text_);
    if (excess <= TerminalLines) return;
    excess -= TerminalLines;
    std::size_t cut = 0;
    for (; excess > 0; --excess) {
        const auto next = text_.find('\n', cut);
        if (next == std::string::npos) break;
        cut = next + 1;
    }
    text_.erase(0, cut);
}

}  // namespace z7
