/*
 * Emits the BASIC section of the image: first one record per BASIC module line of the project,
 * then the code blocks of the object files listed in the BASIC object table. Both functions run in
 * each emission pass. The first pass only advances FlashPointer and stores each code block's
 * address in its table entry. The second pass writes lines and reports errors. Because records
 * come before code, pass-2 records read the code addresses stored in pass 1, and the last record
 * links to basicSectionEnd.
 */
#include "compiler/BasicEmission.h"

#include "app/BasicModuleLine.h"
#include "app/Text.h"
#include "compiler/BasicObjectFile.h"

namespace z7 {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Finds the empty string among the string constants and gives its address, or empty text when the
// pool holds none.
std::string emptyStringAddress(const CompileContext& context) {
    const ConstantPool& pool = context.symbols.constants;
    const long i = pool.find(ConstantKind::String, "");
    return i < 0 ? std::string() : pool.column(ConstantKind::String)[static_cast<std::size_t>(i)].address;
}

}  // namespace

// Each record is a fixed first field, the link to the next record, the code address, then one word
// per parameter, taking (parameters + 3) * 4 bytes. For example, 2 inputs and 1 output take 24
// bytes.
void EmitBasicRecords(CompileContext& context) {
    const std::vector<std::string>& modules = context.project.basicModules;
    for (std::size_t index = 0; index < modules.size(); ++index) {
        const BasicModuleLine module = parseBasicModuleLine(modules[index]);
        const std::string moduleName = cut(module.name, MaxNameLength);
        const std::string objectName = objectFileNameOf(module.fileName);
        const BasicObjectFile* object = readObjectFile(context, objectName);
        if (!object) {
            context.reportEmitError("Cannot find " + objectName + " referenced by " + moduleName);
            continue;
        }
        // An object without a summary line keeps both counts at 0, so its record has no parameter
        // words.
        std::int32_t inputs = 0;
        std::int32_t outputs = 0;
        // Summary numbers 3 and 4 give the input and output counts. A negative count or a sum over
        // 1000 is rejected and reset to 0, which keeps the record size bounded.
        if (object->hasSummary && (!object->summaryNumber(3, inputs) || !object->summaryNumber(4, outputs) || inputs < 0 ||
                                   outputs < 0 || inputs + outputs > 1000)) {
            context.reportEmitError("Bad summary line in " + objectName);
            inputs = outputs = 0;
        }
        const int parameters = inputs + outputs;
        const std::size_t parameterCount = module.parameters.size();
        // A mismatch is only reported. Parameters missing from the list later become empty fields.
        if (parameterCount != static_cast<std::size_t>(parameters))
            context.reportEmitError("Parameter list of " + moduleName + " does not match " + objectName);

        const std::uint32_t record = context.FlashPointer;
        context.FlashPointer += static_cast<std::uint32_t>(parameters + 3) * 4;
        // The last module links past the whole BASIC section. Every other module links to the next
        // record, which starts at the FlashPointer just advanced.
        const std::uint32_t link = index + 1 == modules.size() ? context.basicSectionEnd : context.FlashPointer;
        const long entry = context.basicObjects.find(objectName);
        // A code address of 0 stands for an object file that has no table entry.
        const std::uint32_t code = entry >= 0 ? context.basicObjects.entries()[static_cast<std::size_t>(entry)].address : 0;
        ImageLineBuilder line(context.sink(), record);
        line.field("2339");
        line.field(hexUpper(link));
        line.field(hexUpper(code));
        for (int k = 1; k <= parameters; ++k) {
            const auto at = static_cast<std::size_t>(k - 1);
            const BasicParameter parameter = at < parameterCount ? module.parameters[at] : BasicParameter {};
            if (parameter.empty()) {
                line.field("");
            } else {
                std::string name = parameter.value;
                // An output position (k > inputs) whose 't' value ends in "!!" and has at least
                // one other character is looked up with "@" in front, so "X!!" becomes "@X!!".
                if (parameter.kind == 't' && name.size() > 2 && endsWith(name, "!!") && k > inputs) name = "@" + name;
                const std::string address = LookupAddress(context, name);
                line.field(address);
                if (address.empty()) context.reportEmitError("Cannot find " + name + " in " + moduleName);
            }
            // The break address is that of the next word: three header words past record, plus 4
            // per parameter. After parameter 1 this is record + 16.
            line.breakIfLonger(120, record + 12 + 4 * static_cast<std::uint32_t>(k));
        }
        line.close();
    }
}

// Walks the table until the first entry with an empty file name. Each block is the local RAM word
// followed by the code words.
void EmitBasicCode(CompileContext& context) {
    for (BasicObjectTable::Entry& entry : context.basicObjects.entries()) {
        if (entry.fileName.empty()) break;
        const std::uint32_t block = context.FlashPointer;
        // The address is stored only in pass 1, and pass 2 reuses it.
        if (context.pass == 1) entry.address = block;
        context.FlashPointer += entry.codeSize;
        // FlashPointer advances by the table's codeSize before any file is read, so the layout
        // does not depend on the file contents.
        if (!context.writing()) continue;
        const BasicObjectFile* object = readObjectFile(context, entry.fileName);
        // A missing file ends code output for this entry and every later one.
        if (!object) break;
        const std::uint32_t local = context.basicLocalRam;
        std::string line = hexUpper(block) + "|" + hexUpper(local);
        // w is the address of the next word. The local RAM word fills block, so code words start
        // at block + 4.
        std::uint32_t w = block + 4;
        for (const std::string& codeLine : object->codeLines) {
            for (const std::string& field : splitFields(codeLine)) {
                // An empty field ends the fields of that code line.
                if (field.empty()) break;
                const char kind = field[0];
                const std::string value = field.substr(1);
                std::string word;
                switch (kind) {
                case 'c':
                    // The empty string has no name to look up: it is the empty string constant.
                    word = value == "'" ? emptyStringAddress(context)
                                        : LookupAddress(context, startsWith(value, "'") ? value.substr(1) : value);
                    if (word.empty()) context.reportEmitError("Cannot find " + value + " in " + entry.fileName);
                    break;
                // 'f' is an offset from the first code word, 'i' is copied as is, 'r' is an offset
                // into local RAM plus 1200, and 't' is a decimal integer written as hex.
                case 'f': word = hexUpper(block + readHexField(value) + 4); break;
                case 'i': word = value; break;
                case 'r': word = hexUpper(local + readHexField(value) + 1200); break;
                case 't': {
                    std::int32_t number = 0;
                    if (parseInt(value, number)) word = hexUpper(static_cast<std::uint32_t>(number));
                    else context.reportEmitError("Bad code item " + field + " in " + entry.fileName);
                    break;
                }
                default: context.reportEmitError("Bad code item " + field + " in " + entry.fileName); break;
                }
                line += "|" + word;
                w += 4;
                // A line longer than 120 characters is closed, and the next line starts with the
                // address of the next word.
                if (line.size() > 120) {
                    context.appendLine(line + "|\\");
                    line = hexUpper(w);
                }
            }
        }
        context.appendLine(line + "|\\");
        // w - block counts the local word and every code word in bytes, so a codeSize of 12
        // expects the local word plus two code words.
        if (w - block != entry.codeSize) context.reportEmitError("Code size does not match the code of " + entry.fileName);
    }
}

// Records come first so that the code blocks follow them in FLASH.
void EmitBasic(CompileContext& context) {
    EmitBasicRecords(context);
    EmitBasicCode(context);
}

}  // namespace z7
