#include "xml/marcxml_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "marc/record_tag_kinds.h"
#include "marc/utf8_marc_record.h"
#include "xml/marcxml_writer.h"

namespace tamsel {

namespace {

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct CtxtFree {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// Errors are taken from the parser context afterwards; nothing is printed.
void IgnoreError(void*, xmlError*) {}

std::string_view Name(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

// An element of the slim schema: in its namespace under any prefix, or
// without a namespace, named alone or with an undeclared "marc:" or
// "marcxml:" prefix.
bool IsMarcElement(const xmlNode* n, std::string_view local) {
  if (n == nullptr || n->type != XML_ELEMENT_NODE) return false;
  if (n->ns != nullptr) {
    return n->ns->href != nullptr && reinterpret_cast<const char*>(n->ns->href) == kMarcXmlNamespace &&
           Name(n) == local;
  }
  const std::string_view name = Name(n);
  if (name == local) return true;
  for (std::string_view prefix : {std::string_view("marc:"), std::string_view("marcxml:")}) {
    if (name.size() == prefix.size() + local.size() && name.substr(0, prefix.size()) == prefix &&
        name.substr(prefix.size()) == local) {
      return true;
    }
  }
  return false;
}

// The record elements in document order (none inside another).
void CollectRecords(xmlNode* n, std::vector<xmlNode*>& records) {
  for (; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (IsMarcElement(n, "record")) {
      records.push_back(n);
    } else {
      CollectRecords(n->children, records);
    }
  }
}

// The text of an element: its text and CDATA children. Entities declared
// in a document type are refused rather than expanded.
bool ElementText(const xmlNode* n, std::string& text) {
  text.clear();
  for (const xmlNode* c = n->children; c != nullptr; c = c->next) {
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      if (c->content != nullptr) text.append(reinterpret_cast<const char*>(c->content));
    } else if (c->type == XML_ENTITY_REF_NODE) {
      return false;
    }
  }
  return true;
}

// The value of an attribute without namespace; false when absent.
bool Attribute(const xmlNode* n, const char* name, std::string& value) {
  xmlChar* v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(name));
  if (v == nullptr) return false;
  value = reinterpret_cast<const char*>(v);
  xmlFree(v);
  return true;
}

// One printable ASCII character, or the default.
std::string OneCharacter(std::string_view value, char otherwise) {
  const char c = value.empty() ? otherwise : value[0];
  return std::string(1, c >= 0x20 && c < 0x7F ? c : otherwise);
}

bool DataTag(std::string_view tag) {
  return tag.size() == 3 && tag[0] >= '0' && tag[0] <= '9' && tag[1] >= '0' && tag[1] <= '9' && tag[2] >= '0' &&
         tag[2] <= '9' && tag.substr(0, 2) != "00";
}

constexpr std::string_view kEntityError = "The MARCXML uses entities of a document type; they are not read.";

class RecordBuilder {
 public:
  explicit RecordBuilder(Utf8MarcRecordClass& record) : r_(record) {}

  // Fills the record from one record element; "" or the reason it stays empty.
  std::string Build(const xmlNode* element) {
    const xmlNode* leader = nullptr;
    for (const xmlNode* c = element->children; c != nullptr && leader == nullptr; c = c->next) {
      if (IsMarcElement(c, "leader")) leader = c;
    }
    if (leader == nullptr) return "The MARCXML record has no leader.";
    std::string text;
    if (!ElementText(leader, text)) return std::string(kEntityError);
    text.resize(24, ' ');
    r_.NewRecord(OneCharacter(text.substr(6, 1), ' '), OneCharacter(text.substr(7, 1), ' '));
    for (int position : {5, 8, 17, 18, 19}) {
      const std::string value = OneCharacter(text.substr(static_cast<std::size_t>(position), 1), ' ');
      r_.ChangeLeaderValue(position, value);
    }
    if (!ControlFields(element)) return Fail();
    for (const xmlNode* c = element->children; c != nullptr; c = c->next) {
      if (IsMarcElement(c, "datafield") && !DataField(c)) return Fail();
    }
    return {};
  }

 private:
  std::string Fail() {
    r_.SetMarcRecordIn("");
    return std::string(kEntityError);
  }

  struct Control {
    std::string tag;
    std::string text;
    bool fromDocument = true;
  };

  static bool MadeByNewRecord(std::string_view tag) { return tag == "005" || tag == "008"; }

  // The control fields in the document's order: 005 and 008 once each, at
  // their first place with their last text, and where the document has
  // none the new record's own put in tag order. The new record holds its
  // 005 and 008 first, so every other control field goes in before the
  // one of them that follows it, or at the end.
  bool ControlFields(const xmlNode* element) {
    std::vector<Control> fields;
    for (const xmlNode* c = element->children; c != nullptr; c = c->next) {
      if (!IsMarcElement(c, "controlfield")) continue;
      Control f;
      if (!ElementText(c, f.text)) return false;
      if (!Attribute(c, "tag", f.tag) || !record_tags::IsThreeDigitTag(f.tag)) continue;
      if (MadeByNewRecord(f.tag)) {
        const auto same = std::find_if(fields.begin(), fields.end(), [&](const Control& g) { return g.tag == f.tag; });
        if (same != fields.end()) {
          same->text = std::move(f.text);
          continue;
        }
      }
      fields.push_back(std::move(f));
    }
    for (std::string_view made : {"005", "008"}) {
      if (std::any_of(fields.begin(), fields.end(), [&](const Control& g) { return g.tag == made; })) continue;
      if (!r_.FldFindFirst(made)) continue;
      const auto later = std::find_if(fields.begin(), fields.end(), [&](const Control& g) { return g.tag > made; });
      fields.insert(later, Control{std::string(made), r_.FldText(), false});
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Control& f = fields[i];
      if (MadeByNewRecord(f.tag)) {
        if (f.fromDocument && r_.FldFindFirst(f.tag)) r_.SetFldText(f.text);
        continue;
      }
      const auto next = std::find_if(fields.begin() + static_cast<std::ptrdiff_t>(i) + 1, fields.end(),
                                     [](const Control& g) { return MadeByNewRecord(g.tag); });
      if (next != fields.end() && r_.FldFindFirst(next->tag)) {
        r_.FldInsertBefore(f.tag, "", f.text);
        r_.SetFldChanged(true);  // as an added field is
      } else {
        r_.FldAdd(f.tag, "", f.text, false);
      }
    }
    return true;
  }

  bool DataField(const xmlNode* n) {
    std::string tag;
    if (!Attribute(n, "tag", tag) || !DataTag(tag)) return true;
    std::string value;
    std::string indicators = Attribute(n, "ind1", value) ? OneCharacter(value, ' ') : " ";
    indicators += Attribute(n, "ind2", value) ? OneCharacter(value, ' ') : " ";
    bool added = false;
    std::string code;
    std::string text;
    for (const xmlNode* s = n->children; s != nullptr; s = s->next) {
      if (!IsMarcElement(s, "subfield")) continue;
      if (!Attribute(s, "code", code)) continue;
      if (!ElementText(s, text)) return false;
      if (!added) {
        r_.FldAdd(tag, indicators, "", false);
        added = true;
      }
      std::string prepared;
      if (r_.DisableUtf8Decomposition()) {
        prepared = text;
      } else {
        bool changed = false;
        prepared = r_.DecomposeUnicodeCharactersInString(text, changed);
      }
      std::erase_if(prepared, [](char c) { return c == '\n' || c == '\r'; });
      r_.SfdAdd(!code.empty() && static_cast<unsigned char>(code[0]) < 0x80 ? code.substr(0, 1) : "", prepared);
    }
    return true;
  }

  Utf8MarcRecordClass& r_;
};

// Parses the text; the document, or nullptr with the reason in `error`.
std::unique_ptr<xmlDoc, DocFree> Parse(std::string_view text, std::string& error) {
  static const bool initialized = [] {
    xmlInitParser();
    return true;
  }();
  (void)initialized;
  if (text.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "The MARCXML text is too long to read.";
    return nullptr;
  }
  std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    error = "The XML parser could not be set up.";
    return nullptr;
  }
  ctxt->sax->serror = IgnoreError;
  // No network, no document type loaded, no entities substituted.
  std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()),
                                                         nullptr, nullptr, XML_PARSE_NONET));
  if (!doc || !ctxt->wellFormed) {
    const xmlError* e = xmlCtxtGetLastError(ctxt.get());
    std::string message = e != nullptr && e->message != nullptr ? e->message : "unknown error";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    error = "The MARCXML text is not well-formed XML (line " + std::to_string(e != nullptr ? e->line : 0) +
            "): " + message;
    return nullptr;
  }
  return doc;
}

// Holds the record in UTF-8 while it is built, then puts it into its own
// output set (translating what was read).
class OwnSetGuard {
 public:
  explicit OwnSetGuard(Utf8MarcRecordClass& record) : r_(record), set_(record.CharacterSetOut()) {
    if (!r_.Utf8Output()) r_.SetCharacterSetOut("U");
    else set_.clear();
  }
  ~OwnSetGuard() {
    if (!set_.empty()) r_.SetCharacterSetOut(set_);
  }
  OwnSetGuard(const OwnSetGuard&) = delete;
  OwnSetGuard& operator=(const OwnSetGuard&) = delete;

 private:
  Utf8MarcRecordClass& r_;
  std::string set_;
};

}  // namespace

XmlRecordInResult XmlRecordIn(Utf8MarcRecordClass& record, std::string_view vNewValue) {
  XmlRecordInResult result;
  record.SetMarcRecordIn("");
  if (vNewValue.empty()) {
    result.Error = "The MARCXML text is empty.";
    return result;
  }
  const std::unique_ptr<xmlDoc, DocFree> doc = Parse(vNewValue, result.Error);
  if (!doc) return result;
  std::vector<xmlNode*> records;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  CollectRecords(root, records);
  // A document whose root holds the record's parts directly serves as one.
  const xmlNode* first = records.empty() ? root : records.front();
  result.RecordsNotRead = records.empty() ? 0 : static_cast<int>(records.size()) - 1;

  // The record is built in UTF-8 and then put into its own output set.
  OwnSetGuard own(record);
  result.Error = RecordBuilder(record).Build(first);
  return result;
}

}  // namespace tamsel
