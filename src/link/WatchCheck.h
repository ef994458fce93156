#pragma once
// What the watch checks before a name is registered or a value poked, for the window and z7c
// alike: a name must resolve to its own RAM address (otherwise the controller's slot keeps the
// variable it had), and a value must be one the variable holds and that the command line carries.
// Each refusal is a message naming the variable and what it holds; empty means it may go.
#include <cstdint>
#include <optional>
#include <string>

namespace z7 {

// The longest text a poke may carry when the variable's declared length is unknown: the longest
// line a controller record takes.
constexpr std::size_t MaxPokeText = 248;

// address: the TypedAddress text LookupAddress gave for name (empty when none).
std::string watchNameRefusal(const std::string& name, const std::string& address);

// stringLength: the characters a string variable holds, when the compile knows it.
std::string pokeRefusal(const std::string& name, const std::string& address, const std::string& text,
                        std::optional<std::uint64_t> stringLength);

}  // namespace z7
