#pragma once
// Reads a file of ISO 2709 records, plain or segmented, one record text at a
// time. Record boundaries come from the record length at the start of each
// record; separators between records are skipped.
//
// Bad input: only a regular file is read. Where a plain file holds
// something that does not begin like a leader (record length and base
// address in digits, a length longer than a leader), the reader passes over
// it as one stretch, up to the next place where a whole leader and the end
// of its directory are found, or to the end of the file; it reports the
// stretch instead of dropping it silently or reading it as many small
// records.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// A part of the file that the reader passed over because it is not a record.
struct SkippedStretch {
  std::size_t Offset = 0;  // its first octet, counted from 0
  std::size_t Length = 0;
  bool ReachedEnd = false;  // no record followed it
};

class Utf8MarcFileClass {
 public:
  Utf8MarcFileClass();
  ~Utf8MarcFileClass();
  Utf8MarcFileClass(const Utf8MarcFileClass&) = delete;
  Utf8MarcFileClass& operator=(const Utf8MarcFileClass&) = delete;

  // Opens a file for reading; "", a file that cannot be opened, anything but
  // a regular file, or a file shorter than 29 octets leaves the reader
  // without a file (OpenErrorText says why when the file did not open).
  void OpenFile(std::string_view sMarcFileName);
  const std::string& OpenErrorText() const { return openError_; }
  void SetMarcFileName(std::string_view sMarcFileName) { OpenFile(sMarcFileName); }
  const std::string& MarcFileName() const { return fileName_; }

  // True with the next record text in `sRecord`; false with "" when no
  // record is left or none could be read (ReadFailed tells which).
  bool ReadNextRecord(std::string& sRecord);

  bool EndOfFile() const { return endOfFile_; }
  bool FileIsSegmented() const { return segmented_; }
  long RecordIndex() const { return recordIndex_; }
  void CloseFile();

  // True when the last read ended on a failure (a record cut short by the
  // end of the file, a damaged segment, an error of the file system) rather
  // than at the end of the file; ReadErrorText says what happened.
  bool ReadFailed() const { return !readError_.empty(); }
  const std::string& ReadErrorText() const { return readError_; }
  // True when that failure was the file system's, not the file's contents.
  bool ReadFailedOnTheFile() const { return ReadFailed() && ioError_; }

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
  bool Fill();
  int GetOctet();
  // Reads up to `count` octets, stopping after the first octet of `stops`.
  std::size_t ReadOctets(std::string& out, std::size_t count, std::string_view stops = {});
  void Carry(std::string_view octets);
  void SkipRestOfRecord();
  // Passes over separators; false at the end of the file or when cancelled.
  bool SkipSeparators();
  // Passes over a stretch that is not a record and reports it; false when
  // cancelled.
  bool SkipStretch();
  // True when a record begins at the next octet: a leader whose base address
  // lies behind it and inside the record, with the directory's terminator
  // just before the base address. Looks at most `limit` octets ahead and
  // reads nothing.
  bool RecordBeginsHere(std::size_t limit);
  // Counts octets passed over and asks the cancel check every 64 KiB.
  bool CancelledAfter(std::size_t octets);
  bool ReadPlain(std::string& sRecord);
  bool ReadSegmented(std::string& sRecord);
  bool Fail(std::string reason);

  std::string fileName_;
  std::FILE* file_ = nullptr;
  bool endOfFile_ = true;
  bool segmented_ = false;
  long recordIndex_ = 0;
  std::string readError_;
  std::string openError_;
  std::vector<SkippedStretch> skipped_;
  std::function<bool()> cancelCheck_;
  std::size_t sinceCancelCheck_ = 0;
  bool cancelled_ = false;
  std::vector<char> buffer_;
  std::size_t bufferPos_ = 0;
  std::size_t bufferEnd_ = 0;
  // Octets read past the end of a record, handed out before the rest of the file.
  std::string carried_;
  std::size_t carriedPos_ = 0;
  // Position in the file of the next octet handed out, and how far the last
  // search for a terminator reached and whether it found one there.
  std::size_t offset_ = 0;
  std::size_t scanEnd_ = 0;
  bool scanFoundTerminator_ = false;
  bool ioError_ = false;
};

// The file's character set from the letters that its records were given
// (each letter once, in the order met; "U" never among them).
std::string ReduceCharacterSetLetters(std::string_view letters);

}  // namespace tamsel
