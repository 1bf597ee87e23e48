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
// A control's text read back into the value it was shown from: that value's
// own octets while the text is still what showing them gave. An octet that
// is no UTF-8 (a file written in another code page) shows as U+FFFD; left
// as it was, the value is no change and is never written back otherwise.
inline std::string FromQt(const QString& text, std::string_view shown) {
  return text == ToQt(shown) ? std::string(shown) : FromQt(text);
}

}  // namespace tamsel::app

// The shell's windows live in the enclosing namespace.
namespace tamsel {
using app::FromQt;
using app::ToQt;
}  // namespace tamsel
