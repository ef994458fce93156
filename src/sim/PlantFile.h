#pragma once
// The plant model file, TOML, that the engineer keeps beside the project. Each element is a
// table of an array named by its kind, computed in the order written:
//
//   [[tank]]    name, area, height, level (at start), inflow, outflow
//   [[pump]]    name, run (on while not 0), rate (flow at full speed), speed (0 to 1), ramp (s)
//   [[valve]]   name, open (0 to 1), rate (flow when open), travel (s for a full stroke)
//   [[flow]]    name, value          [[signal]]  name, value
//   [[lag]]     name, input, time (s), initial
//   [[deadtime]] name, input, delay (s), initial
//   [[noise]]   name, amplitude (standard deviation), seed
//   [[input]]   point (cage.slot.channel of a card input), value
//
// Keys in the second column of each line above hold formulas (sim/PlantExpression.h) or plain
// numbers; the others hold numbers. Volumes, flows and levels take whatever units the engineer
// keeps consistent; time is in seconds.
#include "sim/Plant.h"

#include <string>
#include <vector>

namespace z7 {

// Reads a model from its text; file names it in the messages. False with one message per fault,
// each "FILE:LINE: reason"; the plant is left as it was.
bool readPlantModel(const std::string& text, const std::string& file, Plant& plant, std::vector<std::string>& errors);
// The same from a file on disk.
bool readPlantFile(const std::string& path, Plant& plant, std::vector<std::string>& errors);

}  // namespace z7
