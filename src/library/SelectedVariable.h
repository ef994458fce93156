#pragma once
// The selected variable: the name last pressed in a database name list, with its kind letter. Drop
// targets and the variable search take it.
#include "app/Project.h"

#include <string>

namespace z7 {

struct SelectedVariable {
    std::string name;
    char kindLetter = 0;

    // A press on a name list entry; false for a TX name, which is only shown: never dragged,
    // never selected, never searched.
    bool press(const std::string& pressed, char letter) {
        if (letter == letterOf(DatabaseKind::Tx)) return false;
        name = pressed;
        kindLetter = letter;
        return true;
    }
};

}  // namespace z7
