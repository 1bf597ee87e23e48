#pragma once
// Where each MARC-8 set holds in a field's text: the one reading that every
// reader of MARC-8 field text follows (the field translation, which makes
// every record the program writes, the Latin text roads, the access-point
// changes and the displays). The text is cut into pieces without escape
// sequences, each read under one pair of set codes: G0 for the octets below
// 80, G1 for those from 80 up ("s" is the default, Basic Latin below and
// extended Latin above; the other codes as ApplyMarc8Designation gives
// them).
// - A field starts in the default sets.
// - An escape sequence names sets from where it stands.
// - A subfield delimiter takes both back to the default sets, except one
//   that directly follows an escape sequence: its subfield starts in the
//   sets that escape named.
// An escape that starts no known sequence is an octet of its piece.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamsel {

class Marc8FieldPieces {
 public:
  // The text must outlive the object.
  explicit Marc8FieldPieces(std::string_view fieldText);

  // The piece in hand: its octets (it may be empty, or start with a
  // delimiter and its code), where it starts in the field text, and the set
  // codes it is read under.
  std::string_view Piece() const { return text_.substr(pieceStart_, pieceLength_); }
  std::size_t Offset() const { return pieceStart_; }
  const std::string& G0() const { return g0_; }
  const std::string& G1() const { return g1_; }

  // True when no piece follows the one in hand.
  bool Last() const { return restStart_ >= text_.size(); }
  // Moves on to the next piece; only while Last() is false.
  void Next();

 private:
  void Cut();

  std::string_view text_;
  std::size_t pieceStart_ = 0;
  std::size_t pieceLength_ = 0;
  std::size_t restStart_ = 0;
  std::string g0_ = "s";
  std::string g1_ = "s";
  std::string next0_ = "s";
  std::string next1_ = "s";
};

// The field's text with each subfield readable alone, from the default
// sets, as it reads in the field: for a reader that sees only some
// subfields, or keeps the sets across a delimiter shown as another
// character (the displays). The escapes are written anew: each subfield
// names the sets its octets are read in where they change, and names the
// default sets again before it ends. Text without an escape comes back as
// it is.
std::string Marc8SubfieldsReadAlone(std::string_view fieldText);

// Appends the escapes that take a reader from the sets (g0, g1) to (to0,
// to1), codes as Marc8FieldPieces gives them, and follows them in g0 and g1.
void NameMarc8Sets(std::string& g0, std::string& g1, const std::string& to0, const std::string& to1,
                   std::string& out);

// Whether a G0 code reads the octets below 80 as Basic Latin.
inline bool Marc8BasicLatinBelow80(std::string_view g0) { return g0 == "s"; }
// Whether a G1 code reads the octets from 80 up as extended Latin (ANSEL),
// the default or named with ESC ) ! E.
inline bool Marc8ExtendedLatinFrom80(std::string_view g1) { return g1 == "s" || g1 == ")!E"; }

}  // namespace tamsel
