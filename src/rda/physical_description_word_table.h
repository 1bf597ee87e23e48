#pragma once
// The word table of the 300 expansion: for each known word of a 300
// subfield, looked up by its core in upper case, what stands for it.
#include <span>
#include <string_view>

namespace tamsel::RdaAbbreviations1 {

enum class PhysicalWordKind {
  KeptAsWritten,       // words of other languages: the core stays as written
  DropFullStop,        // the core's final full stop goes
  DropFullStopIn,      // as DropFullStop in `subfield`; elsewhere unrecognized
  Term,                // the core becomes `term`
  TermByNumber,        // `term` for number 0, `singular` for 1, `plural` else
  SubfieldOrContext,   // a rule of its own (ED., SUM., FASC., PT., COLS., CO., CM., MM., RPM.)
};

struct PhysicalWordRow {
  std::string_view spelling;  // upper case, with its full stops
  PhysicalWordKind kind;
  std::string_view term;      // Term; TermByNumber for number 0
  std::string_view singular;  // TermByNumber for number 1
  std::string_view plural;    // TermByNumber for any other number
  char subfield = '\0';       // DropFullStopIn
};

// The rows of each kind, in the order written down.
std::span<const PhysicalWordRow> PhysicalWordsKeptAsWritten();
std::span<const PhysicalWordRow> PhysicalWordsDropFullStop();
std::span<const PhysicalWordRow> PhysicalWordsDropFullStopIn();
std::span<const PhysicalWordRow> PhysicalWordsTerm();
std::span<const PhysicalWordRow> PhysicalWordsTermByNumber();
std::span<const PhysicalWordRow> PhysicalWordsSubfieldOrContext();

// `word` is a term the rows write, as written ("number", "part").
bool IsWrittenTerm(std::string_view word);

// The row of an upper-case core; nullptr when the table has none.
const PhysicalWordRow* FindPhysicalWord(std::string_view upperCore);

}  // namespace tamsel::RdaAbbreviations1
