#include "marc/utf8_marc_file.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "charsets/character_set_guess.h"
#include "marc/iso2709_structure.h"
#include "platform/input_file.h"

namespace tamsel {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
// How far past a record that lacks its terminator the reader looks for the
// terminator before it gives up resynchronising.
constexpr std::size_t kResyncLimit = 1 << 20;
// How many octets are passed over between two questions to the cancel check.
constexpr std::size_t kCancelStep = 1 << 16;
constexpr std::string_view kTerminator = "\x1d";
constexpr std::size_t kLongestRecord = 99999;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

bool IsSeparator(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0'; }

// True when `text` begins like a leader: five digits of record length that
// leave room for more than a leader, and five digits of base address.
bool LooksLikeLeader(std::string_view text) {
  if (text.size() < iso2709::kLeaderLength) return false;
  for (std::size_t k = 0; k < 5; ++k) {
    if (!IsDigit(static_cast<unsigned char>(text[k])) || !IsDigit(static_cast<unsigned char>(text[12 + k]))) {
      return false;
    }
  }
  return iso2709::NumberOf(text.substr(0, 5)) > static_cast<long>(iso2709::kLeaderLength);
}

constexpr std::size_t kEntry = 12;

// Directory entries in front of the field terminator that ends a directory
// before this base address.
std::size_t EntriesBefore(std::size_t base) { return (base - iso2709::kLeaderLength - 1) / kEntry; }

// A directory entry: any tag, then a length and a start of digits.
bool IsEntry(std::string_view entry) {
  return entry.size() == kEntry && std::all_of(entry.begin() + 3, entry.end(), IsDigit);
}

// The base address of a leader that may begin a record of at most `limit`
// octets: behind the leader, inside the record, after whole directory
// entries. 0 when `leader` cannot begin one.
std::size_t CandidateBase(std::string_view leader, std::size_t limit) {
  // The leader's test, read straight off its octets: it runs at every octet
  // of a stretch that is passed over.
  const std::size_t size = iso2709::kLeaderLength;
  if (leader.size() < size) return 0;
  std::size_t length = 0;
  std::size_t base = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    const auto l = static_cast<unsigned char>(leader[k]);
    const auto b = static_cast<unsigned char>(leader[12 + k]);
    if (!IsDigit(l) || !IsDigit(b)) return 0;
    length = length * 10 + (l - '0');
    base = base * 10 + (b - '0');
  }
  if (base <= size || base >= length || base > limit || (base - size - 1) % kEntry != 0) return 0;
  return base;
}

}  // namespace

Utf8MarcFileClass::Utf8MarcFileClass() : buffer_(kBufferSize) {}

Utf8MarcFileClass::~Utf8MarcFileClass() { CloseFile(); }

void Utf8MarcFileClass::CloseFile() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  endOfFile_ = true;
  bufferPos_ = bufferEnd_ = 0;
  carried_.clear();
  carriedPos_ = 0;
  offset_ = 0;
  scanEnd_ = 0;
  scanFoundTerminator_ = false;
}

bool Utf8MarcFileClass::Open(const std::string& name) {
  CloseFile();
  ioError_ = false;
  openError_.clear();
  if (name.empty()) return false;
  const int fd = OpenRegularFileForReading(name, openError_);
  if (fd < 0) return false;
  file_ = ::fdopen(fd, "rb");
  if (file_ == nullptr) {
    openError_ = "the file cannot be read";
    ::close(fd);
    return false;
  }
  // The test looks past separators at the start of the file, which both
  // forms allow, so that a leading line end does not pass for a segment.
  char head[128];
  const std::size_t got = std::fread(head, 1, sizeof head, file_);
  if (got < 29 || std::fseek(file_, 0, SEEK_SET) != 0) {
    CloseFile();
    return false;
  }
  std::size_t first = 0;
  while (first + 29 < got && IsSeparator(head[first])) ++first;
  // In a segmented file octets 6-10 are the record length behind the
  // segment header; in a plain one octet 6 is already leader/05.
  segmented_ = IsDigit(static_cast<unsigned char>(head[first + 5])) &&
               !IsDigit(static_cast<unsigned char>(head[first + 10]));
  endOfFile_ = false;
  return true;
}

void Utf8MarcFileClass::OpenFile(std::string_view sMarcFileName) {
  fileName_ = std::string(sMarcFileName);
  recordIndex_ = 0;
  readError_.clear();
  skipped_.clear();
  cancelled_ = false;
  sinceCancelCheck_ = 0;
  Open(fileName_);
}

bool Utf8MarcFileClass::Fill() {
  bufferPos_ = 0;
  bufferEnd_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (bufferEnd_ == 0 && std::ferror(file_) != 0) ioError_ = true;
  return bufferEnd_ != 0;
}

int Utf8MarcFileClass::GetOctet() {
  if (carriedPos_ < carried_.size()) {
    ++offset_;
    return static_cast<unsigned char>(carried_[carriedPos_++]);
  }
  if (bufferPos_ == bufferEnd_ && !Fill()) return -1;
  ++offset_;
  return static_cast<unsigned char>(buffer_[bufferPos_++]);
}

namespace {

// How many of `available` octets at `from` to take when at most `wanted`
// are wanted and the taking stops after the first octet of `stops`.
std::size_t TakeThrough(const char* from, std::size_t available, std::size_t wanted, std::string_view stops,
                        bool& stopped) {
  const std::size_t take = std::min(wanted, available);
  const char* hit = nullptr;
  if (stops.size() == 1) {
    hit = static_cast<const char*>(std::memchr(from, stops[0], take));
  } else if (!stops.empty()) {
    const char* end = from + take;
    hit = std::find_first_of(from, end, stops.begin(), stops.end());
    if (hit == end) hit = nullptr;
  }
  if (hit == nullptr) return take;
  stopped = true;
  return static_cast<std::size_t>(hit - from) + 1;
}

}  // namespace

std::size_t Utf8MarcFileClass::ReadOctets(std::string& out, std::size_t count, std::string_view stops) {
  std::size_t done = 0;
  bool stopped = false;
  if (carriedPos_ < carried_.size()) {
    const std::size_t take =
        TakeThrough(carried_.data() + carriedPos_, carried_.size() - carriedPos_, count, stops, stopped);
    out.append(carried_, carriedPos_, take);
    carriedPos_ += take;
    done += take;
  }
  while (done < count && !stopped) {
    if (bufferPos_ == bufferEnd_ && !Fill()) break;
    const std::size_t take =
        TakeThrough(buffer_.data() + bufferPos_, bufferEnd_ - bufferPos_, count - done, stops, stopped);
    out.append(buffer_.data() + bufferPos_, take);
    bufferPos_ += take;
    done += take;
  }
  offset_ += done;
  return done;
}

void Utf8MarcFileClass::Carry(std::string_view octets) {
  // The octets are always the last ones read: they go back in front of the
  // rest of the file. Handed-out carried octets are overwritten in place so
  // that a carry costs its own length, not the length of what is carried.
  if (octets.empty()) return;
  offset_ -= octets.size();
  if (carriedPos_ >= octets.size()) {
    carriedPos_ -= octets.size();
    carried_.replace(carriedPos_, octets.size(), octets);
    return;
  }
  std::string rest(octets);
  rest.append(carried_, carriedPos_, std::string::npos);
  carried_ = std::move(rest);
  carriedPos_ = 0;
}

bool Utf8MarcFileClass::Fail(std::string reason) {
  readError_ = ioError_ ? std::string("The file could not be read") : std::move(reason);
  CloseFile();
  return false;
}

bool Utf8MarcFileClass::ReadNextRecord(std::string& sRecord) {
  sRecord.clear();
  endOfFile_ = true;
  readError_.clear();
  skipped_.clear();
  if (file_ == nullptr) return false;
  const bool read = segmented_ ? ReadSegmented(sRecord) : ReadPlain(sRecord);
  if (!read) {
    sRecord.clear();
    return false;
  }
  ++recordIndex_;
  endOfFile_ = false;
  return true;
}

bool Utf8MarcFileClass::CancelledAfter(std::size_t octets) {
  sinceCancelCheck_ += octets;
  if (sinceCancelCheck_ < kCancelStep) return false;
  sinceCancelCheck_ = 0;
  if (!cancelCheck_ || !cancelCheck_()) return false;
  cancelled_ = true;
  CloseFile();
  return true;
}

bool Utf8MarcFileClass::SkipSeparators() {
  for (;;) {
    const int c = GetOctet();
    if (c < 0) {
      CloseFile();
      return false;
    }
    if (!IsSeparator(static_cast<char>(c))) {
      Carry(std::string(1, static_cast<char>(c)));
      return true;
    }
    if (CancelledAfter(1)) return false;
  }
}

bool Utf8MarcFileClass::RecordBeginsHere(std::size_t limit) {
  std::string head;
  ReadOctets(head, std::min(limit, iso2709::kLeaderLength));
  bool begins = false;
  if (const std::size_t base = CandidateBase(head, limit); base > 0) {
    // The directory is read entry by entry and given up at the first entry
    // whose length and start are not digits.
    begins = true;
    for (std::size_t n = EntriesBefore(base); begins && n > 0; --n) {
      const std::size_t at = head.size();
      begins = ReadOctets(head, kEntry) == kEntry && IsEntry(std::string_view(head).substr(at));
    }
    begins = begins && ReadOctets(head, 1) == 1 && head.back() == iso2709::kEndOfField;
  }
  Carry(head);
  return begins;
}

bool Utf8MarcFileClass::SkipStretch() {
  SkippedStretch stretch;
  stretch.Offset = offset_;
  // Every octet after the first, which is known not to begin a record, is
  // looked at as the start of a leader, in octets read ahead into `ahead`
  // (from `at` on). A place that passes for a leader costs a look at the
  // octet that must end its directory before its entries are looked at, so
  // a long stretch of leader-like digits is passed over at the cost of
  // reading it once.
  std::string ahead;
  std::size_t at = 1;
  std::size_t dropped = 0;  // octets of the stretch no longer in `ahead`
  // Makes the octets up to `end` (counted in `ahead`) available; false when
  // the file ends first.
  const auto have = [&](std::size_t end) {
    while (ahead.size() < end) {
      if (at > kBufferSize && at * 2 > ahead.size()) {
        ahead.erase(0, at);  // passed over for good
        dropped += at;
        end -= at;
        at = 0;
      }
      if (ReadOctets(ahead, std::max(end - ahead.size(), kBufferSize)) == 0) return false;
    }
    return true;
  };
  for (;; ++at) {
    if (!have(at + iso2709::kLeaderLength)) {
      stretch.ReachedEnd = true;
      at = ahead.size();
      break;
    }
    if (CancelledAfter(1)) {
      stretch.Length = dropped + at;  // the file is closed: what was passed over
      skipped_.push_back(stretch);
      return false;
    }
    const std::size_t base = CandidateBase(std::string_view(ahead).substr(at, iso2709::kLeaderLength), kLongestRecord);
    if (base == 0 || !have(at + base) || ahead[at + base - 1] != iso2709::kEndOfField) continue;
    bool entries = true;
    for (std::size_t k = 0, n = EntriesBefore(base); entries && k < n; ++k)
      entries = IsEntry(std::string_view(ahead).substr(at + iso2709::kLeaderLength + k * kEntry, kEntry));
    if (entries) break;
  }
  // What lies from `at` on goes back to be read as the record.
  if (at < ahead.size()) Carry(std::string_view(ahead).substr(at));
  stretch.Length = offset_ - stretch.Offset;
  skipped_.push_back(stretch);
  return true;
}

bool Utf8MarcFileClass::ReadPlain(std::string& sRecord) {
  for (;;) {
    if (!SkipSeparators()) return ioError_ ? Fail({}) : false;
    // The record's own buffer holds the look at the leader, which goes back
    // to be read again as the record is.
    ReadOctets(sRecord, iso2709::kLeaderLength);
    const bool record = LooksLikeLeader(sRecord);
    Carry(sRecord);
    sRecord.clear();
    if (record) break;
    if (!SkipStretch()) return false;
    if (ioError_) return Fail({});
  }
  if (ReadOctets(sRecord, 5) < 5) return Fail("Record cut short by the end of the file");

  const long stated = iso2709::NumberOf(sRecord);
  std::size_t wanted = 0;
  std::size_t got = 0;
  if (stated > 5) {
    wanted = static_cast<std::size_t>(stated - 5);
    // Reading stops at a terminator: what lies behind an early one belongs
    // to the next record and stays in the file.
    got = ReadOctets(sRecord, wanted, kTerminator);
  }
  const std::size_t end = sRecord.find(iso2709::kEndOfRecord);
  if (end != std::string::npos && (end + 1 < sRecord.size() || got < wanted)) {
    // The record ends before its stated length: the length is made to match.
    Carry(std::string_view(sRecord).substr(end + 1));
    sRecord.resize(end + 1);
    std::string length;
    iso2709::AppendPadded(length, static_cast<long>(sRecord.size()), 5);
    sRecord.replace(0, 5, length);
    return true;
  }
  if (got < wanted) return Fail("Record cut short by the end of the file");
  if (sRecord.back() != iso2709::kEndOfRecord) SkipRestOfRecord();
  return true;
}

void Utf8MarcFileClass::SkipRestOfRecord() {
  // The stated length fell short of the terminator, or the terminator is
  // missing. Up to the next terminator lies either the rest of this record,
  // which is dropped, or the next record, which is kept for the next read.
  // The stretch up to the next terminator is scanned once: a record that
  // starts inside a stretch already scanned reuses that scan, so a run of
  // damaged records costs no more than reading them.
  if (offset_ >= scanEnd_) {
    std::string rest;
    ReadOctets(rest, kResyncLimit, kTerminator);
    scanFoundTerminator_ = !rest.empty() && rest.back() == iso2709::kEndOfRecord;
    Carry(rest);
    scanEnd_ = offset_ + rest.size();
  }
  if (!scanFoundTerminator_) return;
  // Only the head of the stretch is looked at: after separators, a leader
  // and the end of its directory.
  int c = -1;
  while (offset_ < scanEnd_ && (c = GetOctet()) >= 0 && IsSeparator(static_cast<char>(c))) {
  }
  if (c < 0) return;
  Carry(std::string(1, static_cast<char>(c)));
  if (offset_ < scanEnd_ && RecordBeginsHere(scanEnd_ - offset_)) return;
  std::string rest;
  ReadOctets(rest, scanEnd_ - offset_);
}

bool Utf8MarcFileClass::ReadSegmented(std::string& sRecord) {
  std::string joined;
  std::string header;
  bool started = false;
  for (;;) {
    int c;
    do {
      c = GetOctet();
    } while (c >= 0 && IsSeparator(static_cast<char>(c)));
    if (c < 0) {
      if (ioError_ || started) return Fail("Segmented record cut short by the end of the file");
      CloseFile();
      return false;
    }
    started = true;
    header.assign(1, static_cast<char>(c));
    if (ReadOctets(header, 4) < 4) return Fail("Segment header cut short by the end of the file");
    const int code = IsDigit(c) ? c - '0' : 0;
    const long length = iso2709::NumberOf(std::string_view(header).substr(1)) - 5;
    if (code == 0 || code == 1) joined.clear();
    if (length > 0) {
      const auto wanted = static_cast<std::size_t>(length);
      if (ReadOctets(joined, wanted) < wanted) return Fail("Segment cut short by the end of the file");
    }
    if (code == 0 || code == 3) break;
  }
  const long recordLength = iso2709::NumberOf(std::string_view(joined).substr(0, 5));
  if (recordLength > 0) {
    sRecord.assign(joined, 0, std::min(joined.size(), static_cast<std::size_t>(recordLength)));
  }
  return true;
}

std::string ReduceCharacterSetLetters(std::string_view letters) {
  if (letters == "MX" || letters == "XM" || letters == "OX" || letters == "XO") return "O";
  const bool x = letters.find('X') != std::string_view::npos;
  const bool y = letters.find('Y') != std::string_view::npos;
  const bool o = letters.find('O') != std::string_view::npos;
  const bool v = letters.find('V') != std::string_view::npos;
  if (x && y) return o ? "M" : "V";
  if (x) return !o ? "V" : (v ? "M" : "O");
  if (y) return v ? "V" : "M";
  return "M";
}

std::string Utf8MarcFileClass::CharacterizeCharacterSet() {
  if (file_ == nullptr) return "M";
  const long remembered = recordIndex_;
  std::string letters;
  std::string record;
  bool utf8 = false;
  recordIndex_ = 0;
  if (Open(fileName_)) {
    while (ReadNextRecord(record)) {
      const char letter = ::tamsel::CharacterizeCharacterSet(record)[0];
      if (letter == 'U') {
        utf8 = true;
        break;
      }
      if (letters.find(letter) == std::string::npos) letters.push_back(letter);
    }
  }
  std::string result = utf8 ? std::string(1, 'U') : ReduceCharacterSetLetters(letters);
  // Back to where the caller was.
  recordIndex_ = 0;
  readError_.clear();
  if (Open(fileName_)) {
    while (recordIndex_ < remembered && ReadNextRecord(record)) {
    }
  }
  return result;
}

}  // namespace tamsel
