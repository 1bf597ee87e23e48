#include "charsets/marc8_field_pieces.h"

#include <algorithm>

#include "chardata/marc8_escape.h"
#include "charsets/marc8_to_unicode.h"

namespace tamsel {

namespace {

constexpr char kDelim = '\x1F';

}  // namespace

// Every code is the designation it was read from, but for the default
// sets, named with ESC ( B and ESC ) E.
void NameMarc8Sets(std::string& g0, std::string& g1, const std::string& to0, const std::string& to1,
                   std::string& out) {
  auto name = [&](std::string_view designation) {
    out += kMarc8Escape;
    out += designation;
    ApplyMarc8Designation(designation, g0, g1);
  };
  if (g0 != to0) name(to0 == "s" ? std::string_view("(B") : std::string_view(to0));
  if (g1 != to1) name(to1 == "s" ? std::string_view(")E") : std::string_view(to1));
}

std::string Marc8SubfieldsReadAlone(std::string_view fieldText) {
  if (FindMarc8Escape(fieldText) == std::string_view::npos) return std::string(fieldText);
  static const std::string kDefault = "s";
  std::string out;
  out.reserve(fieldText.size() + 16);
  std::string g0 = kDefault, g1 = kDefault;  // as a reader of the output has them
  for (Marc8FieldPieces pieces(fieldText);; pieces.Next()) {
    const std::string_view piece = pieces.Piece();
    for (std::size_t i = 0; i < piece.size(); ++i) {
      if (piece[i] == kDelim) {
        NameMarc8Sets(g0, g1, kDefault, kDefault, out);
        out += kDelim;
        if (i + 1 < piece.size()) out += piece[++i];  // the code
        continue;
      }
      NameMarc8Sets(g0, g1, pieces.G0(), pieces.G1(), out);
      out += piece[i];
    }
    if (pieces.Last()) break;
  }
  NameMarc8Sets(g0, g1, kDefault, kDefault, out);
  return out;
}

Marc8FieldPieces::Marc8FieldPieces(std::string_view fieldText) : text_(fieldText) { Cut(); }

void Marc8FieldPieces::Next() {
  g0_ = next0_;
  g1_ = next1_;
  Cut();
}

// Cuts the next piece off the front of the rest and sets the codes in force
// after the cut (FindBreak).
void Marc8FieldPieces::Cut() {
  const std::string_view rest = text_.substr(std::min(restStart_, text_.size()));
  pieceStart_ = restStart_;
  const std::size_t esc = FindMarc8Escape(rest);
  const std::size_t limit = esc == std::string_view::npos ? rest.size() : esc;
  // Both default sets and no escape ahead: a delimiter changes nothing, so
  // the rest is one piece. A set named into G1 still ends at a delimiter.
  if (esc == std::string_view::npos && g0_ == "s" && g1_ == "s") {
    pieceLength_ = rest.size();
    restStart_ = text_.size();
    return;
  }
  // A delimiter that starts the rest is the start of the piece: after a cut
  // at it the sets are the default ones already, and straight after an
  // escape its subfield is read in the sets the escape named.
  const std::size_t prefix = (limit > 0 && rest[0] == kDelim) ? std::min<std::size_t>(2, limit) : 0;
  const std::size_t delim = rest.substr(0, limit).find(kDelim, prefix);
  if (delim != std::string_view::npos) {
    pieceLength_ = delim;
    restStart_ += delim;
    next0_ = "s";
    next1_ = "s";
  } else if (esc == std::string_view::npos) {
    pieceLength_ = rest.size();
    restStart_ = text_.size();
  } else {
    pieceLength_ = esc;
    const std::size_t length = Marc8DesignationLength(rest, esc);
    ApplyMarc8Designation(rest.substr(esc + 1, length), next0_, next1_);
    restStart_ += esc + 1 + length;
  }
}

}  // namespace tamsel
