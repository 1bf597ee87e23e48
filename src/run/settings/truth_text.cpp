/*
 * Normalizes the stored text, then accepts only six spellings as true; anything else, empty
 * included, is false.
 */
#include "run/settings/truth_text.h"

#include <string>

#include "normalize/norm_string.h"

namespace tamsel {

bool IsTruthText(std::string_view text) {
  const std::string n = NormString(text, true);
  return n == "TRUE" || n == "YES" || n == "Y" || n == "T" || n == "1" || n == "-1";
}

}  // namespace tamsel
