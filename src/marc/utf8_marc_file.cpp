#include "marc/utf8_marc_file.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "charsets/character_set_guess.h"
#include "marc/iso2709_shapes.h"
#include "marc/iso2709_structure.h"
#include "platform/input_file.h"

namespace tamsel {

namespace {

constexpr std::size_t npos = std::string::npos;
// How far past a record that lacks its terminator the reader looks for the
// terminator before it gives up resynchronising. Far more than the longest
// record, so that every place inside the record is judged in full.
constexpr std::size_t kResyncLimit = 1 << 20;
// How many octets are passed over between two questions to the cancel check.
constexpr std::size_t kCancelStep = 1 << 16;
constexpr std::size_t kShortestFile = 29;
// The fewest octets a record start of either shape needs: a segment header
// and a leader.
constexpr std::size_t kShortestStart = 5 + iso2709::kLeaderLength;
constexpr std::size_t kSegmentHeader = 5;
// The most data a segment holds: four digits of length, the header counted.
constexpr std::size_t kLongestSegmentData = 9999 - kSegmentHeader;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The octets of `view` from `at` on; none when it is shorter.
std::string_view From(std::string_view view, std::size_t at) {
  return at < view.size() ? view.substr(at) : std::string_view();
}

// Whether the record that the segments of a record give is whole inside:
// each field ends where its directory says. Segments of a record cut short
// that ran on into the records behind it may join by chance; the
// record they give is not.
bool FieldsEndAsTheyShould(const SegmentChain& chain) {
  return iso2709::FieldsEndWhereTheDirectorySays(std::string_view(chain.Joined).substr(0, chain.RecordLength));
}

// Whether the segments of a record stand alone, as no plain record does: they
// join exactly, and, when their header states more than their record holds,
// they are two or more. (One segment that states more may be digits in
// front of a plain record, which is read behind them all the same.)
bool StandsAlone(const SegmentChain& chain) {
  return chain.Result == SegmentChainResult::Record && (chain.Segments >= 2 || !chain.Overstated);
}

// Whether a leader stands `at` octets ahead, as a plain part takes one for
// a record's start where the record before it ends.
bool LeaderAt(FileLookAhead& ahead, std::size_t at) {
  return iso2709::LooksLikeLeader(From(ahead.Peek(at + iso2709::kLeaderLength), at));
}

// Whether a plain record begins `at` octets ahead: a leader, its directory
// and the directory's terminator, whether or not the record ends where its
// length says.
bool PlainRecordBeginsAt(FileLookAhead& ahead, std::size_t at) {
  const std::string_view leader = From(ahead.Peek(at + iso2709::kLeaderLength), at);
  if (!iso2709::LooksLikeLeader(leader)) return false;
  const auto base = static_cast<std::size_t>(iso2709::NumberOf(leader.substr(12, 5)));
  return iso2709::RecordStartBase(From(ahead.Peek(at + base), at)) != 0;
}

// Whether a plain record stands whole `at` octets ahead: a leader, its
// directory, and the record terminator where the record length says. No
// record's segments give that, so one such record is where a segmented file
// goes on in plain records.
bool IsPlainRecordAt(FileLookAhead& ahead, std::size_t at) {
  if (!PlainRecordBeginsAt(ahead, at)) return false;
  const auto length = static_cast<std::size_t>(iso2709::NumberOf(From(ahead.Peek(at + 5), at)));
  const std::string_view record = From(ahead.Peek(at + length), at);
  return record.size() == length && record.back() == iso2709::kEndOfRecord;
}

// Whether the `header` of five octets in front of a plain record of `length`
// octets may be the header of a segment that held it alone, damaged: it is
// that header but for one octet at most. Such a record is lost with its
// header; behind anything else it is a plain record.
bool MayBeItsDamagedHeader(std::string_view header, std::size_t length) {
  if (header.size() != kSegmentHeader || length + kSegmentHeader > 9999) return false;
  std::string whole = "0";
  iso2709::AppendPadded(whole, static_cast<long>(length + kSegmentHeader), 4);
  std::size_t differ = 0;
  for (std::size_t k = 0; k < kSegmentHeader; ++k) differ += header[k] != whole[k] ? 1 : 0;
  return differ <= 1;
}

// Whether the plain record `at` octets ahead may be the data of a segment
// whose header in front of it is damaged (or whole).
bool MayBeSegmentData(FileLookAhead& ahead, std::size_t at) {
  if (at < kSegmentHeader) return false;
  const auto length = static_cast<std::size_t>(iso2709::NumberOf(From(ahead.Peek(at + 5), at)));
  return MayBeItsDamagedHeader(ahead.Peek(at).substr(at - kSegmentHeader), length);
}

// Whether a record's first segment begins ahead whose data begins with a
// leader and its directory, but is no plain record whole, and, when it is
// the record's only segment, does not end with a record terminator: a
// record cut short in segments, whose segments do not join either.
// (A whole-record segment that ends with its record is read behind its
// header, damaged or not.)
bool IsCutSegmentedRecordAhead(FileLookAhead& ahead) {
  const std::string_view header = ahead.Peek(kSegmentHeader);
  if (header.size() < kSegmentHeader || (header[0] != '0' && header[0] != '1')) return false;
  if (!std::all_of(header.begin() + 1, header.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  if (header[0] == '0') {
    const auto length = static_cast<std::size_t>(iso2709::NumberOf(header.substr(1)));
    const std::string_view segment = ahead.Peek(length);
    if (length > kSegmentHeader && segment.size() == length && segment.back() == iso2709::kEndOfRecord) return false;
  }
  const std::string_view leader = From(ahead.Peek(kSegmentHeader + iso2709::kLeaderLength), kSegmentHeader);
  if (!iso2709::LooksLikeLeader(leader)) return false;
  const auto base = static_cast<std::size_t>(iso2709::NumberOf(leader.substr(12, 5)));
  return iso2709::RecordStartBase(From(ahead.Peek(kSegmentHeader + base), kSegmentHeader)) != 0 &&
         !IsPlainRecordAt(ahead, kSegmentHeader);
}

}  // namespace

std::string SkippedStretchText(const SkippedStretch& stretch) {
  const std::size_t first = stretch.Offset + 1;
  const std::size_t last = stretch.Offset + stretch.Length;
  std::string line = "Octets " + std::to_string(first) + " to " + std::to_string(last) + " (" +
                     std::to_string(stretch.Length) + (stretch.Length == 1 ? " octet" : " octets") +
                     ") are not a MARC record and were skipped; ";
  line += stretch.ReachedEnd ? "no record follows them" : "reading resumed at octet " + std::to_string(last + 1);
  return line;
}

Utf8MarcFileClass::Utf8MarcFileClass() = default;

Utf8MarcFileClass::~Utf8MarcFileClass() { CloseFile(); }

void Utf8MarcFileClass::CloseFile() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  endOfFile_ = true;
  ioError_ = ioError_ || ahead_.ReadError();
  ahead_.Reset(nullptr);
  noTerminatorFrom_ = noTerminatorTo_ = 0;
  terminatorFound_ = false;
  noRecordStartBefore_ = 0;
  noSegmentStartBefore_ = 0;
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
  ahead_.Reset(file_);
  shape_ = FileShape::Undecided;
  if (ahead_.Peek(kShortestFile).size() < kShortestFile) {
    // A file whose first octets cannot be read did not open either.
    if (ahead_.ReadError()) {
      openError_ = "the file cannot be read";
      readError_ = "The file could not be read";
    }
    CloseFile();
    return false;
  }
  // The reading finds the first record again, and reports what stands
  // before it.
  std::size_t firstRecord = 0;
  shape_ = ShapeAhead(ahead_, 0, kShapeLook, chain_, firstRecord);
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

bool Utf8MarcFileClass::Fail(std::string reason) {
  readError_ = IoError() ? std::string("The file could not be read") : std::move(reason);
  CloseFile();
  return false;
}

bool Utf8MarcFileClass::ReadNextRecord(std::string& sRecord) {
  sRecord.clear();
  endOfFile_ = true;
  readError_.clear();
  skipped_.clear();
  if (file_ == nullptr) return false;
  const bool read = shape_ == FileShape::Plain       ? ReadPlain(sRecord)
                    : shape_ == FileShape::Segmented ? ReadSegmented(sRecord)
                                                     : ReadUndecided(sRecord);
  if (!read) {
    sRecord.clear();
    // What this read passed over last is followed by no record, wherever
    // the look that passed over it ended: told here alone.
    if (!skipped_.empty() && !ReadFailed() && !cancelled_) skipped_.back().ReachedEnd = true;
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
    const std::string_view next = ahead_.Peek(kCancelStep);
    if (next.empty()) {
      CloseFile();
      return false;
    }
    std::size_t n = 0;
    while (n < next.size() && iso2709::IsSeparator(next[n])) ++n;
    ahead_.Consume(n);
    if (CancelledAfter(n)) return false;
    if (n < next.size()) return true;
  }
}

std::size_t Utf8MarcFileClass::FindRecordStart(std::size_t from, std::size_t to) {
  const std::size_t here = ahead_.Offset();
  if (noRecordStartBefore_ > here + from) from = noRecordStartBefore_ - here;
  std::size_t found = npos;
  // The places are looked at in the octets ahead as one piece, taken again
  // only after a longer look.
  std::string_view window = ahead_.Peek(to + iso2709::kLeaderLength);
  if (window.size() < to + iso2709::kLeaderLength) {
    // The file ends: no record begins where a leader no longer fits.
    to = std::max(from, window.size() < iso2709::kLeaderLength ? 0 : window.size() - iso2709::kLeaderLength + 1);
  }
  for (std::size_t at = from; at < to; ++at) {
    // A place that passes for a leader costs a look as far as its base
    // address. Its first and thirteenth octets, digits, decide nearly every
    // place in text; in a directory, a run of digits, leader/05-09 do.
    if (!IsDigit(window[at]) || !IsDigit(window[at + 12])) continue;
    if (IsDigit(window[at + 5]) && IsDigit(window[at + 6]) && IsDigit(window[at + 7]) && IsDigit(window[at + 8]) &&
        IsDigit(window[at + 9])) {
      continue;
    }
    const std::string_view leader = window.substr(at, iso2709::kLeaderLength);
    if (!iso2709::LooksLikeLeader(leader)) continue;
    const std::size_t base = iso2709::NumberOf(leader.substr(12, 5));
    if (iso2709::RecordStartBase(From(ahead_.Peek(at + base), at)) != 0) {
      found = at;
      break;
    }
    window = ahead_.Peek(to + iso2709::kLeaderLength);
  }
  noRecordStartBefore_ = std::max(noRecordStartBefore_, here + (found == npos ? to : found));
  return found;
}

std::size_t Utf8MarcFileClass::NextTerminator(std::size_t limit) {
  const std::size_t here = ahead_.Offset();
  if (here < noTerminatorFrom_ || here > noTerminatorTo_) {
    noTerminatorFrom_ = noTerminatorTo_ = here;
    terminatorFound_ = false;
  }
  if (terminatorFound_) return noTerminatorTo_ - here < limit ? noTerminatorTo_ - here : npos;
  // Searched in steps of the look-ahead, so that a terminator near the
  // start costs no long look.
  while (noTerminatorTo_ < here + limit) {
    const std::size_t from = noTerminatorTo_ - here;
    const std::size_t to = std::min(limit, from + kCancelStep);
    const std::string_view next = From(ahead_.Peek(to), from);
    if (next.empty()) break;  // the end of the file
    // A step is never longer than kCancelStep; the bound says so to the
    // compiler too.
    const std::size_t length = std::min(next.size(), kCancelStep);
    const auto* hit = static_cast<const char*>(std::memchr(next.data(), iso2709::kEndOfRecord, length));
    if (hit != nullptr) {
      noTerminatorTo_ += static_cast<std::size_t>(hit - next.data());
      terminatorFound_ = true;
      return noTerminatorTo_ - here;
    }
    noTerminatorTo_ += length;
    if (length < to - from) break;  // the end of the file
  }
  return npos;
}

bool Utf8MarcFileClass::SkipStretch(std::size_t from) {
  SkippedStretch stretch;
  stretch.Offset = ahead_.Offset();
  // The stretch is passed over in steps, each place looked at once.
  for (;;) {
    std::size_t found = FindRecordStart(from, kCancelStep);
    // Or records' segments begin a part of the file in that shape.
    const std::size_t part = FindPartStart(FileShape::Segmented, from, found != npos ? found : kCancelStep);
    if (part != npos) {
      shape_ = FileShape::Segmented;
      found = part;
    }
    if (found != npos) {
      ahead_.Consume(found);
      break;
    }
    const std::size_t held = ahead_.Peek(kCancelStep + iso2709::kLeaderLength).size();
    if (held < kCancelStep + iso2709::kLeaderLength) {
      ahead_.Consume(held);
      break;
    }
    ahead_.Consume(kCancelStep);
    from = 0;
    stretch.Length = ahead_.Offset() - stretch.Offset;  // before a cancel closes the file
    if (CancelledAfter(kCancelStep)) {
      AddStretch(stretch);
      return false;
    }
  }
  stretch.Length = ahead_.Offset() - stretch.Offset;
  AddStretch(stretch);
  return true;
}

bool Utf8MarcFileClass::ReadPlain(std::string& sRecord) {
  for (;;) {
    if (!SkipSeparators()) return IoError() ? Fail({}) : false;
    const std::string_view leader = ahead_.Peek(iso2709::kLeaderLength);
    if (!iso2709::LooksLikeLeader(leader)) {
      // The file may go on in segments, as two files joined do, for one
      // record or more: a record's segments that join exactly are read as a
      // segmented part reads them. (A lone segment that runs on gives a
      // plain record whole, read behind five octets passed over, a header
      // or digits.)
      JoinSegments(ahead_, 0, chain_);
      const bool runsToTheEnd = chain_.Result == SegmentChainResult::CutShort;
      if (StandsAlone(chain_) || ShapeOfRecordsAt(ahead_, 0, chain_) == FileShape::Segmented) {
        shape_ = FileShape::Segmented;
        return ReadSegmented(sRecord);
      }
      // A record cut short in segments is passed over whole, as a segmented
      // file passes it over, rather than read behind its header as a plain
      // record cut short; with no record behind it, it is a record cut
      // short by the end of the file.
      const std::size_t here = ahead_.Offset();
      const bool cut = IsCutSegmentedRecordAhead(ahead_);
      if (!SkipStretch(cut ? kSegmentHeader + 1 : 1)) return false;
      if (IoError()) return Fail({});
      if (cut && runsToTheEnd && !skipped_.empty() && ahead_.Peek(1).empty()) {
        SkippedStretch& last = skipped_.back();
        if (last.Offset == here) {
          skipped_.pop_back();
        } else {
          last.Length = here - last.Offset;
        }
        return Fail("Segmented record cut short by the end of the file");
      }
      if (shape_ == FileShape::Segmented) return ReadSegmented(sRecord);
      continue;
    }
    const auto stated = static_cast<std::size_t>(iso2709::NumberOf(leader.substr(0, 5)));
    const std::size_t terminator = NextTerminator(stated);
    // The usual case: the terminator where the length says.
    if (terminator + 1 == stated) {
      sRecord.assign(ahead_.Peek(stated));
      ahead_.Consume(stated);
      return true;
    }
    // The record ends early, lacks its terminator or is cut short: it is
    // looked through, up to the next terminator, for the start of the next
    // record.
    std::size_t end = terminator + 1;
    std::size_t beyond = npos;  // the terminator after the stated length
    if (terminator == npos) {
      end = ahead_.Peek(stated).size();
      if (end == stated) {
        // Past a file's end, or past the look's limit only the stated
        // length, which the look covers in full.
        beyond = NextTerminator(stated + kResyncLimit);
        const std::size_t held = ahead_.Peek(stated + kResyncLimit).size();
        end = beyond != npos ? beyond + 1 : held < stated + kResyncLimit ? held : stated;
      }
    }
    std::size_t start = FindRecordStart(1, end);
    // Or where the file goes on in segments.
    start = std::min(start, FindPartStart(FileShape::Segmented, 1, start != npos ? start : end));
    // A record in segments whose first header is damaged or cut reads as a
    // plain record that does not end where its length says, the headers of
    // its later segments inside: it is passed over whole, as a segmented
    // part passes over a damaged record, and said once.
    const std::size_t last = terminator != npos ? terminator : beyond;
    if (last != npos) {
      const std::size_t damaged = DamagedFirstSegmentEnd(std::min(last + 1, start), last);
      if (damaged != npos) {
        AddStretch({ahead_.Offset(), damaged, false});
        ahead_.Consume(damaged);
        continue;
      }
    }
    if (start == npos || start >= stated) {
      if (terminator != npos) {
        // Only the stated length is wrong: it is made to match.
        sRecord.assign(ahead_.Peek(terminator + 1));
        ahead_.Consume(terminator + 1);
        std::string length;
        iso2709::AppendPadded(length, static_cast<long>(sRecord.size()), 5);
        sRecord.replace(0, 5, length);
        return true;
      }
      if (ahead_.Peek(stated).size() < stated) return Fail("Record cut short by the end of the file");
      // The stated length fell short: what lies behind it up to the next
      // record, or through the next terminator, is the rest of this record
      // and is dropped.
      sRecord.assign(ahead_.Peek(stated));
      ahead_.Consume(start != npos ? start : beyond != npos ? beyond + 1 : stated);
      return true;
    }
    if (start >= iso2709::kLeaderLength) {
      // Cut short: the record ends where the next begins, and the
      // structural check reports it.
      sRecord.assign(ahead_.Peek(start));
      ahead_.Consume(start);
      return true;
    }
    // Fewer octets than a leader in front of a record are no record.
    AddStretch({ahead_.Offset(), start, false});
    ahead_.Consume(start);
  }
}

std::size_t Utf8MarcFileClass::DamagedFirstSegmentEnd(std::size_t limit, std::size_t terminator) {
  // What is left of the header stands in front of the leader.
  for (std::size_t at = 0; at < kSegmentHeader && at < limit; ++at) {
    if (!LeaderAt(ahead_, at)) continue;
    const auto stated = static_cast<std::size_t>(iso2709::NumberOf(From(ahead_.Peek(at + 5), at)));
    // The octets the later headers, and the blanks in front of them, add
    // to the record up to its terminator: none but a multiple of five
    // when there is no blank.
    if (terminator + 1 < at + stated + kSegmentHeader) continue;
    const std::size_t added = terminator + 1 - at - stated;
    const std::size_t to = std::min({limit, at + stated, at + kLongestSegmentData + 1});
    CountLaterHeaders(at, terminator);
    const std::string_view window = ahead_.Peek(terminator + 1);
    // The first segment's data end before the record does, inside one
    // segment's length; its next header, behind a blank or not, is the
    // first of headers that add up so.
    for (std::size_t next = at + 1; next < std::min(to, window.size()); ++next) {
      const std::size_t later = laterHeaders_[next - at];
      if (later == 0 || later > added) continue;
      const bool blank = later + 1 == added && window[next - 1] == ' ';
      if (later != added && !blank) continue;
      JoinLaterSegments(ahead_, at, next, blank, chain_);
      if (chain_.Result == SegmentChainResult::Record) return at + chain_.Extent;
    }
  }
  return npos;
}

void Utf8MarcFileClass::CountLaterHeaders(std::size_t at, std::size_t terminator) {
  const std::string_view window = ahead_.Peek(terminator + 1);
  laterHeaders_.assign(terminator - at, 0);
  // From the last place back: each later header's count is its own and the
  // count of the header its segment's length puts behind it.
  for (std::size_t from = terminator; from-- > at + 1;) {
    const char code = window[from];
    if ((code != '2' && code != '3') || from + kSegmentHeader > terminator) continue;
    std::size_t length = 0;
    bool digits = true;
    for (std::size_t k = 1; k < kSegmentHeader && digits; ++k) {
      const char c = window[from + k];
      digits = c >= '0' && c <= '9';
      length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    if (!digits || length < kSegmentHeader) continue;
    if (code == '3') {
      // The last segment holds the terminator.
      if (terminator < from + length) laterHeaders_[from - at] = static_cast<std::uint32_t>(kSegmentHeader);
      continue;
    }
    std::size_t next = from + length;
    const std::size_t blank = next < terminator && window[next] == ' ' ? 1 : 0;
    next += blank;
    if (next >= terminator || laterHeaders_[next - at] == 0) continue;
    laterHeaders_[from - at] = static_cast<std::uint32_t>(kSegmentHeader + blank + laterHeaders_[next - at]);
  }
}

bool Utf8MarcFileClass::ReadSegmented(std::string& sRecord) {
  for (;;) {
    if (!SkipSeparators()) return IoError() ? Fail({}) : false;
    // At the reading's place a record whose directory is damaged is read as
    // a plain part reads one, and the structural check names it.
    JoinSegments(ahead_, 0, chain_, true);
    if (chain_.Result == SegmentChainResult::Record) {
      // Segments that join exactly give the record behind their headers. A
      // record cut short whose last segment ran on into the records behind
      // it may still join by chance: its fields then do not end where its
      // directory says, one of those records begins inside it, and the
      // reading resumes there.
      if (!FieldsEndAsTheyShould(chain_)) {
        if (SkipToRecordInside(chain_.Extent)) {
          if (shape_ == FileShape::Plain) return ReadPlain(sRecord);
          continue;
        }
        JoinSegments(ahead_, 0, chain_, true);  // the search above took its place
      }
      // A last header that states more than its record holds is said; the
      // reading goes on right behind the record's terminator.
      if (chain_.Overstated) AddStretch({ahead_.Offset() + chain_.LastHeader, kSegmentHeader, false});
      sRecord.assign(chain_.Joined, 0, chain_.RecordLength);
      ahead_.Consume(chain_.Extent);
      return true;
    }
    if (IoError()) return Fail({});
    if (chain_.Result == SegmentChainResult::CutShort) {
      // Segments that run to the end of the file are a record cut short
      // only when no record whose segments join follows them;
      // else they are damaged, and passed over up to that record. They
      // reach the end of the file, so the look is no longer than they are.
      if (SkipToRecordInside(ahead_.Peek(kResyncLimit).size())) {
        if (shape_ == FileShape::Plain) return ReadPlain(sRecord);
        continue;
      }
      return IoError() ? Fail({}) : Fail("Segmented record cut short by the end of the file");
    }
    // The file may go on in plain records, as two files joined do, for one
    // record or more. A plain record that begins here is read as a plain
    // part reads it, mended or cut short where the next record begins, also
    // when it does not end where its length says.
    if (LeaderAt(ahead_, 0) || ShapeOfRecordsAt(ahead_, 0, chain_) == FileShape::Plain) {
      shape_ = FileShape::Plain;
      return ReadPlain(sRecord);
    }
    if (!SkipDamagedSegments()) return false;
    if (IoError()) return Fail({});
    if (shape_ == FileShape::Plain) return ReadPlain(sRecord);
  }
}

std::size_t Utf8MarcFileClass::FindSegmentStart(std::size_t from, std::size_t to, bool wholeOnly) {
  const std::size_t here = ahead_.Offset();
  if (noSegmentStartBefore_ > here + from) from = noSegmentStartBefore_ - here;
  std::size_t found = npos;
  // The places are looked at in the octets ahead as one piece, taken again
  // after each look at segments.
  std::string_view window = ahead_.Peek(to);
  to = std::max(from, std::min(to, window.size()));  // none begins past the end of the file
  for (std::size_t at = from; at < to; ++at) {
    if (window[at] != '0' && window[at] != '1') continue;
    JoinSegments(ahead_, at, chain_);
    if (chain_.Result == SegmentChainResult::Record || (!wholeOnly && chain_.Result == SegmentChainResult::CutShort)) {
      found = at;
      break;
    }
    window = ahead_.Peek(to);
  }
  noSegmentStartBefore_ = std::max(noSegmentStartBefore_, here + (found == npos ? to : found));
  return found;
}

bool Utf8MarcFileClass::SkipToRecordInside(std::size_t extent) {
  std::size_t next = FindSegmentStart(1, extent, true);
  // A plain record whole begins no nearer than behind the first header; one
  // right behind it that the header may be the header of is the segment's
  // own data.
  const std::size_t first =
      IsPlainRecordAt(ahead_, kSegmentHeader) && MayBeSegmentData(ahead_, kSegmentHeader) ? kSegmentHeader + 1
                                                                                          : kSegmentHeader;
  const std::size_t plain = FindPartStart(FileShape::Plain, first, next != npos ? next : extent);
  if (plain != npos) {
    next = plain;
    shape_ = FileShape::Plain;
  }
  if (next == npos) return false;
  AddStretch({ahead_.Offset(), next, false});
  ahead_.Consume(next);
  return true;
}

bool Utf8MarcFileClass::SkipDamagedSegments() {
  SkippedStretch stretch;
  stretch.Offset = ahead_.Offset();
  // The first octet is known not to begin a record's segments.
  std::size_t from = 1;
  for (;;) {
    const std::size_t held = ahead_.Peek(kCancelStep + kShortestStart).size();
    const bool last = held < kCancelStep + kShortestStart;
    const std::size_t to = last ? held : kCancelStep;
    std::size_t found = FindSegmentStart(from, to);
    // Or plain records begin a part of the file in that shape.
    const std::size_t part = FindPartStart(FileShape::Plain, from, found != npos ? found : to);
    if (part != npos) {
      shape_ = FileShape::Plain;
      found = part;
    }
    if (found != npos) {
      ahead_.Consume(found);
      break;
    }
    if (last) {
      ahead_.Consume(held);
      break;
    }
    ahead_.Consume(kCancelStep);
    from = 0;
    stretch.Length = ahead_.Offset() - stretch.Offset;  // before a cancel closes the file
    if (CancelledAfter(kCancelStep)) {
      AddStretch(stretch);
      return false;
    }
  }
  stretch.Length = ahead_.Offset() - stretch.Offset;
  AddStretch(stretch);
  return true;
}

std::size_t Utf8MarcFileClass::FindPartStart(FileShape shape, std::size_t from, std::size_t to) {
  for (;;) {
    const std::size_t at = shape == FileShape::Plain ? FindRecordStart(from, to) : FindSegmentStart(from, to, true);
    if (at == npos) return at;
    // The look that found a record's segments there tells whether they
    // stand alone. A plain record alone is one too, unless it may be the
    // data of a segment whose header is damaged.
    if (shape == FileShape::Segmented && StandsAlone(chain_)) return at;
    if (shape == FileShape::Plain && IsPlainRecordAt(ahead_, at) && !MayBeSegmentData(ahead_, at)) return at;
    if (ShapeOfRecordsAt(ahead_, at, chain_) == shape) return at;
    from = at + 1;
  }
}

bool Utf8MarcFileClass::ReadUndecided(std::string& sRecord) {
  if (!SkipSeparators()) return IoError() ? Fail({}) : false;
  const std::size_t from = ahead_.Offset();
  std::size_t start = 0;
  for (;;) {
    const std::size_t held = ahead_.Peek(kCancelStep + kShortestStart).size();
    const bool last = held < kCancelStep + kShortestStart;
    shape_ = ShapeAhead(ahead_, 0, last ? held : kCancelStep, chain_, start);
    if (shape_ != FileShape::Undecided) break;
    ahead_.Consume(last ? held : kCancelStep);
    const std::size_t passed = ahead_.Offset() - from;  // before a close empties the look-ahead
    if (last) {
      AddStretch({from, passed, false});
      if (IoError()) return Fail({});
      CloseFile();
      return false;
    }
    if (CancelledAfter(kCancelStep)) {
      AddStretch({from, passed, false});
      return false;
    }
  }
  // The reading begins at the first record found whole, of either shape: a
  // plain part in front of the segments that decided is read too.
  if (shape_ == FileShape::Segmented) {
    const std::size_t plain = FindPartStart(FileShape::Plain, 0, start);
    if (plain != npos) {
      shape_ = FileShape::Plain;
      start = plain;
    }
  }
  ahead_.Consume(start);
  if (ahead_.Offset() > from) AddStretch({from, ahead_.Offset() - from, false});
  return shape_ == FileShape::Segmented ? ReadSegmented(sRecord) : ReadPlain(sRecord);
}

void Utf8MarcFileClass::AddStretch(const SkippedStretch& stretch) {
  if (!skipped_.empty()) {
    SkippedStretch& last = skipped_.back();
    if (!last.ReachedEnd && last.Offset + last.Length == stretch.Offset) {
      last.Length += stretch.Length;
      last.ReachedEnd = stretch.ReachedEnd;
      return;
    }
  }
  skipped_.push_back(stretch);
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
