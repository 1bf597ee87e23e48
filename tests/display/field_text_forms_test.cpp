// Field and subfield text forms.
#include <gtest/gtest.h>

#include "shared_record_texts.h"
#include "display/field_text_forms.h"
#include "charsets/field_translator.h"
#include "charsets/marc8_field_pieces.h"
#include "display/hex_display.h"
#include "flavour2_of_utf8.h"
#include "encodings/rtf_output.h"
#include "marc/utf8_marc_record.h"
#include "platform/raised_error.h"

namespace tamsel {
namespace {

using testing::Flavour2OfUtf8;

// A UTF-8 record whose current field is a 245 with $a Title and $b sub.
void TitleField(Utf8MarcRecordClass& r, std::string_view text = "\x1F" "aTitle\x1F" "bsub") {
  r.FldAdd("245", "10", text, false);
}

TEST(FldTextFormatted, Forms) {
  Utf8MarcRecordClass r;
  // Subfield texts of data fields are held without outer blanks.
  TitleField(r, "\x1F" "aCafe\xCC\x81 \x1F" "bsub\x1F" "Xup");
  const struct {
    int form;
    const char* text;
  } cases[] = {
      {0, "|a Cafe\\&HCC\\&H81 |b sub"},
      {1, "|a Caf\xE9 |b sub"},
      {2, "|a Caf\xC3\xA9 |b sub"},
      {3, "|a Cafe\xCC\x81 |b sub"},
      {6, ""},
      {7, " Caf\xE9 sub"},
      {8, "Caf\xE9 sub"},
      {9, "|a Caf\xE9 |b sub"},
      {10, "\\u8225?a Cafe\\u769? \\u8225?b sub"},
      {11, "\\u8225?a Cafe<-acute-> \\u8225?b sub"},
      {12, "Cafe\\u769? sub"},
      {15, "|a Cafe[U+0301] |b sub"},
      {16, ""},
      {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FldTextFormatted(r, c.form), c.text) << c.form;
  EXPECT_EQ(FldTextFormatted(r, 3, false, 10, "ab", "b"), "|a Cafe\xCC\x81");
  EXPECT_EQ(FldTextFormatted(r, 3, false, 10, "aX", ""), "|a Cafe\xCC\x81 |X up");
}

TEST(FldTextFormatted, Windows1252FormsOfMarc8ShowSharpSAndEuro) {
  Utf8MarcRecordClass r;
  r.SetCharacterSetOut("M");
  r.FldAdd("365", "  ", "\x1F" "aStra\xC7" "e\x1F" "b5 \xC8", false);
  const struct {
    int form;
    const char* text;
  } cases[] = {
      {1, "|a Stra\xDF" "e |b 5 \x80"},
      {2, "|a Stra\xDF" "e |b 5 \x80"},
      {8, "Stra\xDF" "e 5 \x80"},
      {9, "|a Stra\xDF" "e |b 5 \x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(FldTextFormatted(r, c.form), c.text) << c.form;
}

// A field held in MARC-8 whose Cyrillic set ends at the delimiter, as the
// field translation reads it, one whose set an escape names straight
// before a delimiter (the subfield before holding nothing else), sets named
// into G1, blanks in sets named by escape, and the soft and hard signs and
// a ligature, which flavour 2 shows in its own column: the Windows-1252
// forms show each subfield as the same field held in UTF-8 shows it, also
// when they pick subfields, the record held in MARC-8 as it was added and
// as it is read back from ISO 2709.
TEST(FldTextFormatted, Windows1252FormsOfMarc8ReadTheSetsAsTheFieldTranslation) {
  for (const char* field : {"\x1F" "a\x1B(NSmit,\x1F" "db. 1920.\x1F" "eavtor\x1B(B.",
                            "\x1F" "aSmith\x1B(N\x1F" "dxyz\x1F" "e1920\x1B(B\x1F" "f\x1B(S0\x1B(B",
                            "\x1F" "a\x1B)N\xD0\xD2\xC9\x1B)E, Ivan\x1F" "d1920-",
                            "\x1F" "aSmith\x1B)N\x1F" "d\xD0\xD2\xC9\x1F" "e1920",
                            "\x1F" "a\x1B$)1\xA1\xB0\xA1 \xA1\xAA\xAF\x1B)E.\x1F" "bx",
                            "\x1F" "a\x1B)S\xB2\xE2\xB3\x1B)E\x1F" "b\x1B(Sb\x1B(B",
                            "\x1F" "aSmith, H\x1B" "b2 4\x1Bs,\x1F" "d1920-",
                            "\x1F" "a\x1Bga b\x1Bs\x1F" "b\x1Bp1 2\x1Bs",
                            "\x1F" "aMoskva :\x1F" "b\x1B(N\x1F" "dsmo\x1B(B,\x1F" "e2013.",
                            "\x1F" "aBol\xA7shaia \xA6uvre\x1F" "d\x1B(NBOL\x1B(B ob\xB7" "em"}) {
    SCOPED_TRACE(field);
    Utf8MarcRecordClass added, utf8, loaded;
    added.SetCharacterSetOut("M");
    added.FldAdd("001", "", "1", false);
    added.FldAdd("100", "1 ", field, false);
    utf8.SetMarcRecordIn(added.MarcRecordOut());
    loaded.SetCharacterSetOut("M");
    loaded.SetMarcRecordIn(added.MarcRecordOut());
    ASSERT_EQ(loaded.CharacterSetIn(), "M");
    ASSERT_TRUE(utf8.FldFindFirst("100"));
    ASSERT_TRUE(utf8.Utf8Output());
    ASSERT_EQ(utf8.FldText().find('\x1B'), std::string::npos);
    EXPECT_EQ(utf8.FldText().find("[MARC+"), std::string::npos);
    for (Utf8MarcRecordClass* marc8 : {&added, &loaded}) {
      ASSERT_TRUE(marc8->FldFindFirst("100"));
      ASSERT_EQ(marc8->FldText(), field);
      for (int form : {1, 7, 8, 9}) {
        EXPECT_EQ(FldTextFormatted(*marc8, form), FldTextFormatted(utf8, form)) << form;
        EXPECT_EQ(FldTextFormatted(*marc8, form, false, 10, "d", ""), FldTextFormatted(utf8, form, false, 10, "d", ""))
            << form;
        EXPECT_EQ(FldTextFormatted(*marc8, form, false, 10, "", "a"), FldTextFormatted(utf8, form, false, 10, "", "a"))
            << form;
      }
      EXPECT_EQ(Flavour2OfUtf8(FldTextFormatted(*marc8, 2)), FldTextFormatted(utf8, 2));
      EXPECT_EQ(Flavour2OfUtf8(FldTextFormatted(*marc8, 2, false, 10, "", "a")),
                FldTextFormatted(utf8, 2, false, 10, "", "a"));
      // and each subfield alone, the cursor staying on it
      for (const char* code : {"a", "b", "d", "e"}) {
        if (!marc8->SfdFindFirst(code)) continue;
        if (!utf8.SfdFindFirst(code)) {
          // a subfield of nothing but an escape sequence is none in UTF-8
          for (int form : {1, 2, 8, 9}) EXPECT_EQ(SfdTextFormatted(*marc8, form), "") << code << form;
          continue;
        }
        for (int form : {1, 8, 9})
          EXPECT_EQ(SfdTextFormatted(*marc8, form), SfdTextFormatted(utf8, form)) << code << form;
        EXPECT_EQ(Flavour2OfUtf8(SfdTextFormatted(*marc8, 2)), SfdTextFormatted(utf8, 2)) << code;
        EXPECT_EQ(marc8->SfdCode(), code);
      }
    }
  }
  Utf8MarcRecordClass marc8;
  marc8.SetCharacterSetOut("M");
  marc8.FldAdd("100", "1 ", "\x1F" "a\x1B(NSmit,\x1F" "db. 1920.\x1F" "eavtor\x1B(B.", false);
  // flavour 9 marks each Cyrillic letter; the set ends at the delimiter
  EXPECT_EQ(FldTextFormatted(marc8, 9), "|a \x95\x95\x95\x95, |d b. 1920. |e avtor.");
  EXPECT_EQ(FldTextFormatted(marc8, 9, false, 10, "d", ""), "|d b. 1920.");
  // form 3 shows the text as it is held
  EXPECT_EQ(FldTextFormatted(marc8, 3), "|a \x1B(NSmit, |d b. 1920. |e avtor\x1B(B.");
}

// The display of one text held in MARC-8 and in UTF-8 agrees. MARC-8
// puts a combining mark before its letter and Unicode after it, and the
// marker of a mark that makes no 1252 letter stands where the mark stands:
// where the text holds marks, the displays agree but for those places.
void ExpectShownAlike(std::string_view marc8, std::string_view utf8, bool marks) {
  if (!marks) {
    EXPECT_EQ(marc8, utf8);
    return;
  }
  auto withoutMarkers = [](std::string_view shown) {
    std::string out;
    for (const char c : shown)
      if (c != '\x95') out += c;
    return out;
  };
  EXPECT_EQ(withoutMarkers(marc8), withoutMarkers(utf8)) << marc8 << " / " << utf8;
  EXPECT_EQ(marc8.size() - withoutMarkers(marc8).size(), utf8.size() - withoutMarkers(utf8).size())
      << marc8 << " / " << utf8;
}

// The combining marks of extended Latin a MARC-8 field text holds.
struct LatinMarks {
  bool any = false;
  bool underscore = false;
};

LatinMarks LatinMarksOf(std::string_view text) {
  LatinMarks marks;
  for (Marc8FieldPieces pieces(text);; pieces.Next()) {
    if (Marc8ExtendedLatinFrom80(pieces.G1())) {
      for (const char c : pieces.Piece()) {
        const auto o = static_cast<unsigned char>(c);
        if (o >= 0xE0 && o <= 0xFE) marks.any = true;
        if (o == 0xF6) marks.underscore = true;
      }
    }
    if (pieces.Last()) break;
  }
  return marks;
}

// Every shared record held in MARC-8 (as read, or as the writer makes it
// of a record held in UTF-8) and the same record held in UTF-8: each field
// the translation reads whole, and each of its subfields, shows alike in
// the Windows-1252 forms, flavour 2 in its own column.
TEST(FldTextFormatted, Windows1252FormsOfTheSharedRecordsShowAlikeHeldInMarc8OrUtf8) {
  int fields = 0, withEscapes = 0, subfields = 0;
  for (const testing::SharedRecordText& shared : testing::SharedRecordFileTexts()) {
    Utf8MarcRecordClass marc8, utf8;
    marc8.SetCharacterSetOut("M");
    marc8.SetMarcRecordIn(shared.text);
    if (marc8.FldCount() == 0) continue;
    const std::string iso = marc8.MarcRecordOut();
    if (iso.empty()) continue;  // longer than ISO 2709 can hold
    utf8.SetCharacterSetOut("U");
    utf8.SetMarcRecordIn(iso);
    ASSERT_TRUE(utf8.Utf8Output()) << shared.file;
    ASSERT_TRUE(marc8.FldMoveTop() && utf8.FldMoveTop());
    while (marc8.FldMoveNext()) {
      if (marc8.FldTag() == "066") continue;  // a record held in UTF-8 names no sets
      ASSERT_TRUE(utf8.FldMoveNext()) << shared.file;
      ASSERT_EQ(marc8.FldTag(), utf8.FldTag()) << shared.file;
      const std::string text = marc8.FldText();
      // A character outside MARC-8 held as a reference shows as written.
      if (marc8.FldIsControl() || text.find("&#") != std::string::npos ||
          FirstMarc8OctetNotRead(text, CharacterSet::kMarc8) != std::string::npos)
        continue;
      SCOPED_TRACE(shared.file + " " + marc8.FldTag() + " " + text);
      const LatinMarks marks = LatinMarksOf(text);
      // The underscore mark shows as "_" held in MARC-8, as no character
      // held in UTF-8.
      if (marks.underscore) continue;
      for (int form : {1, 7, 8, 9}) {
        SCOPED_TRACE(form);
        ExpectShownAlike(FldTextFormatted(marc8, form), FldTextFormatted(utf8, form), marks.any);
      }
      ExpectShownAlike(Flavour2OfUtf8(FldTextFormatted(marc8, 2)), FldTextFormatted(utf8, 2), marks.any);
      ASSERT_TRUE(utf8.SfdMoveTop());
      for (bool sfd = marc8.SfdMoveFirst(); sfd; sfd = marc8.SfdMoveNext()) {
        // A subfield of nothing but escape sequences is none in UTF-8.
        const std::string alone = "\x1F" + marc8.SfdCode();
        if (!marc8.SfdText().empty() && Marc8SubfieldsReadAlone(alone + marc8.SfdText()) == alone) {
          EXPECT_EQ(SfdTextFormatted(marc8, 9), "");
          continue;
        }
        ASSERT_TRUE(utf8.SfdMoveNext());
        ASSERT_EQ(marc8.SfdCode(), utf8.SfdCode());
        SCOPED_TRACE(marc8.SfdCode());
        for (int form : {1, 8, 9}) {
          SCOPED_TRACE(form);
          ExpectShownAlike(SfdTextFormatted(marc8, form), SfdTextFormatted(utf8, form), marks.any);
        }
        ExpectShownAlike(Flavour2OfUtf8(SfdTextFormatted(marc8, 2)), SfdTextFormatted(utf8, 2), marks.any);
        ++subfields;
      }
      ++fields;
      if (text.find('\x1B') != std::string::npos) ++withEscapes;
    }
  }
  EXPECT_GT(fields, 8000);
  EXPECT_GT(subfields, 17000);
  EXPECT_GT(withEscapes, 300);
}

// Form 4 walks the live subfields but the control ones ($0 to $9, $w) and
// gives the SACO proposal text with its parentheses written plainly.
TEST(FldTextFormatted, SacoForm) {
  const struct {
    const char* field;
    const char* text;
  } cases[] = {
      {"\x1F" "aAcme (Firm)\x1F" "xHistory\x1F" "0(DLC)sh85\x1F" "wnnaa\x1F" "2lcsh", "Acme (Firm) $x History"},
      {"\x1F" "aCaf\xC3\xA9\x1F" "zItaly", "Caf(acute)e $z Italy"},
      {"\x1F" "xHistory\x1F" "5DLC", "$x History"},
      {"\x1F" "0only\x1F" "wn", ""},
  };
  for (const auto& c : cases) {
    Utf8MarcRecordClass r;
    r.FldAdd("100", "1 ", "\x1F" "aFirst", false);
    r.FldAdd("650", " 0", c.field, false);
    const int field = r.FldPointer();
    ASSERT_TRUE(r.SfdFindFirst("a") || r.SfdMoveFirst());
    EXPECT_EQ(FldTextFormatted(r, 4, false, 10, "a", "x"), c.text) << c.field;  // the lists are not used
    EXPECT_EQ(r.FldPointer(), field);
    EXPECT_EQ(r.SfdPointer(), -1);  // the walk ends after the last subfield
    ASSERT_TRUE(r.SfdMoveFirst());
    EXPECT_EQ(SfdTextFormatted(r, 4), c.text);
    EXPECT_EQ(r.SfdPointer(), -1);
  }
}

TEST(FldTextFormatted, RtfWrapperAndNormalizedWalks) {
  Utf8MarcRecordClass r;
  TitleField(r);
  EXPECT_EQ(FldTextFormatted(r, 10, true, 12),
            RtfFieldDocumentHead(12) + "\\u8225?a Title \\u8225?b sub" + std::string(kRtfFieldDocumentEnd));
  EXPECT_NE(FldTextFormatted(r, 10, true, 12).find("\\viewkind4\\uc1\\pard\\f0\\fs24 "), std::string::npos);
  EXPECT_EQ(FldTextFormatted(r, 14), "\\u8225?a TITLE \\u8225?b SUB");
  EXPECT_EQ(r.SfdPointer(), -1);  // the walk ends after the last subfield
  EXPECT_EQ(FldTextFormatted(r, 13, false, 10, "", ""), "");
  EXPECT_EQ(FldTextFormatted(r, 13, true, 10, "", ""), RtfFieldDocumentHead(10) + std::string(kRtfFieldDocumentEnd));
  EXPECT_THROW(FldTextFormatted(r, 10, true, 16384), RaisedError);
}

TEST(FldTextFormatted, Form5ByTagAndNoCurrentField) {
  Utf8MarcRecordClass r;
  EXPECT_EQ(FldTextFormatted(r, 0), "");
  r.FldAdd("880", "10", "\x1F" "6245-01\x1F" "a\xC3\xA9", false);
  EXPECT_EQ(FldTextFormatted(r, 5), "|6 245-01 |a \xC3\xA9");
  r.FldAdd("500", "  ", "\x1F" "a\xC3\xA9", false);
  EXPECT_EQ(FldTextFormatted(r, 5), "|a \\&HC3\\&HA9");
}

TEST(SfdTextFormatted, Forms) {
  Utf8MarcRecordClass r;
  TitleField(r, "\x1F" "aCafe\xCC\x81\x1F" "bsub");
  r.SfdMoveTop();
  EXPECT_EQ(SfdTextFormatted(r, 3), "");
  r.SfdMoveFirst(true);
  EXPECT_EQ(SfdTextFormatted(r, 0), "Cafe\\&HCC\\&H81");
  EXPECT_EQ(SfdTextFormatted(r, 1), "Caf\xE9");
  EXPECT_EQ(SfdTextFormatted(r, 7), "Cafe");
  EXPECT_EQ(SfdTextFormatted(r, 15), "Cafe[U+0301]");
  EXPECT_EQ(SfdTextFormatted(r, 10), "");
}

// The road the run's reports take (forms 0 and 10) agrees with the
// record's helpers applied one after the other, for every field of the
// shared records, in UTF-8 and in MARC-8.
TEST(FldTextFormatted, ReportFormsAgreeWithTheHelpersOnTheSharedRecords) {
  int fields = 0;
  for (const std::string& text : testing::SharedRecordTexts()) {
    for (const char* set : {"U", "M"}) {
      Utf8MarcRecordClass r;
      r.SetCharacterSetOut(set);
      r.SetMarcRecordIn(text);
      for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
        const std::string selected =
            r.AddSpacesAroundDelimiters(r.FldTextWithOnlyCertainSubfields(kAllSubfieldCodes, ""));
        EXPECT_EQ(FldTextFormatted(r, 0), Marc2HexDisplay(r, r.RemoveDelimiters(selected, "|"))) << r.FldTag();
        EXPECT_EQ(FldTextFormatted(r, 10), TranslateMarc2RTF(r, selected)) << r.FldTag();
        ++fields;
      }
    }
  }
  EXPECT_GT(fields, 10000);
}

TEST(FldTextFormatted, OddDelimitersTakeTheHelpersRoad) {
  Utf8MarcRecordClass r;
  TitleField(r);
  // Texts the record may hold after editing: a last delimiter, two delimiters.
  for (const char* text : {"\x1F" "ab\x1F", "\x1F\x1F" "ab"}) {
    r.SetFldText(text);
    const std::string selected = r.AddSpacesAroundDelimiters(r.FldTextWithOnlyCertainSubfields(kAllSubfieldCodes, ""));
    EXPECT_EQ(FldTextFormatted(r, 3), r.RemoveDelimiters(selected, "|"));
  }
}

}  // namespace
}  // namespace tamsel
