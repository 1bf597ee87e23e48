/*
 * Tells whether a driver's words match an entry of the password-refusal table: all of the entry's
 * pieces appear in order, without overlapping.
 */
#include "catalogue/password_refusal_words.h"

namespace tamsel {

bool WordsSayPasswordRefused(std::string_view words) {
  for (const PasswordRefusalWords& message : PasswordRefusalWordsTable()) {
    std::size_t from = 0;
    // An entry with no pieces never matches.
    bool found = !message.Pieces.empty();
    for (std::string_view piece : message.Pieces) {
      const std::size_t at = words.find(piece, from);
      if (at == std::string_view::npos) {
        found = false;
        break;
      }
      from = at + piece.size();
    }
    if (found) return true;
  }
  return false;
}

}  // namespace tamsel
