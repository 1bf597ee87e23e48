#include "catalogue/catalogue_loader.h"

#include <algorithm>
#include <ostream>

#include "marc/iso2709_structure.h"
#include "marc/utf8_marc_file.h"
#include "normalize/call_number.h"
#include "normalize/standard_number.h"
#include "platform/numeric_value.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

struct Field {
  std::string tag;
  std::string_view data;  // without its field terminator
};

// The fields of a record that passed the structural check, in directory order.
std::vector<Field> FieldsOf(std::string_view record) {
  std::vector<Field> fields;
  const auto base = static_cast<std::size_t>(iso2709::NumberOf(record.substr(12, 5)));
  for (std::size_t pos = iso2709::kLeaderLength; pos + iso2709::kEntryLength <= base && pos < record.size() &&
                                                 record[pos] != iso2709::kEndOfField;
       pos += iso2709::kEntryLength) {
    const auto length = static_cast<std::size_t>(iso2709::NumberOf(record.substr(pos + 3, 4)));
    const auto start = static_cast<std::size_t>(iso2709::NumberOf(record.substr(pos + 7, 5)));
    if (base + start >= record.size()) continue;
    std::string_view data = record.substr(base + start, length);
    if (!data.empty() && data.back() == iso2709::kEndOfField) data.remove_suffix(1);
    fields.push_back({std::string(record.substr(pos, 3)), data});
  }
  return fields;
}

struct Subfield {
  char code;
  std::string_view text;
};

std::vector<Subfield> SubfieldsOf(std::string_view data) {
  std::vector<Subfield> out;
  std::size_t at = data.find(iso2709::kDelimiter);
  while (at != std::string_view::npos) {
    const std::size_t next = data.find(iso2709::kDelimiter, at + 1);
    const std::string_view piece = data.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    if (!piece.empty()) out.push_back({piece[0], piece.substr(1)});
    at = next;
  }
  return out;
}

std::string_view ControlField(const std::vector<Field>& fields, std::string_view tag) {
  for (const Field& f : fields) {
    if (f.tag == tag) return f.data;
  }
  return {};
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// 005 (yyyymmddhhmmss.f) as a timestamp text; "" when it is not one.
std::string TimestampOf005(std::string_view f005) {
  if (f005.size() < 14 || !AllDigits(f005.substr(0, 14))) return {};
  const std::string s(f005.substr(0, 14));
  const auto two = [&s](std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
  if (s.substr(0, 4) < "1000" || two(4) < 1 || two(4) > 12 || two(6) < 1 || two(6) > 31 || two(8) > 23 ||
      two(10) > 59 || two(12) > 59) {
    return {};
  }
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(8, 2) + ":" +
         s.substr(10, 2) + ":" + s.substr(12, 2);
}

// 008/00-05 (yymmdd, date entered) as a timestamp text; "" when it is not one.
std::string TimestampOf008(std::string_view f008) {
  if (f008.size() < 6 || !AllDigits(f008.substr(0, 6))) return {};
  const int yy = (f008[0] - '0') * 10 + (f008[1] - '0');
  const std::string year = (yy >= 60 ? "19" : "20") + std::string(f008.substr(0, 2));
  const std::string month(f008.substr(2, 2));
  const std::string day(f008.substr(4, 2));
  if (month < "01" || month > "12" || day < "01" || day > "31") return {};
  return year + "-" + month + "-" + day + " 00:00:00";
}

constexpr const char* kLoadDate = "2024-01-15 09:00:00";
constexpr const char* kOperator = "cataloger";

// Index codes of the standard numbers, by tag and subfield.
struct IndexedSubfield {
  const char* tag;
  char code;
  const char* indexCode;
};
constexpr IndexedSubfield kBibIndexed[] = {
    {"010", 'a', "010A"}, {"010", 'z', "010Z"}, {"019", 'a', "019A"}, {"020", 'a', "020A"},
    {"020", 'z', "020Z"}, {"022", 'a', "022A"}, {"022", 'y', "022Y"}, {"022", 'z', "022Z"},
    {"024", 'a', "024A"}, {"024", 'z', "024Z"}, {"028", 'a', "028A"}, {"035", 'a', "035A"},
    {"035", 'z', "035Z"}, {"035", '9', "0359"}};

// Call-number fields of the bibliographic index: tag, index code, type.
struct CallNumberField {
  const char* tag;
  const char* indexCode;
  const char* type;
};
constexpr CallNumberField kCallNumberFields[] = {
    {"050", "0500", "0"}, {"082", "0820", "1"}, {"060", "0600", "2"}, {"086", "0700", "3"}};

}  // namespace

void CatalogueLoader::AddStandardRows() {
  CatalogueWriter& w = writer_;
  w.Insert("VERSIONS", {"MODULE", "VERSION"}, {std::string("DATABASE"), std::string("2001.2")});
  w.Insert("VERSIONS", {"MODULE", "VERSION"}, {std::string("CAT"), std::string("2001.2")});
  const std::vector<std::string> library = {"LIBRARY_ID", "LIBRARY_NAME", "LIBRARY_DISPLAY_NAME", "NUC_CODE"};
  w.Insert("LIBRARY", library, {1LL, std::string("Main Library"), std::string("Main Library of the University"),
                                std::string("XxU")});
  w.Insert("LIBRARY", library, {2LL, std::string("Law Library"), std::string("School of Law Library"),
                                std::string("XxU-L")});
  const std::vector<std::string> location = {"LOCATION_ID",          "LOCATION_CODE",    "LOCATION_NAME",
                                             "LOCATION_DISPLAY_NAME", "LOCATION_SPINE_LABEL", "SUPPRESS_IN_OPAC",
                                             "LIBRARY_ID"};
  struct Loc {
    long long id;
    const char* code;
    const char* name;
    const char* display;
    const char* spine;
    const char* suppress;
    long long library;
    const char* cataloguing;
  };
  const Loc locations[] = {{1, "main", "Main stacks", "Main Library stacks", "MAIN", "N", 1, "Y"},
                           {2, "mainref", "Reference", "Main Library reference", "REF", "N", 1, "N"},
                           {3, "online", "Online", "Online resources", "", "N", 1, "N"},
                           {4, "micro", "Microforms", "Main Library microforms", "MICRO", "N", 1, "N"},
                           {5, "law", "Law stacks", "Law Library stacks", "LAW", "N", 2, "Y"},
                           {6, "lawtech", "Law technical services", "Law technical services", "", "Y", 2, "Y"}};
  for (const Loc& l : locations) {
    w.Insert("LOCATION", location,
             {l.id, std::string(l.code), std::string(l.name), std::string(l.display), std::string(l.spine),
              std::string(l.suppress), l.library});
    w.Insert("CAT_POLICY_LOCS", {"LOCATION_ID", "CATALOGING_LOCATION"}, {l.id, std::string(l.cataloguing)});
  }
  w.Insert("CAT_PROFILE",
           {"CAT_PROFILE_ID", "CAT_PROFILE_NAME", "BIB_ADD", "BIB_UPDATE", "BIB_DELETE", "HOLD_ADD", "HOLD_UPDATE",
            "HOLD_DELETE", "ITEM_ADD", "ITEM_UPDATE", "ITEM_DELETE", "AUTH_ADD", "AUTH_UPDATE", "AUTH_DELETE"},
           {1LL, std::string("Cataloguing"), std::string("Y"), std::string("Y"), std::string("N"), std::string("Y"),
            std::string("Y"), std::string("N"), std::string("Y"), std::string("Y"), std::string("N"),
            std::string("N"), std::string("N"), std::string("N")});
  w.Insert("CAT_OPERATOR", {"OPERATOR_ID", "CAT_PROFILE_ID", "LAST_NAME", "FIRST_NAME"},
           {std::string(kOperator), 1LL, std::string("Cataloguer"), std::string("Chief")});
  for (long long loc : {1LL, 2LL, 5LL, 6LL}) {
    w.Insert("CAT_SECURITY_LOCS", {"CAT_PROFILE_ID", "LOCATION_ID"}, {1LL, loc});
  }
  const std::pair<const char*, const char*> types[] = {{"0", "lcc"}, {"1", "ddc"},    {"2", "nlm"},
                                                       {"3", "sudocs"}, {"8", "z"}, {"c", "cacodoc"}};
  for (const auto& [code, source] : types) {
    w.Insert("CALL_NO_TYPE", {"CALL_NO_TYPE", "CALL_NO_CODE"}, {std::string(code), std::string(source)});
  }
  w.Insert("BASE_CURRENCY",
           {"BASE_COUNTRY_NAME", "BASE_CURRENCY_CODE", "BASE_CURRENCY_NAME", "BASE_DECIMALS", "DECIMAL_DELIMITER"},
           {std::string("United States"), std::string("USD"), std::string("US Dollar"), 2LL, std::string(".")});
  const std::pair<long long, const char*> statuses[] = {{1, "Not Charged"}, {2, "Charged"}, {12, "Missing"}};
  for (const auto& [id, text] : statuses) {
    w.Insert("ITEM_STATUS_TYPE", {"ITEM_STATUS_TYPE", "ITEM_STATUS_DESC"}, {id, std::string(text)});
  }
  w.Insert("ITEM_TYPE", {"ITEM_TYPE_ID", "ITEM_TYPE_CODE", "ITEM_TYPE_NAME"},
           {1LL, std::string("book"), std::string("Book")});
  w.Insert("ITEM_TYPE", {"ITEM_TYPE_ID", "ITEM_TYPE_CODE", "ITEM_TYPE_NAME"},
           {2LL, std::string("serial"), std::string("Serial")});
  w.Insert("ITEM_NOTE_TYPE", {"NOTE_TYPE", "NOTE_DESC"}, {1LL, std::string("Note")});
  w.Insert("ITEM_NOTE_TYPE", {"NOTE_TYPE", "NOTE_DESC"}, {2LL, std::string("Staff")});
  w.Commit();
}

void CatalogueLoader::AddSegments(std::string_view table, std::string_view key, long id, std::string_view record,
                                  std::size_t segment) {
  long long seqnum = 0;
  for (std::size_t at = 0; at < record.size(); at += segment) {
    writer_.Insert(table, {std::string(key), "SEQNUM", "RECORD_SEGMENT"},
                   {static_cast<long long>(id), ++seqnum, SqlRaw{std::string(record.substr(at, segment))}});
  }
}

long CatalogueLoader::AddRecord(std::string_view record, long libraryId, std::string_view origin) {
  const std::string error = iso2709::StructureError(record);
  if (!error.empty()) {
    report_.skipped.push_back(std::string(origin) + ": " + error);
    return 0;
  }
  // The catalogue keeps UTF-8 records only.
  if (record[9] != 'a') {
    report_.skipped.push_back(std::string(origin) + ": not a UTF-8 record (leader/09 is not \"a\")");
    return 0;
  }
  const char type = record[6];
  long id = 0;
  if (type == 'z') {
    id = AddAuthority(record);
  } else if (type == 'u' || type == 'v' || type == 'x' || type == 'y') {
    id = AddHoldings(record);
  } else {
    id = AddBibliographic(record, libraryId);
  }
  writer_.Commit();
  return id;
}

long CatalogueLoader::AddBibliographic(std::string_view record, long libraryId) {
  const long id = nextBib_++;
  const std::vector<Field> fields = FieldsOf(record);
  const std::string created = [&] {
    std::string t = TimestampOf008(ControlField(fields, "008"));
    return t.empty() ? std::string(kLoadDate) : t;
  }();
  const std::string updated = TimestampOf005(ControlField(fields, "005"));
  AddSegments("BIB_DATA", "BIB_ID", id, record, kBibSegment);
  writer_.Insert("BIB_MASTER", {"BIB_ID", "LIBRARY_ID", "SUPPRESS_IN_OPAC", "CREATE_DATE", "UPDATE_DATE"},
                 {static_cast<long long>(id), static_cast<long long>(libraryId), std::string("N"), created, updated});
  const std::vector<std::string> history = {"BIB_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID", "LOCATION_ID"};
  writer_.Insert("BIB_HISTORY", history, {static_cast<long long>(id), created, std::string(kOperator), 1LL, 1LL});
  if (!updated.empty() && updated > created) {
    writer_.Insert("BIB_HISTORY", history, {static_cast<long long>(id), updated, std::string(kOperator), 2LL, 1LL});
  }
  const std::vector<std::string> index = {"BIB_ID", "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"};
  for (const Field& f : fields) {
    for (const IndexedSubfield& x : kBibIndexed) {
      if (f.tag != x.tag) continue;
      for (const Subfield& s : SubfieldsOf(f.data)) {
        if (s.code != x.code) continue;
        const std::string key = NormalizeStandardNumber(f.tag, s.text);
        if (key.empty()) continue;
        writer_.Insert("BIB_INDEX", index,
                       {static_cast<long long>(id), std::string(x.indexCode), key, std::string(s.text)});
      }
    }
    for (const CallNumberField& c : kCallNumberFields) {
      if (f.tag != c.tag) continue;
      std::string display;
      for (const Subfield& s : SubfieldsOf(f.data)) {
        if (s.code != 'a' && s.code != 'b') continue;
        if (!display.empty()) display += ' ';
        display += s.text;
      }
      const std::string key = RTrim(NormalizeCallNumber(display, c.type));
      if (key.empty()) continue;
      writer_.Insert("BIB_INDEX", index, {static_cast<long long>(id), std::string(c.indexCode), key, display});
    }
    if (f.tag == "856") {
      for (const Subfield& s : SubfieldsOf(f.data)) {
        if (s.code != 'u' || s.text.empty()) continue;
        writer_.Insert("ELINK_INDEX", {"RECORD_ID", "RECORD_TYPE", "LINK"},
                       {static_cast<long long>(id), std::string("B"), std::string(s.text)});
      }
    }
  }
  const std::string controlNumber = Trim(ControlField(fields, "001"));
  if (!controlNumber.empty()) bibByControlNumber_.emplace(controlNumber, id);
  ++report_.bibliographic;
  return id;
}

long CatalogueLoader::AddAuthority(std::string_view record) {
  const long id = nextAuth_++;
  const std::vector<Field> fields = FieldsOf(record);
  std::string created = TimestampOf008(ControlField(fields, "008"));
  if (created.empty()) created = kLoadDate;
  const std::string updated = TimestampOf005(ControlField(fields, "005"));
  AddSegments("AUTH_DATA", "AUTH_ID", id, record, kBibSegment);
  writer_.Insert("AUTH_MASTER", {"AUTH_ID", "CREATE_DATE", "UPDATE_DATE"},
                 {static_cast<long long>(id), created, updated});
  const std::vector<std::string> history = {"AUTH_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID", "LOCATION_ID"};
  writer_.Insert("AUTH_HISTORY", history, {static_cast<long long>(id), created, std::string(kOperator), 1LL, 1LL});
  if (!updated.empty() && updated > created) {
    writer_.Insert("AUTH_HISTORY", history, {static_cast<long long>(id), updated, std::string(kOperator), 2LL, 1LL});
  }
  for (const Field& f : fields) {
    if (f.tag != "010" && f.tag != "035") continue;
    for (const Subfield& s : SubfieldsOf(f.data)) {
      std::string code;
      if (f.tag == "010" && (s.code == 'a' || s.code == 'z')) code = s.code == 'a' ? "A10A" : "A10Z";
      if (f.tag == "035" && s.code == 'a') code = "A35A";
      const std::string key = NormalizeStandardNumber(f.tag, s.text);
      if (code.empty() || key.empty()) continue;
      writer_.Insert("AUTH_INDEX", {"AUTH_ID", "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"},
                     {static_cast<long long>(id), code, key, std::string(s.text)});
    }
  }
  ++report_.authority;
  return id;
}

long CatalogueLoader::AddHoldings(std::string_view record) {
  const long id = nextHoldings_++;
  const std::vector<Field> fields = FieldsOf(record);
  std::string created = TimestampOf008(ControlField(fields, "008"));
  if (created.empty()) created = kLoadDate;
  AddSegments("MFHD_DATA", "MFHD_ID", id, record, kHoldingsSegment);
  long long location = 1;
  std::string callNumberType = "8";
  std::string display;
  for (const Field& f : fields) {
    if (f.tag != "852" || f.data.size() < 2) continue;
    const char first = f.data[0];
    if (first == '0') callNumberType = "0";
    if (first == '1') callNumberType = "1";
    if (first == '2') callNumberType = "2";
    if (first == '3') callNumberType = "3";
    for (const Subfield& s : SubfieldsOf(f.data)) {
      if (s.code == 'b' && s.text == "law") location = 5;
      if (s.code == 'h' || s.code == 'i') {
        if (!display.empty()) display += ' ';
        display += s.text;
      }
    }
    break;
  }
  writer_.Insert("MFHD_MASTER",
                 {"MFHD_ID", "LOCATION_ID", "SUPPRESS_IN_OPAC", "CALL_NO_TYPE", "DISPLAY_CALL_NO",
                  "NORMALIZED_CALL_NO", "CREATE_DATE"},
                 {static_cast<long long>(id), location, std::string("N"), callNumberType, display,
                  RTrim(NormalizeCallNumber(display, callNumberType)), created});
  writer_.Insert("MFHD_HISTORY", {"MFHD_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID", "LOCATION_ID"},
                 {static_cast<long long>(id), created, std::string(kOperator), 1LL, location});
  const auto bib = bibByControlNumber_.find(Trim(ControlField(fields, "004")));
  if (bib != bibByControlNumber_.end()) {
    writer_.Insert("BIB_MFHD", {"BIB_ID", "MFHD_ID"},
                   {static_cast<long long>(bib->second), static_cast<long long>(id)});
  }
  ++report_.holdings;
  return id;
}

void CatalogueLoader::LoadFile(const std::string& path, long libraryId) {
  Utf8MarcFileClass file;
  file.OpenFile(path);
  std::string record;
  long n = 0;
  while (file.ReadNextRecord(record)) {
    ++n;
    AddRecord(record, libraryId, path + " #" + std::to_string(n));
  }
  if (file.ReadFailed()) report_.skipped.push_back(path + ": " + file.ReadErrorText());
  if (n == 0 && !file.ReadFailed()) report_.skipped.push_back(path + ": no record could be read");
}

int RunCatalogueLoader(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (argc < 6) {
    err << "usage: " << (argc > 0 ? argv[0] : "load-catalogue")
        << " <dsn> <user> <password> <schema> [--create] [--library N] <file>...\n";
    return 2;
  }
  try {
    CatalogueWriter writer(argv[1], argv[2], argv[3], argv[4]);
    CatalogueLoader loader(writer);
    long library = 1;
    for (int i = 5; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--create") {
        writer.CreateTables();
        loader.AddStandardRows();
      } else if (arg == "--library" && i + 1 < argc) {
        library = std::max(1L, static_cast<long>(ValInt(argv[++i])));
      } else {
        loader.LoadFile(arg, library);
      }
    }
    const CatalogueLoadReport& report = loader.Report();
    out << report.bibliographic << " bibliographic, " << report.authority << " authority and " << report.holdings
        << " holdings records loaded\n";
    for (const std::string& line : report.skipped) err << "left out: " << line << "\n";
    return 0;
  } catch (const RaisedError& e) {
    err << e.Description() << "\n";
    return 1;
  }
}

}  // namespace tamsel
