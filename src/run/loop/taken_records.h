#pragma once
// The catalogue records a run has worked on. Each is taken by the first
// input record whose match gets as far as the transfer; a later input record
// that meets it leaves it as that one left it, so that no record is written
// twice in a run.
//
// The run's searches and checks meet the records it replaced as they stood
// before it replaced them:
// - a search finds such a record by a row of its OCLC-number index (035 $a,
//   019 $a) that the replacement took out, and passes over a row that the
//   replacement put in; every other row is the catalogue's as it stands, so
//   a record that another session renumbers or deletes after the run wrote
//   it is found, or not, by what it holds then;
// - a later match checks the record's text as it stood before.
// What stays in memory for each record is 40 octets and its place in an
// index, whatever its text: its number and who took it (the input record's
// place and OCLC number, as keys of eight octets), a digest of the text the
// run left it with (it tells a change another session made since), and for
// a record replaced, where its text and its index rows before and after the
// replacement lie in a file of the run's own; and for each row a
// replacement took out, eight octets, by which a search looks for it (each
// hit is checked against the file).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unnamed_file.h"
#include "run/state/flat_index.h"
#include "run/state/text_keys.h"

namespace tamsel {

// The input record that took a catalogue record.
struct TakenBy {
  long InputPosition = 0;
  std::string OclcNumber;  // its primary OCLC number as it holds it
  bool Changed = false;         // it changed the record (or a test run would have)
};

// What became of a taken record since the run left it.
enum class SinceTaken { AsLeft, ChangedByAnother, Deleted };

// One row of the bibliographic index for an OCLC number: its index code
// ("035A" or "019A"), normalized heading and display heading.
struct OclcNumberIndexRow {
  std::string Code;
  std::string Heading;
  std::string Display;
};

// Where the text and index rows of a record as it stood are kept (their
// length first).
struct KeptPlace {
  std::uint64_t At = 0;
};

// A record's text and rows kept before its replacement: where, and the
// digests of the rows the replacement takes out.
struct KeptAsItStood {
  KeptPlace Place;
  std::vector<std::uint32_t> TakenOut;
};

class TakenRecords {
 public:
  // The texts of the records replaced go into a file made, at the first
  // replacement, in `keptFolder` (the reports folder), with no name there.
  explicit TakenRecords(std::string keptFolder = ".");

  // The input record that took `record`; nullopt when none did.
  std::optional<TakenBy> Find(std::string_view record) const;
  // `record` is taken by the input record unless it was taken before;
  // `text` is the record's text as the input record found it.
  void Take(std::string_view record, long inputPosition, std::string_view oclcNumber, std::string_view text);
  void MarkChanged(std::string_view record);
  // What became of a taken record since the run left it, by the text the
  // catalogue holds now ("" when it holds none).
  SinceTaken Since(std::string_view record, std::string_view textNow) const;

  // Before a record is replaced: its text and OCLC-number index rows as
  // they stand, and the rows the replacement writes, go into the run's
  // file. False, with `error`, when they cannot: the record is then not to
  // be replaced.
  bool KeepAsItStands(std::string_view text, const std::vector<OclcNumberIndexRow>& rows,
                      const std::vector<OclcNumberIndexRow>& rowsWritten, KeptAsItStood& kept, std::string& error);
  // The replacement landed: the record, taken before, holds `written`, and
  // `kept` is what KeepAsItStands kept of it as it stood.
  void Replaced(std::string_view record, std::string_view written, const KeptAsItStood& kept);

  // The folder of the run's file.
  const std::string& KeptFolder() const { return kept_.Folder(); }

  // The text of a record the run replaced, as it stood before; nullopt for
  // any other. Raises an error when the run's file cannot give it back.
  std::optional<std::string> TextAsItStood(std::string_view record) const;
  // Whether the run's replacement of `record` put in its row of `code`
  // and `heading`.
  bool PutInByRun(std::string_view record, std::string_view code, std::string_view heading) const;
  // Each record whose replacement took out a row of `code` with `heading`,
  // with that row's display heading.
  template <typename Each>
  void ForEachTakenOut(std::string_view code, std::string_view heading, Each each) const {
    if (takenOut_.empty()) return;
    const std::uint32_t hash = RowHash(code, heading);
    takenOutIndex_.ForEach(hash, [&](std::uint32_t n) {
      const TakenOutRow& row = takenOut_[n];
      if (row.hash != hash) return false;
      const Record& record = records_[row.record];
      for (const OclcNumberIndexRow& kept : RowsChanged(record, true)) {
        if (kept.Code == code && kept.Heading == heading) {
          each(std::string_view(keys_.Text(record.id)), std::string_view(kept.Display));
          break;
        }
      }
      return false;
    });
  }

 private:
  struct Record {
    std::uint64_t id;          // key of its number
    std::uint64_t oclcNumber;  // key of the taker's
    std::uint64_t digest;      // of the text the run left it with
    // Replaced: where its text and rows as it stood lie, plus one (0 before);
    // kChanged marks a record its taker changed.
    std::uint64_t kept;
    long inputPosition;  // the taker's
  };
  static constexpr std::uint64_t kChanged = std::uint64_t{1} << 63;
  struct TakenOutRow {
    std::uint32_t record;
    std::uint32_t hash;
  };

  static std::uint32_t RowHash(std::string_view code, std::string_view heading);
  static bool IsReplaced(const Record& record) { return (record.kept & ~kChanged) != 0; }
  std::optional<std::uint32_t> Number(std::string_view record) const;
  // The rows the replacement took out (true) or put in (false).
  std::vector<OclcNumberIndexRow> RowsChanged(const Record& record, bool takenOut) const;
  // The kept text and rows before and after, as KeepAsItStands wrote them.
  void ReadKept(const Record& record, std::string* text, std::vector<OclcNumberIndexRow>* before,
                std::vector<OclcNumberIndexRow>* after) const;

  TextKeys keys_;  // of record numbers and OCLC numbers
  std::deque<Record> records_;
  FlatIndex index_;  // of records_, by id
  std::deque<TakenOutRow> takenOut_;
  FlatIndex takenOutIndex_;
  UnnamedFile kept_;
};

}  // namespace tamsel
