#include "xml/xml_record_out.h"

#include <string_view>

#include "marc/utf8_marc_record.h"
#include "xml/dublin_core_writer.h"
#include "xml/mads_writer.h"
#include "xml/marcxml_writer.h"
#include "xml/mods_writer.h"
#include "xml/xml_layout.h"

namespace tamsel {

namespace {

bool FormTakes(int form, const std::string& format) {
  switch (form) {
    case XmlRecordForm::kMarcXml:
      return true;
    case XmlRecordForm::kRdfDublinCore:
    case XmlRecordForm::kOaiDublinCore:
      return !format.empty() && std::string_view("BDFMPSU").find(format) != std::string_view::npos;
    case XmlRecordForm::kModsOrMads:
    case XmlRecordForm::kModsOrMadsToo:
    case XmlRecordForm::kModsForm5:
      return format.size() == 1 && std::string_view("ABDFMPSU").find(format) != std::string_view::npos;
    default:
      return false;
  }
}

std::string FormDocument(Utf8MarcRecordClass& record, int form) {
  switch (form) {
    case XmlRecordForm::kMarcXml:
      return MarcXmlDocument(record);
    case XmlRecordForm::kRdfDublinCore:
      return DublinCoreDocument(record, true);
    case XmlRecordForm::kOaiDublinCore:
      return DublinCoreDocument(record, false);
    case XmlRecordForm::kModsOrMads:
    case XmlRecordForm::kModsOrMadsToo:
    case XmlRecordForm::kModsForm5:
      if (record.MarcRecordFormat() == "A") return MadsDocument(record);
      return ModsDocument(record, form == XmlRecordForm::kModsForm5);
    default:
      return {};
  }
}

// MARC-8 writes a degree sign as a superscript zero; the documents show
// the degree sign.
void DegreeForSuperscriptZero(std::string& text) {
  static constexpr std::string_view kSuperscriptZero = "\xE2\x81\xB0";
  static constexpr std::string_view kDegree = "\xC2\xB0";
  std::size_t at = text.find(kSuperscriptZero);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (; at != std::string::npos; at = text.find(kSuperscriptZero, from)) {
    out.append(text, from, at - from).append(kDegree);
    from = at + kSuperscriptZero.size();
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

}  // namespace

std::string XMLRecordOut(const Utf8MarcRecordClass& record, int sForm) {
  if (!FormTakes(sForm, record.MarcRecordFormat())) return {};
  const bool heldInUtf8 = record.Utf8Output();
  std::string document;
  if (heldInUtf8 && sForm == XmlRecordForm::kMarcXml) {
    // MARCXML is written through the read-only walk: no copy is needed.
    document = MarcXmlDocument(record);
  } else {
    // A copy in UTF-8: every script of a MARC-8 record reaches the document,
    // and the caller's record, cursor and output set stay as they are.
    Utf8MarcRecordClass copy(record);
    if (!heldInUtf8) copy.SetCharacterSetOut("U");
    document = FormDocument(copy, sForm);
  }
  if (!heldInUtf8) DegreeForSuperscriptZero(document);
  return document;
}

}  // namespace tamsel
