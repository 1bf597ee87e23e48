#pragma once
// A catalogue on each engine with the schema and a few hand-made rows, and a
// reader signed on to it. Each test has its own configuration folder, so the
// reader's settings file of one test never reaches another.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "catalogue/catalogue_writer.h"
#include "catalogue/zerudid_reader_class7.h"
#include "engine_fixture.h"
#include "file_contents.h"

namespace tamsel::testing {

class ReaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    configFolder_ = db_.folder + "/config-" + std::to_string(++folderCounter_);
    std::filesystem::remove_all(configFolder_);
    std::filesystem::create_directories(configFolder_);
    setenv("TAMSEL_CONFIG_DIR", configFolder_.c_str(), 1);
    writer_ = std::make_unique<CatalogueWriter>(db_.dsn, db_.user, db_.password, Schema());
    writer_->CreateTables();
    AddRows();
    writer_->Commit();
  }
  void TearDown() override {
    reader_.reset();
    writer_.reset();
    EngineTest::TearDown();
  }

  // The rows every reader test may rely on; tests add their own.
  virtual void AddRows() { writer_->Insert("VERSIONS", {"MODULE", "VERSION"}, {std::string("DATABASE"), std::string("2001.2")}); }

  std::string Schema() const { return db_.prefix.substr(0, db_.prefix.size() - 1); }

  // A reader signed on to the test catalogue (made on first use).
  ZerudidReaderClass7& Reader() {
    if (!reader_) {
      reader_ = std::make_unique<ZerudidReaderClass7>();
      reader_->SetDSN(db_.dsn);
      reader_->SetTableNamePrefix(db_.prefix);
      reader_->SetuID(db_.user);
      reader_->SetPWD(db_.password);
    }
    return *reader_;
  }

  void Exec(const std::string& sql) {
    writer_->Execute(sql);
    writer_->Commit();
  }

  std::string configFolder_;
  std::unique_ptr<CatalogueWriter> writer_;
  std::unique_ptr<ZerudidReaderClass7> reader_;
  static inline int folderCounter_ = 0;
};

}  // namespace tamsel::testing
