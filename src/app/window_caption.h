// The caption every window of the program carries.
#pragma once

#include <QString>

namespace tamsel {

inline QString windowCaption() { return QStringLiteral("Tamsel"); }

}  // namespace tamsel
