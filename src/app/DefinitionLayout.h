#pragma once
// What the project file needs to know of a module definition to write and read an instance line:
// how many bindings it stores and the suffixes that name its outputs. The module library provides
// it, so the project file does not depend on the library.
#include <string>

namespace z7 {

class DefinitionLayout {
public:
    virtual bool isDefined(int number) const = 0;
    // For a number without a definition: 0, 0 and an empty suffix.
    virtual int inputsAndConstants(int number) const = 0;
    virtual int outputCount(int number) const = 0;
    virtual const std::string& suffix(int number, int entry) const = 0;  // entry 1 to 40

protected:
    ~DefinitionLayout() = default;
};

}  // namespace z7
