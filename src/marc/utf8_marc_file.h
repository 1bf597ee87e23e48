#pragma once
// Reads a file of ISO 2709 records, plain or segmented, one record text at a
// time. Record boundaries come from the record length at the start of each
// record; separators between records are skipped. A file is segmented only
// when its segments join exactly as records, whose data joined give a
// leader, a directory and a terminator where the record length says: the
// first records found whole, up to nine, are one of more than one segment,
// or more whole-record segments than plain records (see file_shape.h). The
// first record found whole and 16 KiB behind it decide; a file with no
// record start in its first 16 KiB is decided where one is found.
//
// Bad input: only a regular file is read. Octets in front of the first
// record, or the first segment, are passed over as one stretch and reported.
// Where a plain file holds something that does not begin like a leader
// (record length and base address in digits, a length longer than a
// leader), the reader passes over it as one stretch, up to the next place
// where a whole leader and the end of its directory are found, or to the end
// of the file; it reports the stretch instead of dropping it silently or
// reading it as many small records. A record that does not end where its
// length says (a cut record, a terminator early or missing) is looked
// through once for the start of another record: it ends there, so that a
// cut record never swallows the next one. In a segmented file a record is
// read only where its segments join exactly (see segment_chain.h): each
// header stands where the data of the segment before it end, and the last
// segment's data end with the record terminator where the record length
// says, fill of separators apart. Nothing is passed over to make a record's
// segments join exactly, so every record handed on is the one the file
// holds behind its headers. A record whose segments do not join so (a
// header damaged or cut, a segment missing or cut short, stray octets or
// blanks between two of its segments, a last segment whose length runs on
// past the terminator, into the next record or past the end of the file) is
// passed over with whatever else is no segment, as one stretch up to the
// next record whose segments join exactly, or the next plain record that
// begins a plain part, and reported. Separators are passed over between
// records only. A record in segments whose first header is damaged or cut,
// so that its leader stands a few octets ahead and reads as a plain
// record's, with the headers of its later segments inside, is passed over
// whole the same way, wherever it stands. Segments that run to the end of
// the file, the record not yet whole, are a record cut short only when no
// record whose segments join exactly, nor a plain record whole, follows
// them. A record cut short whose last segment ran on into the records
// behind it may still join by chance; its fields then do not end where its
// directory says, and where another record's segments that join, or a
// plain record whole, begin inside it, it is passed over up to there. A
// file whose first 16 KiB hold no record start is read from its first
// record found whole, of either shape. A file may change shape part way, as
// two files joined do, for a part of any length: where the next record
// stands whole in the other shape, as no record of this shape does (a plain
// record with its terminator where its length says; a record's segments
// that join exactly), the reading goes on in that shape, also behind a
// stretch passed over or where a cut record ends, unless a plain record
// there may be the data of a segment whose header is damaged; so it does
// where the records found one behind the other are two or more of the other
// shape and outnumber those of this one (see ShapeOfRecordsAt). Where a
// plain part holds a record cut short in segments (a record's first segment
// whose record does not end where its length says, nor its segments join),
// it is passed over whole, as a segmented part passes it over, not read
// behind its header as a plain record cut short. Where segments end and a
// leader follows, a plain record begins, read as a plain part reads it. The
// last stretch passed over by a read that finds no record is reported as
// followed by no record.
// Each place is judged as a record start a bounded number of times, and the
// segments followed as part of records that do not hold together are passed
// over at once by the next records that reach them (see segment_chain.h),
// so that reading stays linear in the length of the file, whatever it
// holds.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "marc/file_look_ahead.h"
#include "marc/file_shape.h"
#include "marc/segment_chain.h"

namespace tamsel {

// A part of the file that the reader passed over because it is not a record.
struct SkippedStretch {
  std::size_t Offset = 0;  // its first octet, counted from 0
  std::size_t Length = 0;
  bool ReachedEnd = false;  // no record followed it
};

// "Octets 1 to 17 (17 octets) are not a MARC record and were skipped;
// reading resumed at octet 18": how a stretch is told, in the run's summary
// and in the loader's list alike.
std::string SkippedStretchText(const SkippedStretch& stretch);

class Utf8MarcFileClass {
 public:
  Utf8MarcFileClass();
  ~Utf8MarcFileClass();
  Utf8MarcFileClass(const Utf8MarcFileClass&) = delete;
  Utf8MarcFileClass& operator=(const Utf8MarcFileClass&) = delete;

  // Opens a file for reading; "", a file that cannot be opened, anything but
  // a regular file, or a file shorter than 29 octets leaves the reader
  // without a file (OpenErrorText says why when the file did not open or its
  // first octets could not be read).
  void OpenFile(std::string_view sMarcFileName);
  const std::string& OpenErrorText() const { return openError_; }
  void SetMarcFileName(std::string_view sMarcFileName) { OpenFile(sMarcFileName); }
  const std::string& MarcFileName() const { return fileName_; }

  // True with the next record text in `sRecord`; false with "" when no
  // record is left or none could be read (ReadFailed tells which).
  bool ReadNextRecord(std::string& sRecord);

  bool EndOfFile() const { return endOfFile_; }
  // Decided when the file is opened, or by its first records when the first
  // 16 KiB hold no record start; it changes where the file does.
  bool FileIsSegmented() const { return shape_ == FileShape::Segmented; }
  long RecordIndex() const { return recordIndex_; }
  void CloseFile();

  // True when the last read ended on a failure (a record, or a record's
  // segments, cut short by the end of the file; an error of the file system)
  // rather than at the end of the file; ReadErrorText says what happened. A
  // damaged segment is a stretch passed over, not a failure.
  bool ReadFailed() const { return !readError_.empty(); }
  const std::string& ReadErrorText() const { return readError_; }
  // True when that failure was the file system's, not the file's contents.
  bool ReadFailedOnTheFile() const { return ReadFailed() && IoError(); }

  // The stretches the last ReadNextRecord passed over before the record it
  // gave (or before the end), in file order.
  const std::vector<SkippedStretch>& SkippedStretches() const { return skipped_; }

  // Asked about every 64 KiB while the reader passes over octets that are
  // not a record; true ends the reading there, and Cancelled() tells so.
  void SetCancelCheck(std::function<bool()> check) { cancelCheck_ = std::move(check); }
  bool Cancelled() const { return cancelled_; }

  // The one-letter character set of the whole file: "U", "O", "V" or "M".
  std::string CharacterizeCharacterSet();

 private:
  bool Open(const std::string& name);
  // Passes over separators; false at the end of the file or when cancelled.
  bool SkipSeparators();
  // Passes over a stretch that is not a record and reports it, the places
  // before `from` known to begin none; false when cancelled.
  bool SkipStretch(std::size_t from = 1);
  // The first place in [from, to), counted from the next octet, where a
  // record begins (a leader, its directory and the directory's terminator);
  // npos when none does. Places looked at by an earlier search of this
  // record's reading or of one before it are not looked at again.
  std::size_t FindRecordStart(std::size_t from, std::size_t to);
  // Where the first record terminator stands among the next `limit` octets;
  // npos when none does. A search goes on from where the last one ended.
  std::size_t NextTerminator(std::size_t limit);
  // Counts octets passed over and asks the cancel check every 64 KiB.
  bool CancelledAfter(std::size_t octets);
  // Adds a stretch passed over; one that begins where the last ended joins
  // it.
  void AddStretch(const SkippedStretch& stretch);
  // Passes over octets that begin no record of either shape, in steps, until
  // a step holds a record start that decides the file's shape; then reads.
  bool ReadUndecided(std::string& sRecord);
  bool ReadPlain(std::string& sRecord);
  bool ReadSegmented(std::string& sRecord);
  // Where a record in segments ends, counted from the next octet, whose
  // first header is damaged or cut so that its leader stands no more than
  // four octets ahead and its later segments follow its first one's data,
  // its record terminator at `terminator`; the second header stands before
  // `limit`. npos when none does. The tries from one leader share what is
  // judged of it, and a try is made only at a header from which the later
  // headers' lengths lead to the terminator, adding the octets the record
  // takes more than its length: each leader costs a look back over its
  // record.
  std::size_t DamagedFirstSegmentEnd(std::size_t limit, std::size_t terminator);
  // Fills laterHeaders_: for each place behind the leader `at` octets ahead,
  // counted from it, the octets of the later headers, and of the blanks in
  // front of them, from a header there to the last, whose segment holds the
  // terminator; 0 where none leads there.
  void CountLaterHeaders(std::size_t at, std::size_t terminator);
  // Passes over a stretch up to the next segment that starts a record whose
  // segments join exactly, and reports it; false when cancelled.
  bool SkipDamagedSegments();
  // Passes over the segments ahead, which join by chance or run to
  // the end of the file, up to the next record inside their first `extent`
  // octets whose segments join exactly, or the first plain record there
  // that begins a plain part (see FindPartStart), and reports them; false
  // when none begins there.
  bool SkipToRecordInside(std::size_t extent);
  // The first place in [from, to), counted from the next octet, where a
  // record's segments begin that join exactly (or, unless `wholeOnly`, run
  // to the end of the file); npos when none does. Places looked at before
  // are not looked at again.
  std::size_t FindSegmentStart(std::size_t from, std::size_t to, bool wholeOnly = false);
  // The first place in [from, to), counted from the next octet, where a
  // part of the file in `shape` begins: records of that shape found whole
  // one behind the other, outnumbering those of the other shape (see
  // ShapeOfRecordsAt), a record's segments that stand alone, or a plain
  // record whole that does not stand behind what may be its own segment's
  // header, damaged; npos when none does.
  std::size_t FindPartStart(FileShape shape, std::size_t from, std::size_t to);
  bool Fail(std::string reason);
  bool IoError() const { return ioError_ || ahead_.ReadError(); }

  std::string fileName_;
  std::FILE* file_ = nullptr;
  FileLookAhead ahead_;
  bool endOfFile_ = true;
  FileShape shape_ = FileShape::Undecided;
  SegmentChain chain_;  // the last look at segments
  long recordIndex_ = 0;
  std::string readError_;
  std::string openError_;
  std::vector<SkippedStretch> skipped_;
  std::function<bool()> cancelCheck_;
  std::size_t sinceCancelCheck_ = 0;
  bool cancelled_ = false;
  bool ioError_ = false;
  // File positions: no record terminator stands in [noTerminatorFrom_,
  // noTerminatorTo_), and one stands at noTerminatorTo_ when
  // terminatorFound_; no record begins before noRecordStartBefore_ behind
  // the record being read.
  std::size_t noTerminatorFrom_ = 0;
  std::size_t noTerminatorTo_ = 0;
  bool terminatorFound_ = false;
  std::size_t noRecordStartBefore_ = 0;
  // No record's segments that join exactly begin before this file position.
  std::size_t noSegmentStartBefore_ = 0;
  std::vector<std::uint32_t> laterHeaders_;  // see CountLaterHeaders, memory reused
};

// The file's character set from the letters that its records were given
// (each letter once, in the order met; "U" never among them).
std::string ReduceCharacterSetLetters(std::string_view letters);

}  // namespace tamsel
