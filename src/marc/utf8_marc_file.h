#pragma once
// Reads a file of ISO 2709 records, plain or segmented, one record text at a
// time. Record boundaries come from the record length at the start of each
// record; separators between records are skipped.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

class Utf8MarcFileClass {
 public:
  Utf8MarcFileClass();
  ~Utf8MarcFileClass();
  Utf8MarcFileClass(const Utf8MarcFileClass&) = delete;
  Utf8MarcFileClass& operator=(const Utf8MarcFileClass&) = delete;

  // Opens a file for reading; "" or a file that cannot be opened or is
  // shorter than 29 octets leaves the reader without a file.
  void OpenFile(std::string_view sMarcFileName);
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

  // The one-letter character set of the whole file: "U", "O", "V" or "M".
  std::string CharacterizeCharacterSet();

 private:
  bool Open(const std::string& name);
  bool Fill();
  int GetOctet();
  // Reads up to `count` octets, stopping after the first `stop` octet (-1: none).
  std::size_t ReadOctets(std::string& out, std::size_t count, int stop = -1);
  void Carry(std::string_view octets);
  void SkipRestOfRecord();
  bool ReadPlain(std::string& sRecord);
  bool ReadSegmented(std::string& sRecord);
  bool Fail(std::string reason);

  std::string fileName_;
  std::FILE* file_ = nullptr;
  bool endOfFile_ = true;
  bool segmented_ = false;
  long recordIndex_ = 0;
  std::string readError_;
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
