/*
 * Thin forwarders that tie the driver's section hooks to the ladder, telemetry, display, table and
 * speech compilers. Each one passes its context, and its RAM pass where it has one, through
 * unchanged. EmitLadder is the only one that adds a rule of its own, described at its definition.
 */
#include "driver/SectionEmitters.h"

#include "compiler/SpeechCompile.h"
#include "compiler/TableCompile.h"
#include "editors/DisplayCompile.h"
#include "editors/TelemetryCompile.h"
#include "ladder/LadderCompile.h"

namespace z7 {

void AssignRxRam(CompileContext& context, int ramPass) { AssignRxAddresses(context, ramPass); }
void AssignSpeechRam(CompileContext& context, int ramPass) { AssignSpeechAddresses(context, ramPass); }
void AssignLadderRam(CompileContext& context, int ramPass) { AssignLadderStatuses(context, ramPass); }
void AssignTableRam(CompileContext& context, int ramPass) { AssignTableAddresses(context, ramPass); }
void RegisterLadderDelays(CompileContext& context) { RegisterLadderDelayTexts(context); }

// CheckLadder runs in each emission pass before anything is compiled; when it returns false,
// CompileLadder is skipped in that pass.
void EmitLadder(CompileContext& context) {
    // Any wiring or tag error leaves the whole section empty.
    if (CheckLadder(context)) CompileLadder(context);
}
void EmitTxArrays(CompileContext& context) { EmitTxArrayRecords(context); }
void EmitRxArrays(CompileContext& context) { EmitRxArrayRecords(context); }
void EmitDisplays(CompileContext& context) { EmitDisplayRecords(context); }
void EmitComBuffers(CompileContext& context) { EmitComBufferRecords(context); }
void EmitTables(CompileContext& context) { EmitTableRecords(context); }
void EmitSpeech(CompileContext& context) { EmitSpeechRecords(context); }

}  // namespace z7
