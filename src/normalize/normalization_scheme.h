#pragma once
// The record's normalization scheme: "V" the catalogue form, "P" the NACO
// form.
#include <string_view>

namespace tamsel {

// The scheme letter a new value names: its first character after leading
// and trailing blanks, upper-cased. Raises error 380 (source "MarcClass")
// when that is neither "V" nor "P"; the caller then keeps its old scheme.
char ValidNormalizationScheme(std::string_view vNewValue);

}  // namespace tamsel
