#pragma once
// Texts between the presenters (UTF-8 octets) and Qt.
#include <QString>
#include <string>
#include <string_view>

namespace tamsel::app {

inline QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace tamsel::app

// The shell's windows live in the enclosing namespace.
namespace tamsel {
using app::FromQt;
using app::ToQt;
}  // namespace tamsel
