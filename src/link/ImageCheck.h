#pragma once
// The structure of a compiled image as read back from "Intermed.Obj": the fourteen section headers
// in order, every data line an address in FLASH followed by "|"-terminated fields and "\", the
// fields hexadecimal words where the section holds only words. A file damaged on disk or cut short
// is found before its first line goes to a controller.
#include <string>
#include <vector>

namespace z7 {

// What is wrong with the image, naming the line ("line 12: ..."); empty for a sound image.
std::string imageDamage(const std::vector<std::string>& image);

}  // namespace z7
