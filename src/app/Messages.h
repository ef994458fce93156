#pragma once
// Message texts that several editors show alike.
namespace z7 {

// A command that acts on the selected row, table, report or display found none selected.
inline constexpr const char* SelectEntryFirstMessage = "You must first select an entry";
// Asked before any delete.
inline constexpr const char* ConfirmDeleteMessage = "Confirm OK to delete?";

}  // namespace z7
