#pragma once
// Small images written by hand, as the project compiler lays them out.
#include "app/TypedAddress.h"

#include <cstdio>
#include <string>
#include <vector>

namespace z7::test {

// Row 0: open contact A, down junction, open contact C, wires, coil Y.Coil; row 1: open contact
// B and an angle. Records bottom up: 232C (B) into Ladr.11, 232D (A) into Ladr.11, then the coil
// record (wire, Ladr.11, C).
constexpr TypedAddress A = 0x240F000, B = 0x240F004, C = 0x240F008, Branch = 0x240F00C, Y = 0x240F010;
constexpr TypedAddress OnTimer = 0x40F100, OffTimer = 0x40F104;

inline std::vector<std::string> ladderImage(const std::string& onDelay, const std::string& offDelay, bool closedC = false) {
    return {
        "#0 File name...|\\",
        "40000|LADDER.zxn                             |\\",
        "#1 Sys ptrs...Modules|dsps|Tx|Rx|Tmrs|#tmrs|Trigs|#trigs|UtypeDtype#brds|ComBufDef|Tbls|\\",
        "40028|40100||||40F100|2|40F200|0|900|||\\",
        "#2 Cards...|\\",
        "40054|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|\\",
        "#3 Constants...|\\",
        "40094|" + onDelay + "|" + offDelay + "|\\",
        "#4 Modules...|\\",
        "#5 Ladder...|\\",
        "40100|232C|40128|240F004|||||||240F00C|\\",
        "40128|232D|40150|240F000|||||||240F00C|\\",
        std::string("40150|232E|40188||240F00C|") + (closedC ? "8240F008" : "240F008") +
            "|||||240F010|40094|40098|40F100|40F104|\\",
        "#6 Tx...|\\",
        "40188|2329|\\",
        "#D End of file",
        "4018C|232F|40194|\\",
    };
}

// The ladder image with n BASIC modules that run straight to END, to give a scan n more slices.
inline std::vector<std::string> withBasicModules(std::vector<std::string> image, int n) {
    std::vector<std::string> basic = {"#C BASIC...|\\"};
    for (int k = 0; k < n; ++k) {
        const unsigned at = 0x40200u + 12u * static_cast<unsigned>(k);
        char line[64];
        std::snprintf(line, sizeof line, "%X|2339|%X|40800|\\", at, at + 12);
        basic.emplace_back(line);
    }
    basic.emplace_back("40800|4|16|\\");  // no locals; END
    image.insert(image.end() - 2, basic.begin(), basic.end());
    return image;
}

}  // namespace z7::test
