#pragma once
// The one conversion between the core's single-byte texts and Qt's strings.
#include <QString>

#include <string>

namespace z7ui {

inline QString toQt(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string fromQt(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace z7ui
