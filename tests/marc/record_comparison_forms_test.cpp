// The comparison forms that the record stores with its subfields and gives
// for its fields.
#include <gtest/gtest.h>

#include <filesystem>

#include "marc/record_normalizable_fields.h"
#include "marc/utf8_marc_file.h"
#include "marc/utf8_marc_record.h"
#include "platform/raised_error.h"
#include "record_test_access.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

struct StoredCase {
  const char* tag;
  const char* ind;
  const char* text;  // "$" for the delimiter
  const char* code;
  const char* norm;
  const char* naco;
};

class StoredFormsTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredFormsTest, SubfieldCarriesBothForms) {
  const StoredCase& c = GetParam();
  Utf8MarcRecordClass r;
  r.FldAdd(c.tag, c.ind, D(c.text));
  ASSERT_TRUE(r.SfdFindFirst(c.code, ""));
  EXPECT_EQ(r.SfdNorm(), c.norm);
  EXPECT_EQ(r.SfdNormNaco(), c.naco);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, StoredFormsTest,
    ::testing::Values(
        StoredCase{"100", "1 ", "$aSmith, John,$d1900-", "a", "SMITH JOHN", "SMITH, JOHN"},
        StoredCase{"100", "1 ", "$aSmith, John,$d1900-", "d", "1900", "1900-"},
        StoredCase{"100", "1 ", "$aSmith, John,$d1900-1990.", "d", "1900 1990", "1900 1990"},
        StoredCase{"245", "14", "$aThe title :$bsubtitle /", "a", "TITLE", "TITLE"},
        StoredCase{"245", "10", "$aCaf\xC3\xA9 r\xC3\xA9sum\xC3\xA9 /", "a", "CAFE RESUME", "CAFE RESUME"},
        StoredCase{"650", " 0", "$aRe\xCC\x81sume\xCC\x81s$xHistory.", "a", "RESUMES", "RESUMES"},
        // The at sign stays only in the per-subfield NACO form, not in $a.
        StoredCase{"500", "  ", "$aMail: a@b.c", "a", "MAIL A B C", "MAIL A B C"},
        StoredCase{"500", "  ", "$aX$bMail: a@b.c", "b", "MAIL A B C", "MAIL A@B C"}));

// Options are set in a folder of their own, so that no other record object
// of the test run reads them.
std::string FreshOptionsFolder(const std::string& name) {
  static const ScopedTempFolder programFolder("tamsel-record-forms");
  const std::filesystem::path folder = programFolder.Path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

TEST(RecordForms, OclcNumberStoredInItsNormalizedForm) {
  Utf8MarcRecordClass r;
  r.SetIniFilePath(FreshOptionsFolder("oclc"));
  r.SetRemoveDuplicateOclcNumbers(true);
  r.FldAdd("035", "  ", D("$a(OCoLC)1234567890"));
  ASSERT_TRUE(r.SfdFindFirst("a", ""));
  EXPECT_EQ(r.SfdText(), "(OCoLC)on1234567890");
  r.FldAdd("035", "  ", D("$aocm00012345"));
  ASSERT_TRUE(r.SfdFindFirst("a", ""));
  EXPECT_EQ(r.SfdText(), "(OCoLC)ocm12345");
}

struct OclcCase {
  bool leadingZeroes;
  bool removePrefix;
  const char* text;
  const char* stored;  // the 035 $a as the record keeps it
};

class OclcControlNumberTest : public ::testing::TestWithParam<OclcCase> {};

TEST_P(OclcControlNumberTest, StoredInItsNormalizedFormWhenItIsOne) {
  const OclcCase& c = GetParam();
  Utf8MarcRecordClass r;
  // One folder per case: the cases may run side by side.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& ch : name) {
    if (ch == '/') ch = '_';
  }
  r.SetIniFilePath(FreshOptionsFolder(name));
  r.SetRemoveDuplicateOclcNumbers(true);
  r.SetOclcNumbersHaveLeadingZeroes(c.leadingZeroes);
  r.SetRemoveOclcAlphabeticPrefix(c.removePrefix);
  r.FldAdd("035", "  ", D(std::string("$a") + c.text));
  ASSERT_TRUE(r.SfdFindFirst("a", ""));
  EXPECT_EQ(r.SfdText(), c.stored) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, OclcControlNumberTest,
    ::testing::Values(OclcCase{false, false, "ocm00012345", "(OCoLC)ocm12345"},
                      OclcCase{false, false, "(OCoLC)12345", "(OCoLC)ocm12345"},
                      OclcCase{false, false, "oc12345", "(OCoLC)ocm12345"},
                      OclcCase{false, false, "ocl12345", "(OCoLC)ocm12345"},
                      OclcCase{false, false, "ocn123456789", "(OCoLC)ocn123456789"},
                      OclcCase{false, false, "(OCoLC)1234567890", "(OCoLC)on1234567890"},
                      OclcCase{false, false, "(ocolc)12345", "(OCoLC)ocm12345"},
                      OclcCase{true, false, "(OCoLC)12345", "(OCoLC)ocm00012345"},
                      OclcCase{true, true, "(OCoLC)12345", "(OCoLC)00012345"},
                      OclcCase{false, true, "(OCoLC)ocn123456789", "(OCoLC)123456789"},
                      // Not OCLC control numbers: kept as they are.
                      OclcCase{false, false, "OCM12345", "OCM12345"},
                      OclcCase{false, false, "(XYZ)12345", "(XYZ)12345"},
                      OclcCase{false, false, "oc012345", "oc012345"},
                      OclcCase{false, false, "oc", "oc"}));

TEST(RecordForms, WholeFieldForms) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "14", D("$aThe title :$bsubtitle /$cby X."));
  EXPECT_EQ(r.FldNorm(), "TITLE SUBTITLE");
  r.FldAdd("100", "1 ", D("$aSmith, John,$d1900-$eauthor."));
  EXPECT_EQ(r.FldNormNaco(), D("$aSMITH, JOHN$d1900-"));
  EXPECT_EQ(r.NormalizationScheme(), "V");
  // The scheme set before is the scheme after, whichever form was built.
  r.SetNormalizationScheme("P");
  EXPECT_EQ(r.FldNorm(), "SMITH JOHN 1900");
  EXPECT_EQ(FldNormNacoAlmost(r), D("$aSMITH, JOHN$d1900"));
  EXPECT_EQ(r.NormalizationScheme(), "P");
  EXPECT_EQ(r.CharacterObject().NormalizationScheme(), "P");
}

// A record held in Windows Latin-1 stores forms of its text, as the other
// character sets do.
TEST(RecordForms, Latin1RecordStoresForms) {
  Utf8MarcRecordClass r;
  r.SetCharacterSetOut("L");
  r.FldAdd("100", "1 ", D("$aM\xFCller, J\xF6rg,$d1900-"));
  ASSERT_TRUE(r.SfdFindFirst("a", ""));
  EXPECT_EQ(r.SfdNorm(), "MULLER JORG");
  EXPECT_EQ(r.SfdNormNaco(), "MULLER, JORG");
  ASSERT_TRUE(r.SfdFindFirst("d", ""));
  EXPECT_EQ(r.SfdNorm(), "1900");
  EXPECT_EQ(r.FldNorm(), "MULLER JORG 1900");
}

TEST(RecordForms, EightBitRecordUsesTheByteTables) {
  Utf8MarcRecordClass r;
  r.SetCharacterSetOut("M");
  EXPECT_EQ(r.NormString("R\xE2" "esum\xE2" "e", true, "V"), "RESUME");
  EXPECT_EQ(r.NormString(D("$aSmith$d1900"), true, "V"), "SMITH 1900");
}

TEST(RecordForms, RejectedSchemeIsNotKept) {
  Utf8MarcRecordClass r;
  r.SetNormalizationScheme(" p ");
  EXPECT_EQ(r.NormalizationScheme(), "P");
  EXPECT_THROW(r.SetNormalizationScheme("Q"), RaisedError);
  EXPECT_EQ(r.NormalizationScheme(), "P");
  EXPECT_EQ(r.CharacterObject().NormalizationScheme(), "P");
}

TEST(RecordForms, NacoAlmostSplitsOnlyPersonalNames) {
  Utf8MarcRecordClass r;
  EXPECT_EQ(FldNormNacoAlmost(r), "");
  r.FldAdd("110", "2 ", D("$aSmith, Jones and Co."));
  EXPECT_EQ(FldNormNacoAlmost(r), D("$aSMITH JONES AND CO"));
  EXPECT_EQ(r.FldNormNaco(), D("$aSMITH, JONES AND CO"));
  r.FldAdd("100", "1 ", D("$aSmith, John,$d1900-"));
  EXPECT_EQ(FldNormNacoAlmost(r), D("$aSMITH, JOHN$d1900"));
}

TEST(RecordForms, TextWithOnlyTheCountedSubfields) {
  Utf8MarcRecordClass r;
  EXPECT_EQ(FldTextNormalizable(r), "");
  r.FldAdd("650", " 0", D("$aCats$xBehavior$2local$0(x)1"));
  EXPECT_EQ(FldTextNormalizable(r), D("$aCats$xBehavior"));
  std::string tag, ind, text;
  FldLoadInfoNormalizable(r, tag, ind, text);
  EXPECT_EQ(tag, "650");
  EXPECT_EQ(ind, " 0");
  EXPECT_EQ(text, D("$aCats$xBehavior"));
  r.FldAdd("245", "14", D("$6880-01$aThe cat"));
  EXPECT_EQ(FldTextNormalizable(r), D("$aThe cat"));
  r.FldAdd("001", "", "ocm123");
  EXPECT_EQ(FldTextNormalizable(r), "ocm123");
}


// MARC-8 text whose catalogue form differs from that of its UTF-8
// translation by design: escapes to other sets (the byte tables read every
// octet as Latin), the symbols that the byte tables keep as octets or drop
// while the per-character rules give them a form (flat, degree, phono
// copyright, copyright, sharp, inverted marks, eszett, euro), the ASCII
// signs ^ _ ` ~ (dropped by the byte tables, blanks per character) and
// numeric character references, which the translation resolves.
bool FormsDifferByDesign(std::string_view marc8) {
  if (marc8.find("&#") != std::string_view::npos) return true;
  for (const char c : marc8) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '^' || b == '_' || b == '`' || b == '~') return true;
    if (b == 0x1B || b == 0xA9 || b == 0xC0 || (b >= 0xC2 && b <= 0xC8)) return true;
  }
  return false;
}

// A MARC-8 record loaded as it is and loaded into UTF-8 stores the same
// forms with each subfield; the NACO form differs only where the rules that
// UTF-8 text alone gets apply (the at sign, hyphens of dates).
TEST(RecordForms, Marc8AndUtf8LoadsOfSharedRecordsStoreTheSameForms) {
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_SHARED_DATA) + "/records")) {
    if (entry.path().extension() != ".mrc") continue;
    Utf8MarcFileClass file;
    file.OpenFile(entry.path().string());
    std::string text;
    while (file.ReadNextRecord(text)) {
      if (text.size() < 24 || text[9] != ' ') continue;
      Utf8MarcRecordClass m;
      Utf8MarcRecordClass u;
      for (Utf8MarcRecordClass* r : {&m, &u}) {
        r->SetTestSubfieldOrder(false);
        r->SetCharacterSetIn("M");
      }
      m.SetCharacterSetOut("M");
      u.SetCharacterSetOut("U");
      m.SetMarcRecordIn(text);
      u.SetMarcRecordIn(text);
      if (m.FldCount() == 0 || m.FldCount() != u.FldCount()) continue;
      for (int f = 0; f < m.FldCount(); ++f) {
        m.SetFldPointer(f);
        u.SetFldPointer(f);
        if (m.FldIsControl() || m.FldDeleted() || m.FldTag() == "880") continue;
        for (bool more = m.SfdMoveFirst(true) && u.SfdMoveFirst(true); more;
             more = m.SfdMoveNext(true) && u.SfdMoveNext(true)) {
          const std::string marc8 = m.SfdText();
          // Octets that are no MARC-8 characters come through as markers.
          if (FormsDifferByDesign(marc8) || u.SfdText().find("[MARC+") != std::string::npos) continue;
          const std::string where = entry.path().filename().string() + " " + m.FldTag() + " $" + m.SfdCode() + " " + marc8;
          EXPECT_EQ(m.SfdNorm(), u.SfdNorm()) << where;
          if (marc8.find('@') == std::string::npos && marc8.find('-') == std::string::npos) {
            EXPECT_EQ(m.SfdNormNaco(), u.SfdNormNaco()) << where;
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace tamsel
