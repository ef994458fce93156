/*
 * Builds the image's text lines. recordLine makes a whole record in one line, and ImageLineBuilder
 * accumulates "ADDRESS|field|" text and hands each closed line to the image. With a null image, as
 * in the first emission pass, closed lines are dropped, but the builder does the same work.
 */
#include "compiler/CompiledImage.h"

#include "app/Text.h"

namespace z7 {

bool CompiledImage::insertAt(std::size_t index, std::string line) {
    if (index > lines_.size()) return false;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
    return true;
}

std::string recordLine(std::uint32_t address, std::initializer_list<std::string_view> fields) {
    std::string line = hexUpper(address) + "|";
    appendFields(line, fields);
    return line + "\\";
}

ImageLineBuilder::ImageLineBuilder(CompiledImage* image, std::uint32_t address)
    : image_(image), line_(hexUpper(address) + "|") {}

void ImageLineBuilder::field(const std::string& text) {
    line_ += text;
    line_ += '|';
}

void ImageLineBuilder::breakIfLonger(std::size_t limit, std::uint32_t nextAddress) {
    if (line_.size() <= limit) return;
    close();
    // After a break the new line begins with the next word's address, so each image line carries
    // its own address.
    line_ = hexUpper(nextAddress) + "|";
}

void ImageLineBuilder::close() {
    // The closed line gets a trailing "\", and a null image leaves it unrecorded.
    if (image_) image_->append(line_ + "\\");
    line_.clear();
}

}  // namespace z7
