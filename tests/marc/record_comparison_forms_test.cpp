// The comparison forms that the record stores with its subfields and gives
// for its fields.
#include <gtest/gtest.h>

#include "marc/record_normalizable_fields.h"
#include "marc/utf8_marc_record.h"
#include "platform/raised_error.h"
#include "record_test_access.h"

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

TEST(RecordForms, OclcNumberStoredInItsNormalizedForm) {
  Utf8MarcRecordClass r;
  r.SetRemoveDuplicateOclcNumbers(true);
  r.FldAdd("035", "  ", D("$a(OCoLC)1234567890"));
  ASSERT_TRUE(r.SfdFindFirst("a", ""));
  EXPECT_EQ(r.SfdText(), "(OCoLC)on1234567890");
  r.FldAdd("035", "  ", D("$aocm00012345"));
  ASSERT_TRUE(r.SfdFindFirst("a", ""));
  EXPECT_EQ(r.SfdText(), "(OCoLC)ocm12345");
}

TEST(RecordForms, WholeFieldForms) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "14", D("$aThe title :$bsubtitle /$cby X."));
  EXPECT_EQ(r.FldNorm(), "TITLE SUBTITLE");
  r.FldAdd("100", "1 ", D("$aSmith, John,$d1900-$eauthor."));
  EXPECT_EQ(r.FldNormNaco(), D("$aSMITH, JOHN$d1900-"));
  EXPECT_EQ(r.NormalizationScheme(), "V");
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

}  // namespace
}  // namespace tamsel
