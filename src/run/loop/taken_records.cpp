/*
 * Records which catalogue records the run's input records took, a digest of the text the run left
 * each one with, and, for each replaced record, a copy of its text and OCLC-number index rows
 * before and after, in an unnamed file. Take registers a record once and records a digest.
 * KeepAsItStands must write the copy before the catalogue write; Replaced, called after it lands,
 * stores the copy's place and indexes the hashes of the rows taken out. Lookups go through Number:
 * text key first, then the hash index, checked against the stored id. Anything read back from the
 * file is parsed by KeptReader.
 */
#include "run/loop/taken_records.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/raised_error.h"

namespace tamsel {
namespace {

std::uint64_t Digest(std::string_view text) { return std::hash<std::string_view>{}(text); }

// The kept form: each text as its length (four octets, least significant
// first) and its octets.
void PutSize(std::string& out, std::size_t size) {
  // Only the low four octets are written: 300 becomes 2C 01 00 00, so a size above UINT32_MAX
  // would lose its high part.
  for (int k = 0; k < 4; ++k) out += static_cast<char>((size >> (8 * k)) & 0xFF);
}

void PutText(std::string& out, std::string_view text) {
  PutSize(out, text.size());
  out += text;
}

// A count, then each row's code, heading and display in that order; KeptReader::Rows reads them in
// the same order.
void PutRows(std::string& out, const std::vector<OclcNumberIndexRow>& rows) {
  PutSize(out, rows.size());
  for (const OclcNumberIndexRow& row : rows) {
    PutText(out, row.Code);
    PutText(out, row.Heading);
    PutText(out, row.Display);
  }
}

// The views it returns point into the string it was built on, which must outlive them; a length
// that runs past the octets left raises Damaged.
class KeptReader {
 public:
  explicit KeptReader(std::string_view kept) : kept_(kept) {}
  std::size_t Size() {
    if (kept_.size() < 4) throw Damaged();
    std::size_t size = 0;
    for (int k = 0; k < 4; ++k) size |= static_cast<std::size_t>(static_cast<unsigned char>(kept_[k])) << (8 * k);
    kept_.remove_prefix(4);
    return size;
  }
  std::string_view Text() {
    const std::size_t size = Size();
    if (size > kept_.size()) throw Damaged();
    const std::string_view text = kept_.substr(0, size);
    kept_.remove_prefix(size);
    return text;
  }
  std::vector<OclcNumberIndexRow> Rows() {
    std::vector<OclcNumberIndexRow> rows(Size());
    for (OclcNumberIndexRow& row : rows) {
      row.Code = Text();
      row.Heading = Text();
      row.Display = Text();
    }
    return rows;
  }
  static RaisedError Damaged() {
    return RaisedError(0, "Tamsel", "the run's copy of a record as it stood before the run replaced it is damaged");
  }

 private:
  std::string_view kept_;
};

// The display heading is not compared: two rows with the same code and heading count as one.
bool SameRow(const OclcNumberIndexRow& a, const OclcNumberIndexRow& b) {
  return a.Code == b.Code && a.Heading == b.Heading;
}

// The rows of `rows` that `others` lacks.
std::vector<OclcNumberIndexRow> Lacking(const std::vector<OclcNumberIndexRow>& rows,
                                        const std::vector<OclcNumberIndexRow>& others) {
  std::vector<OclcNumberIndexRow> lacking;
  // Keeps the order of `rows`; a row repeated in `rows` and absent from `others` is returned each
  // time.
  for (const OclcNumberIndexRow& row : rows) {
    if (std::none_of(others.begin(), others.end(), [&](const OclcNumberIndexRow& o) { return SameRow(row, o); })) {
      lacking.push_back(row);
    }
  }
  return lacking;
}

}  // namespace

TakenRecords::TakenRecords(std::string keptFolder) : kept_(std::move(keptFolder)) {}

std::uint32_t TakenRecords::RowHash(std::string_view code, std::string_view heading) {
  // Cut to 32 bits, so different rows can share a hash; callers recheck code and heading against
  // the kept file.
  const std::size_t hash = std::hash<std::string_view>{}(heading) ^ (std::hash<std::string_view>{}(code) << 1);
  return static_cast<std::uint32_t>(hash);
}

std::optional<std::uint32_t> TakenRecords::Number(std::string_view record) const {
  const std::optional<std::uint64_t> key = keys_.Find(record);
  if (!key) return std::nullopt;
  std::optional<std::uint32_t> found;
  // Several records can share a hash bucket; returning true stops at the one whose id is the key.
  index_.ForEach(TextKeys::Hash(*key), [&](std::uint32_t n) {
    if (records_[n].id != *key) return false;
    found = n;
    return true;
  });
  return found;
}

std::optional<TakenBy> TakenRecords::Find(std::string_view record) const {
  const std::optional<std::uint32_t> n = Number(record);
  if (!n) return std::nullopt;
  const Record& taken = records_[*n];
  return TakenBy{taken.inputPosition, keys_.Text(taken.oclcNumber), (taken.kept & kChanged) != 0};
}

void TakenRecords::Take(std::string_view record, long inputPosition, std::string_view oclcNumber,
                        std::string_view text) {
  // A record is taken only once: the first taker's position, OCLC number and digest stay.
  if (Number(record)) return;
  const std::uint64_t id = keys_.Key(record);
  // kept starts at 0, meaning not replaced and not marked changed.
  records_.push_back(Record{id, keys_.Key(oclcNumber), Digest(text), 0, inputPosition});
  const auto n = static_cast<std::uint32_t>(records_.size() - 1);
  index_.Add(TextKeys::Hash(id), n, [this](std::uint32_t k) { return TextKeys::Hash(records_[k].id); });
}

void TakenRecords::MarkChanged(std::string_view record) {
  if (const std::optional<std::uint32_t> n = Number(record)) records_[*n].kept |= kChanged;
}

SinceTaken TakenRecords::Since(std::string_view record, std::string_view textNow) const {
  // An empty text now counts as Deleted even for a record no input record took.
  if (textNow.empty()) return SinceTaken::Deleted;
  const std::optional<std::uint32_t> n = Number(record);
  // A record never taken counts as AsLeft.
  return !n || records_[*n].digest == Digest(textNow) ? SinceTaken::AsLeft : SinceTaken::ChangedByAnother;
}

bool TakenRecords::KeepAsItStands(std::string_view text, const std::vector<OclcNumberIndexRow>& rows,
                                  const std::vector<OclcNumberIndexRow>& rowsWritten, KeptAsItStood& kept,
                                  std::string& error) {
  // Its length first, then the text and the rows.
  std::string packed(4, '\0');
  PutText(packed, text);
  PutRows(packed, rows);
  PutRows(packed, rowsWritten);
  // Checked before writing because PutSize keeps only four octets.
  if (packed.size() - 4 > UINT32_MAX) {
    error = "the record is too long to be kept";
    return false;
  }
  std::string size;
  PutSize(size, packed.size() - 4);
  packed.replace(0, 4, size);
  if (!kept_.Append(packed, kept.Place.At)) {
    error = kept_.ErrorText();
    return false;
  }
  // Reached only after a successful write, so a failure leaves `kept` as it was; each distinct
  // hash of a removed row is listed once.
  kept.TakenOut.clear();
  for (const OclcNumberIndexRow& row : Lacking(rows, rowsWritten)) {
    const std::uint32_t hash = RowHash(row.Code, row.Heading);
    if (std::find(kept.TakenOut.begin(), kept.TakenOut.end(), hash) == kept.TakenOut.end()) {
      kept.TakenOut.push_back(hash);
    }
  }
  return true;
}

void TakenRecords::Replaced(std::string_view record, std::string_view written, const KeptAsItStood& kept) {
  const std::optional<std::uint32_t> n = Number(record);
  // A second replacement of the same record is ignored, so the copy stays the one from before the
  // run's first write.
  if (!n || IsReplaced(records_[*n])) return;
  Record& replaced = records_[*n];
  // Plus one, so a block at offset 0 still differs from "not replaced": At 0 gives 1, or 2^63 + 1
  // with the changed mark, which is kept.
  replaced.kept = (replaced.kept & kChanged) | (kept.Place.At + 1);
  // From now on Since compares against what the run wrote.
  replaced.digest = Digest(written);
  for (const std::uint32_t hash : kept.TakenOut) {
    takenOut_.push_back({*n, hash});
    const auto k = static_cast<std::uint32_t>(takenOut_.size() - 1);
    takenOutIndex_.Add(hash, k, [this](std::uint32_t j) { return takenOut_[j].hash; });
  }
}

void TakenRecords::ReadKept(const Record& record, std::string* text, std::vector<OclcNumberIndexRow>* before,
                            std::vector<OclcNumberIndexRow>* after) const {
  // Undoes the plus one and drops the changed mark.
  const std::uint64_t at = (record.kept & ~kChanged) - 1;
  std::string kept;
  // The four length octets are read first, then the body that follows them, into the same string.
  if (!kept_.ReadAt(at, 4, kept) || !kept_.ReadAt(at + 4, KeptReader(kept).Size(), kept)) {
    throw RaisedError(0, "Tamsel",
                      "the run's copy of record " + keys_.Text(record.id) +
                          " as it stood before the run replaced it cannot be read back from the folder " +
                          kept_.Folder() + ": " + kept_.ErrorText());
  }
  KeptReader reader(kept);
  const std::string_view keptText = reader.Text();
  if (text != nullptr) text->assign(keptText);
  // The rows before must be read even when not wanted, so that the reader reaches the rows after.
  std::vector<OclcNumberIndexRow> rows = reader.Rows();
  if (before != nullptr) *before = std::move(rows);
  if (after != nullptr) *after = reader.Rows();
}

std::vector<OclcNumberIndexRow> TakenRecords::RowsChanged(const Record& record, bool takenOut) const {
  std::vector<OclcNumberIndexRow> before;
  std::vector<OclcNumberIndexRow> after;
  ReadKept(record, nullptr, &before, &after);
  // Taken out means rows before that are missing after; put in means rows after that are missing
  // before.
  return takenOut ? Lacking(before, after) : Lacking(after, before);
}

std::optional<std::string> TakenRecords::TextAsItStood(std::string_view record) const {
  const std::optional<std::uint32_t> n = Number(record);
  // A record that was taken but never replaced has no copy.
  if (!n || !IsReplaced(records_[*n])) return std::nullopt;
  std::string text;
  ReadKept(records_[*n], &text, nullptr, nullptr);
  return text;
}

bool TakenRecords::PutInByRun(std::string_view record, std::string_view code, std::string_view heading) const {
  const std::optional<std::uint32_t> n = Number(record);
  if (!n || !IsReplaced(records_[*n])) return false;
  const std::vector<OclcNumberIndexRow> putIn = RowsChanged(records_[*n], false);
  return std::any_of(putIn.begin(), putIn.end(),
                     [&](const OclcNumberIndexRow& row) { return row.Code == code && row.Heading == heading; });
}

}  // namespace tamsel
