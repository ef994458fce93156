#pragma once
// Library module types that the tool itself treats in a way of their own (by definition number).
namespace z7 {

constexpr int LocalSystemModule = 8;        // emitted before all others; documented with the I/O
constexpr int TrendLogModule = 18;          // pointed at by displays; a 16-byte first output
constexpr int BarGraphModule = 20;          // pointed at by displays
constexpr int SerialPortModule = 31;        // sizes a communication buffer
constexpr int GlobalSystemModule = 53;      // emitted before all others; documented with the I/O
constexpr int ModemDialerModule = 60;       // has no record in a ZEX3
constexpr int AlarmAnnunciatorModule = 65;  // pointed at by displays
constexpr int ReportPrinterModule = 125;    // sizes a communication buffer
constexpr int EventLogModule = 168;         // pointed at by displays; element size from its statuses

}  // namespace z7
