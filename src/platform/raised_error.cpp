#include "platform/raised_error.h"

namespace tamsel {
// Out-of-line anchor so the type's vtable lives in one object file.
RaisedError::~RaisedError() = default;
}  // namespace tamsel
