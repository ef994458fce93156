#pragma once
// Where a BASIC source names a variable, as the compiler's lexer cuts fields: whole fields only,
// compared without regard to case, never inside a string constant, a comment, a description before
// the ":" of a definition line or the "#MODULE" text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace z7 {

struct SourceName {
    std::size_t line = 0;   // counted from 0
    std::size_t start = 0;  // offset in the line
    std::size_t length = 0;
};

std::vector<SourceName> findSourceNames(const std::vector<std::string>& lines, std::string_view name);

// Every name field of the source, upper-cased, for telling whether a name is taken.
std::vector<std::string> sourceNameFields(const std::vector<std::string>& lines);

// The lines with every field that names the variable replaced by newName.
std::vector<std::string> renameSourceName(const std::vector<std::string>& lines, std::string_view name, const std::string& newName);

}  // namespace z7
