/*
 * Reads a TOML plant model into a Plant, reporting each fault as "FILE:LINE: reason".
 * readPlantModel parses the text with toml++ and hands the root table to Reader, which works in
 * three passes. It collects every array of tables with its kind and sorts them by line into file
 * order. It then gives each element name a slot, with the time names after them. Finally it reads
 * each table's keys against kinds(), parsing formulas with that slot map as resolver. The caller's
 * plant is replaced only when no error was added, and only after reset().
 */
#include "sim/PlantFile.h"

#include "app/Files.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <map>
#include <optional>

namespace z7 {

namespace {

enum class Value { Name, Formula, Number, Point };

// A missing optional key takes fallback, e.g. a pump without speed gets the formula "1" and a
// noise without seed gets the number 1.
struct Key {
    const char* name;
    Value type;
    bool required;
    double fallback;  // a number's default, a formula's constant
    double minimum;   // numbers below are refused
    bool positive;    // and 0 too
};

// Key order maps a kind's values onto PlantElement, e.g. for a tank inflow goes to first, outflow
// to second, area to a, height to b and level to c.
struct Kind {
    const char* table;
    PlantKind kind;
    std::vector<Key> keys;  // formulas in the order first, second; numbers in the order a, b, c
};

// A minimum far below any real value, so a lag's or dead time's initial value may be negative;
// every other number has minimum 0.
constexpr double Any = -1e300;

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {"signal", PlantKind::Signal, {{"name", Value::Name, true, 0, 0, false}, {"value", Value::Formula, true, 0, 0, false}}},
        {"flow", PlantKind::Flow, {{"name", Value::Name, true, 0, 0, false}, {"value", Value::Formula, true, 0, 0, false}}},
        {"tank", PlantKind::Tank,
         {{"name", Value::Name, true, 0, 0, false},
          {"inflow", Value::Formula, false, 0, 0, false},
          {"outflow", Value::Formula, false, 0, 0, false},
          {"area", Value::Number, true, 0, 0, true},
          {"height", Value::Number, true, 0, 0, true},
          {"level", Value::Number, false, 0, 0, false}}},
        {"pump", PlantKind::Pump,
         {{"name", Value::Name, true, 0, 0, false},
          {"run", Value::Formula, true, 0, 0, false},
          {"speed", Value::Formula, false, 1, 0, false},
          {"rate", Value::Number, true, 0, 0, false},
          {"ramp", Value::Number, false, 0, 0, false}}},
        {"valve", PlantKind::Valve,
         {{"name", Value::Name, true, 0, 0, false},
          {"open", Value::Formula, true, 0, 0, false},
          {"rate", Value::Number, true, 0, 0, false},
          {"travel", Value::Number, false, 0, 0, false}}},
        {"lag", PlantKind::Lag,
         {{"name", Value::Name, true, 0, 0, false},
          {"input", Value::Formula, true, 0, 0, false},
          {"time", Value::Number, true, 0, 0, true},
          {"initial", Value::Number, false, 0, Any, false}}},
        {"deadtime", PlantKind::DeadTime,
         {{"name", Value::Name, true, 0, 0, false},
          {"input", Value::Formula, true, 0, 0, false},
          {"delay", Value::Number, true, 0, 0, false},
          {"initial", Value::Number, false, 0, Any, false}}},
        {"noise", PlantKind::Noise,
         {{"name", Value::Name, true, 0, 0, false},
          {"amplitude", Value::Number, true, 0, 0, false},
          {"seed", Value::Number, false, 1, 0, false}}},
    };
    return table;
}

// The keys of an [[input]] table; its formula fills PlantInput::value, since inputs are read with
// no element.
const Key InputKeys[] = {{"point", Value::Point, true, 0, 0, false}, {"value", Value::Formula, true, 0, 0, false}};

// e.g. "tank_1" and "_x" pass; "1tank", "a-b" and the empty name fail.
bool validName(const std::string& name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Refuses the time names and every word the formula parser treats specially, so an element name
// can never collide with pi, an operator word or a function name.
bool reserved(const std::string& name) {
    for (const char* r : Plant::TimeNames)
        if (name == r) return true;
    for (const char* r : {"pi", "and", "or", "not", "min", "max", "abs", "sqrt", "exp", "sin", "cos", "floor", "clamp", "if"})
        if (name == r) return true;
    return false;
}

class Reader {
public:
    Reader(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    bool read(const toml::table& root, Plant& plant) {
        // Errors are counted from here, so messages already in the caller's vector do not make
        // this read fail.
        const std::size_t before = errors_.size();
        // The names first: a formula may read an element written below it.
        for (const auto& [key, node] : root) {
            const std::string kind(key.str());
            const int line = lineOf(node);
            // A top-level string "title" is ignored; any other key must be a known kind or
            // "input".
            if (kind == "title" && node.is_string()) continue;
            if (kind != "input" && !findKind(kind)) {
                fail(line, "unknown element kind \"" + kind + "\"");
                continue;
            }
            const toml::array* array = node.as_array();
            if (!array || !array->is_array_of_tables()) {
                fail(line, "\"" + kind + "\" must be written as [[" + kind + "]] tables");
                continue;
            }
            // as_table is non-null here because the array was checked to hold only tables.
            for (const toml::node& element : *array) tables_.push_back({kind, element.as_table()});
        }
        // toml++ keeps the keys of a table sorted; the file's order is the order of the lines.
        std::stable_sort(tables_.begin(), tables_.end(), [](const auto& x, const auto& y) {
            return x.second->source().begin.line < y.second->source().begin.line;
        });
        Plant read;
        read.file = file_;
        for (const auto& [kind, table] : tables_) {
            if (kind == "input") continue;
            const toml::node* name = table->get("name");
            const int line = lineOf(*table);
            if (!name || !name->is_string()) {
                fail(line, "a " + kind + " needs a name");
                continue;
            }
            const std::string text = name->as_string()->get();
            if (!validName(text) || reserved(text)) {
                fail(lineOf(*name), "\"" + text + "\" cannot name an element (letters, digits and _, not a built-in name)");
                continue;
            }
            if (slots_.count(text)) {
                fail(lineOf(*name), "\"" + text + "\" names two elements");
                continue;
            }
            // The slot is the element's index in file order, and every name gets one before any
            // formula is parsed, so a formula may read names written above or below it.
            slots_[text] = read.elements.size();
            PlantElement e;
            e.kind = findKind(kind)->kind;
            e.name = text;
            e.line = line;
            read.elements.push_back(std::move(e));
        }
        // The time names take the slots after the elements: with three elements t is 3, hour is 4
        // and dt is 5, matching Plant::slotCount.
        for (std::size_t k = 0; k < std::size(Plant::TimeNames); ++k) slots_[Plant::TimeNames[k]] = read.elements.size() + k;

        // next follows only the elements accepted above; a table whose name was refused does not
        // match read.elements[next] and is skipped without a second message.
        std::size_t next = 0;
        for (const auto& [kind, table] : tables_) {
            if (kind == "input") {
                PlantInput input;
                readKeys(*table, kind, InputKeys, std::size(InputKeys), nullptr, &input);
                read.inputs.push_back(std::move(input));
                continue;
            }
            const toml::node* name = table->get("name");
            if (!name || !name->is_string() || next >= read.elements.size() ||
                read.elements[next].name != name->as_string()->get())
                continue;  // refused above
            const Kind& k = *findKind(kind);
            readKeys(*table, kind, k.keys.data(), k.keys.size(), &read.elements[next++], nullptr);
        }
        // Any new error leaves plant untouched; reset runs before the move so the new plant starts
        // from the file's levels, initial values and seeds.
        if (errors_.size() != before) return false;
        read.reset();
        plant = std::move(read);
        return true;
    }

    void fail(int line, const std::string& why) { errors_.push_back(file_ + ":" + std::to_string(line) + ": " + why); }

private:
    static int lineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

    static const Kind* findKind(const std::string& name) {
        for (const Kind& k : kinds())
            if (name == k.table) return &k;
        return nullptr;
    }

    // Exactly one of element and input is non-null: input tables pass only input, element tables
    // only element.
    void readKeys(const toml::table& table, const std::string& kind, const Key* keys, std::size_t count, PlantElement* element,
                  PlantInput* input) {
        // Unknown keys are reported but reading goes on, so one read reports every fault of a
        // table.
        for (const auto& [key, node] : table)
            if (std::none_of(keys, keys + count, [&](const Key& k) { return key.str() == k.name; }))
                fail(lineOf(node), "unknown key \"" + std::string(key.str()) + "\" in a " + kind);
        int formulas = 0, numbers = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Key& key = keys[i];
            const toml::node* node = table.get(key.name);
            // A missing required key is reported at the table's line; the switch below still
            // stores defaults.
            if (!node && key.required) fail(lineOf(table), "a " + kind + " needs \"" + key.name + "\"");
            switch (key.type) {
            case Value::Name: break;
            case Value::Point: {
                if (!node) break;
                const auto point = node->is_string() ? parseCardPoint(node->as_string()->get()) : std::nullopt;
                // Slot and channel must be 1 or more; a refused point still stores a default
                // CardPoint, and the read then fails.
                if (!point || point->slot < 1 || point->channel < 1)
                    fail(lineOf(*node), "\"" + std::string(key.name) + "\" must be a card point CAGE.SLOT.CHANNEL such as \"1.3.1\"");
                input->point = point.value_or(CardPoint{});
                input->line = lineOf(*node);
                break;
            }
            case Value::Formula: {
                // A kind's first formula key fills first, its next one second.
                PlantFormula& f = element ? (formulas++ == 0 ? element->first : element->second) : input->value;
                f.line = node ? lineOf(*node) : lineOf(table);
                // A missing formula key becomes its fallback as text, and a plain number is
                // written back with %.17g, which keeps a finite double exactly; a TOML inf or nan
                // becomes "inf" or "nan", which the parser refuses as an unknown name.
                std::string text = formatNumber(key.fallback);
                if (node && node->is_number()) text = formatNumber(node->value<double>().value_or(0));
                else if (node && node->is_string()) text = node->as_string()->get();
                else if (node) {
                    fail(lineOf(*node), "\"" + std::string(key.name) + "\" must be a number or a formula in quotes");
                    break;
                }
                std::string error;
                // The resolver sees element and time names, all filled in before this pass.
                const auto resolve = [&](const std::string& name) -> std::optional<std::size_t> {
                    const auto at = slots_.find(name);
                    if (at == slots_.end()) return std::nullopt;
                    return at->second;
                };
                if (!f.expression.parse(text, resolve, error)) fail(f.line, std::string(key.name) + ": " + error);
                break;
            }
            case Value::Number: {
                // Numbers fill a, b and c in key order; the fallback is stored first, so a missing
                // or refused value leaves it there.
                double& target = numbers == 0 ? element->a : numbers == 1 ? element->b : element->c;
                ++numbers;
                target = key.fallback;
                if (!node) break;
                const auto number = node->is_number() ? node->value<double>() : std::nullopt;
                if (!number || !std::isfinite(*number)) {
                    fail(lineOf(*node), "\"" + std::string(key.name) + "\" must be a number");
                } else if (*number < key.minimum || (key.positive && *number <= 0)) {
                    fail(lineOf(*node), "\"" + std::string(key.name) + "\" must be " + (key.positive ? "above 0" : "0 or more"));
                } else {
                    target = *number;
                }
                break;
            }
            }
        }
    }

    static std::string formatNumber(double value) {
        char text[32];
        // 17 significant digits; the longest such output, e.g. "-1.2345678901234567e-308", fits in
        // 32 characters.
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }

    std::string file_;
    std::vector<std::string>& errors_;
    std::vector<std::pair<std::string, const toml::table*>> tables_;
    std::map<std::string, std::size_t> slots_;
};

}  // namespace

// A TOML syntax error gives one message at the line toml++ reports, and Reader never runs.
bool readPlantModel(const std::string& text, const std::string& file, Plant& plant, std::vector<std::string>& errors) {
    Reader reader(file, errors);
    toml::table root;
    try {
        root = toml::parse(text, file);
    } catch (const toml::parse_error& e) {
        reader.fail(static_cast<int>(e.source().begin.line), std::string(e.description()));
        return false;
    }
    return reader.read(root, plant);
}

// A file that cannot be read adds the message readFileBytes gives, as it is.
bool readPlantFile(const std::string& path, Plant& plant, std::vector<std::string>& errors) {
    std::string text, error;
    if (!readFileBytes(path, text, error)) {
        errors.push_back(error);
        return false;
    }
    return readPlantModel(text, path, plant, errors);
}

}  // namespace z7
