// Subfield order rules: per format group one rule per tag, parsed from an
// instruction such as "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}", the
// built-in rules, the choice of the current rule and the placement test.
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

// True for the single-letter formats that share the bibliographic table, the same letters
// SubfieldOrderTableFor sends to SubfieldOrderTableBib; PrepareSfdOrderTable uses it to load the
// bibliographic built-ins for any of them.
bool IsBibliographicFormat(std::string_view f) {
  return f == "B" || f == "D" || f == "F" || f == "M" || f == "P" || f == "S" || f == "U";
}

// The code list of the catch-all element. CompleteSfdOrderTable appends it and recognises one
// already there only by an exact match of this string.
constexpr const char* kCatchAllCodes = "abcdefghijklmnopqrstuvwxyz0123456789";

// One built-in rule: a tag and the instruction SetSfdOrder parses for it.
struct BuiltInRule {
  const char* tag;
  const char* instruction;
};

// Loaded into the "A" table in this order by SetDefaultSfdOrderAuth. A tag given twice would
// replace its earlier rule, since SetSfdOrder reuses the rule of a tag it already holds.
const BuiltInRule kAuthorityRules[] = {
    {"010", "az"},
    {"014", "6a"},
    {"016", "az2"},
    {"017", "6ab"},
    {"020", "6{#acz}"},
    {"022", "6{#ayz}"},
    {"035", "6az"},
    {"040", "6abcdef"},
    {"045", "abc"},
    {"050", "6{#abd}5"},
    {"052", "ab"},
    {"053", "abcd"},
    {"055", "6abd5"},
    {"060", "6{#abd}5"},
    {"066", "{abc}"},
    {"070", "6{#abd}"},
    {"072", "6ax2"},
    {"073", "6az"},
    {"082", "6{#abd}25"},
    {"083", "6{#abcz}25"},
    {"086", "6{#adz}25"},
    {"087", "6{abc}"},
    {"100", "6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
    {"110", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
    {"111", "6a{#bqdceng}{u4}{!tnfhklps}{#vxyz}"},
    {"130", "6a{#nplfksdhmorgt}{#vxyz}"},
    {"150", "6a{#vxyz}"},
    {"151", "6a{#vxyz}"},
    {"155", "6a{#vxyz}"},
    {"180", "6{^xvyz}"},
    {"181", "6{^zvxy}"},
    {"182", "6{^yvxz}"},
    {"183", "6{^vxyz}"},
    {"400", "6wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
    {"410", "{6}{w}{a}{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
    {"411", "6wa{#bqdceng}{u4}{!tnfhklps}{#vxyz}"},
    {"430", "6wa{#nplfksdhmorgt}{#vxyz}"},
    {"450", "6wa{#vxyz}"},
    {"451", "6wa{#vxyz}"},
    {"455", "6wa{#vxyz}"},
    {"480", "6w{^xvyz}"},
    {"481", "6w{^zvxy}"},
    {"482", "6w{^yvxz}"},
    {"483", "6w{^vxyz}"},
    {"500", "6wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
    {"510", "6wa{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
    {"511", "6wa{#bqdceng}{u4}{!tnfhklps}{#vxyz}"},
    {"530", "6wa{#nplfksdhmorgt}{#vxyz}"},
    {"550", "6wa{#vxyz}"},
    {"551", "6wa{#vxyz}"},
    {"555", "6wa{#vxyz}"},
    {"580", "6w{^xvyz}"},
    {"581", "6w{^zvxy}"},
    {"582", "6w{^yvxz}"},
    {"583", "6w{^vxyz}"},
    {"700", "68wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}205"},
    {"710", "68wa{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}205"},
    {"711", "68wa{#bqdceng}{u4}{!tnfhklps}{#vxyz}205"},
    {"730", "68wa{#nplfksdhmorgt}{#vxyz}205"},
    {"750", "68wa{#vxyz}205"},
    {"751", "68wa{#vxyz}205"},
    {"755", "68wa{#vxyz}205"},
    {"780", "68w{^xvyz}205"},
    {"781", "68w{^zvxy}205"},
    {"782", "68w{^yvxz}205"},
    {"783", "68w{^vxyz}205"},
    {"788", "6{#ai}25"},
};

// Loaded under format "B" by SetDefaultSfdOrderBib; all seven bibliographic letters share the
// table it fills.
const BuiltInRule kBibliographicRules[] = {
    {"010", "abz"},
    {"013", "6a{#bcdef}"},
    {"015", "6a"},
    {"016", "az2"},
    {"017", "6ab"},
    {"020", "6{^abcz}"},
    {"022", "6{^ayz}"},
    {"024", "6{^acdz}2"},
    {"027", "6az"},
    {"028", "6ab"},
    {"030", "6az"},
    {"032", "6ab"},
    {"033", "63{^abc}"},
    {"034", "6a{#bcdefghjkmnpst}"},
    {"035", "6az"},
    {"036", "6ab"},
    {"037", "6a{#bcfgn}"},
    {"040", "6abc{#de}"},
    {"041", "6a{#bcdefgh}"},
    {"043", "6ab2"},
    {"044", "6abc2"},
    {"045", "6abc"},
    {"046", "6abcde"},
    {"048", "ab"},
    {"050", "3{#ab}"},
    {"051", "abc"},
    {"052", "6abd2"},
    {"055", "ab2"},
    {"060", "{#ab}"},
    {"061", "{#abc}"},
    {"066", "{abc}"},
    {"070", "{#ab}"},
    {"071", "{#abc}"},
    {"072", "6ax2"},
    {"074", "az"},
    {"080", "6abx2"},
    {"082", "{^ab}2"},
    {"084", "6ab2"},
    {"086", "6az2"},
    {"088", "6az"},
    {"100", "6a{#bcdgq}{eu4}{!tfgklnp}"},
    {"110", "6a{#bcdgkn}{eu4}{!tdfghlkmnoprs}"},
    {"111", "6a{#bcdegnq}{u4}{!tfhklnps}"},
    {"130", "6a{#dfghklmnoprst}"},
    {"210", "6ab2"},
    {"222", "6ab"},
    {"240", "6a{#dfghklmnoprs}"},
    {"242", "6a{#bchnpy}"},
    {"243", "6a{#dfghklmnoprs}"},
    {"245", "6a{#bcfghknps}"},
    {"246", "6{i}{!abfghnp}5"},
    {"247", "6a{#bfghnpx}"},
    {"250", "6ab"},
    {"254", "6a"},
    {"255", "6abcdefg"},
    {"256", "6a"},
    {"257", "6a"},
    {"260", "63{#abcdefg}"},
    {"261", "6{#abdef}"},
    {"262", "6{#abckl}"},
    {"264", "63{#abc}"},
    {"270", "6{#abcdefghijklmnpqrz}4"},
    {"300", "63{#abcefg}"},
    {"306", "6a"},
    {"307", "6ab"},
    {"310", "6ab"},
    {"321", "6ab"},
    {"340", "63{#abcdefhi}"},
    {"342", "6{#abcdefghijklmnopqrstuvw}2"},
    {"343", "6{#abcdefghi}"},
    {"351", "63{#abc}"},
    {"352", "6{#abcdefgi}"},
    {"355", "6{#abcdefghj}"},
    {"357", "6{#abcg}"},
    {"362", "6az"},
    {"400", "6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vx}"},
    {"410", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vx}"},
    {"411", "6a{#bqdceng}{u4}{!tnfhklps}{#vx}"},
    {"440", "6a{#np}{#xv}"},
    {"490", "63{^alvx}"},
    {"500", "63a5"},
    {"501", "6a5"},
    {"502", "6a"},
    {"504", "6ab"},
    {"505", "6{#agrt}"},
    {"506", "63a{#bcde}5"},
    {"507", "6ab"},
    {"508", "6a"},
    {"510", "63a{#bcx}"},
    {"511", "6a"},
    {"513", "6ab"},
    {"514", "6a{#bcdefghijkm}"},
    {"515", "6a"},
    {"516", "6a"},
    {"518", "63a"},
    {"520", "63ab"},
    {"521", "63ab"},
    {"522", "6a"},
    {"524", "63a2"},
    {"525", "6a"},
    {"526", "6{i}{#abcdxz}5"},
    {"530", "63abcd"},
    {"533", "63a{#bcdefmn}7"},
    {"534", "63p{#atbmceflnzxk}"},
    {"535", "63a{#bcdg}"},
    {"536", "6a{#bcdefgh}"},
    {"538", "6a"},
    {"540", "63abcd5"},
    {"541", "63{#abcdefhno}5"},
    {"544", "63{#abcden}"},
    {"545", "6ab"},
    {"546", "63ab"},
    {"547", "6a"},
    {"550", "6a"},
    {"551", "6a{#bcdefghijklmnop}"},
    {"555", "63a{#bcd}"},
    {"556", "6az"},
    {"561", "63a5"},
    {"562", "63{#abcde}5"},
    {"565", "63a{#bcde}"},
    {"567", "6a"},
    {"580", "6a"},
    {"581", "63az"},
    {"583", "63a{#bcdefhijklnoxz}5"},
    {"584", "63ab5"},
    {"585", "63a5"},
    {"586", "63a"},
    {"600", "63a{#bcdgq}{eu4}{!tfgklmnoprs}{#vxyz}20"},
    {"610", "63a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}2"},
    {"611", "63a{#bqdceng}{u4}{!tnfhklps}{#vxyz}2"},
    {"630", "63a{#nplfksdhmorgt}{#vxyz}2"},
    {"650", "63a{#bcde}{#vxyz}2"},
    {"651", "63a{#vxyz}2"},
    {"653", "6a"},
    {"654", "{#abcvyz}23"},
    {"655", "63a{#bc}{#vxyz}25"},
    {"656", "63ak{#vxyz}2"},
    {"657", "63a{#vxyz}2"},
    {"658", "6a{#bcd}2"},
    {"700", "63a{#qbcdek}{u4}{!tkfghlmnoprsx}5"},
    {"710", "63a{#bcdgkn}{eu4}{!tfhldgknmoprsx}5"},
    {"711", "63a{#bqdceng}{u4}{!tnfhklpsx}5"},
    {"720", "6a{e4}"},
    {"730", "63a{#nplfksdhmorgtx}5"},
    {"740", "6a{#hnp}5"},
    {"752", "6abcd"},
    {"753", "6abc"},
    {"754", "6a2"},
    {"760", "67{#abcdghimnostwxy}"},
    {"762", "67{#abcdghimnostwxy}"},
    {"765", "67{#abcdghikmnorstuwxyz}"},
    {"767", "67{#abcdghikmnorstuwxyz}"},
    {"770", "67{#abcdghikmnorstuwxyz}"},
    {"772", "67{#abcdghikmnorstuwxyz}"},
    {"773", "673{#abdghikmnoprstuwxyz}"},
    {"774", "67{#abcdghikmnorstuwxyz}"},
    {"775", "67{#abcdefghikmnorstuwxyz}"},
    {"776", "67{#abcdghikmnorstuwxyz}"},
    {"777", "67{#abcdghikmnostwxy}"},
    {"780", "67{#abcdghikmnorstuwxyz}"},
    {"785", "67{#abcdghikmnorstuwxyz}"},
    {"786", "67{#abcdghijkmnorstuvwxyz}"},
    {"787", "67{#abcdghikmnorstuwxyz}"},
    {"800", "6a{#qbcdek}{u4}{!tkfghlmnoprs}v"},
    {"810", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}v"},
    {"811", "6a{#bqdceng}{u4}{!tnfhklps}v"},
    {"830", "63a{#nplfksdhmorgt}vx"},
    {"891", "9{638}{abcdefghijklmnouvwxyz}"},
};

}  // namespace

SubfieldOrderTable& Utf8MarcRecordClass::SubfieldOrderTableFor(std::string_view format) {
  // Every format with a table of its own is one letter; asked at each field
  // step, so decided on that letter.
  if (format.size() == 1) {
    switch (format[0]) {
      case 'A':
        return OrderRules_.SubfieldOrderTableA;
      case 'B': case 'D': case 'F': case 'M': case 'P': case 'S': case 'U':
        return OrderRules_.SubfieldOrderTableBib;
      case 'H':
        return OrderRules_.SubfieldOrderTableH;
      default:
        break;
    }
  }
  // Any other format, including the "O" the defaults use, formats of several letters and the empty
  // string, shares this one table.
  return OrderRules_.SubfieldOrderTableOther;
}

// Empties a format's table without the FldCount_ check SetSfdOrder makes. The generation bump
// keeps SelectSfdOrderRule from reusing a rule compiled from the old contents.
void Utf8MarcRecordClass::ClearSfdOrder(std::string_view format) {
  OrderRules_.Changed = true;
  SubfieldOrderTable& table = SubfieldOrderTableFor(format);
  table.Rules.clear();
  table.indexStale = true;
  ++OrderRules_.sfdOrderGeneration;
}

void Utf8MarcRecordClass::SetSfdOrder(std::string_view format, std::string_view tag, std::string_view instruction) {
  // Rules change only while the record holds no fields; otherwise the call is ignored, so with
  // fields present the built-in loaders leave their cleared table empty.
  if (FldCount_ != 0) return;
  SubfieldOrderTable& table = SubfieldOrderTableFor(format);
  SubfieldOrderRule* rule = nullptr;
  // A tag that already has a rule is reparsed in place and keeps its position in the table; a new
  // tag is appended at the end.
  for (SubfieldOrderRule& r : table.Rules) {
    if (r.Tag == tag) {
      rule = &r;
      break;
    }
  }
  if (rule == nullptr) {
    table.Rules.emplace_back();
    rule = &table.Rules.back();
  }
  rule->Tag = std::string(tag);
  rule->Elements.clear();
  rule->RepeatedCodes.clear();
  table.indexStale = true;
  ++OrderRules_.sfdOrderGeneration;

  // Parsing state: `open` while inside braces, `pending` collects the codes of the group in hand,
  // `kind` is that group's kind (0 plain, 1 after '#', '^' or '@', 2 after '!'), and `seen` holds
  // every code met inside braces so far. Example: "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}" gives
  // elements "6", "a", "bcdgkn" of kind 1, "eu4" of kind 0, "tfhldgknmoprs" of kind 2 and "vxyz"
  // of kind 1, with RepeatedCodes "dgkn".
  bool open = false;
  std::string pending;
  int kind = 0;
  std::string seen;
  // Each element taken resets the kind to 0, so a mark applies only to the group it opens.
  auto addElement = [&](std::string codes) {
    rule->Elements.push_back(SubfieldOrderElement{std::move(codes), kind});
    pending.clear();
    kind = 0;
  };
  for (size_t i = 0; i < instruction.size(); ++i) {
    const char c = instruction[i];
    if (c == '{') {
      // A group left open by a second '{' is closed here before the new one starts.
      if (!pending.empty()) addElement(pending);
      open = true;
      // The mark character is consumed, so it never becomes a code; any other first character
      // stays a code of a kind-0 group.
      if (i + 1 < instruction.size()) {
        const char mark = instruction[i + 1];
        if (mark == '#' || mark == '^' || mark == '@') {
          kind = 1;
          ++i;
        } else if (mark == '!') {
          kind = 2;
          ++i;
        }
      }
    } else if (c == '}') {
      // An empty group such as "{}" adds no element.
      if (!pending.empty()) addElement(pending);
      open = false;
    } else if (open) {
      pending.push_back(c);
      // Only codes inside braces are tracked. A code met again in a later group is recorded once
      // for each extra appearance, while single codes outside braces never count. ElementOfCode
      // uses this list for the title flag.
      if (seen.find(c) != std::string::npos) {
        rule->RepeatedCodes.push_back(c);
      } else {
        seen.push_back(c);
      }
    } else {
      // Outside braces each character is an element of its own, of kind 0, so "6a" gives two
      // elements.
      addElement(std::string(1, c));
    }
  }
  // An instruction that ends inside an open group still keeps that group.
  if (!pending.empty()) addElement(pending);
  // An empty instruction still gives the rule one element, with no codes.
  if (instruction.empty()) addElement(std::string());
}

// Each loader clears its table first, so rules set before for any format are dropped.
void Utf8MarcRecordClass::SetDefaultSfdOrders() {
  SetDefaultSfdOrderAuth();
  SetDefaultSfdOrderBib();
  SetDefaultSfdOrderHold();
  SetDefaultSfdOrderOther();
}

void Utf8MarcRecordClass::SetDefaultSfdOrderAuth() {
  ClearSfdOrder("A");
  for (const BuiltInRule& r : kAuthorityRules) SetSfdOrder("A", r.tag, r.instruction);
}

void Utf8MarcRecordClass::SetDefaultSfdOrderBib() {
  ClearSfdOrder("B");
  for (const BuiltInRule& r : kBibliographicRules) SetSfdOrder("B", r.tag, r.instruction);
}

void Utf8MarcRecordClass::SetDefaultSfdOrderHold() {
  ClearSfdOrder("H");
  // The holdings table gets a single rule, tag "999", whose only element is the catch-all of kind
  // 1; CompleteSfdOrderTable recognises it and adds no second one.
  SetSfdOrder("H", "999", "{#abcdefghijklmnopqrstuvwxyz0123456789}");
}

void Utf8MarcRecordClass::SetDefaultSfdOrderOther() {
  // "O" has no table of its own and lands in the shared table for other formats.
  ClearSfdOrder("O");
  SetSfdOrder("O", "999", "{#abcdefghijklmnopqrstuvwxyz0123456789}");
}

// A table that holds rules is completed as it stands. An empty one is filled with its format's
// built-ins instead, and those are completed when SelectSfdOrderRuleFromTable first uses them.
void Utf8MarcRecordClass::PrepareSfdOrderTable(std::string_view format) {
  SubfieldOrderTable& table = SubfieldOrderTableFor(format);
  if (table.Count() > 0) {
    CompleteSfdOrderTable(table);
  } else if (format == "A") {
    SetDefaultSfdOrderAuth();
  } else if (IsBibliographicFormat(format)) {
    SetDefaultSfdOrderBib();
  } else if (format == "H") {
    SetDefaultSfdOrderHold();
  } else {
    SetDefaultSfdOrderOther();
  }
}

void Utf8MarcRecordClass::CompleteSfdOrderTable(SubfieldOrderTable& table) {
  // A table whose last rule is "XXX" counts as completed, so completion runs once per filling; the
  // fallback always goes last.
  if (table.Count() > 0 && table.Rules.back().Tag == "XXX") return;
  for (SubfieldOrderRule& rule : table.Rules) {
    // Each rule gets a trailing catch-all element of kind 1 unless its last element already is one
    // (kind 1 or 2 with exactly kCatchAllCodes). Lowercase letters and digits the rule does not
    // list then fall into one unordered group at its end.
    const bool endsWithCatchAll = !rule.Elements.empty() &&
                                  (rule.Elements.back().Kind == 1 || rule.Elements.back().Kind == 2) &&
                                  rule.Elements.back().Codes == kCatchAllCodes;
    if (!endsWithCatchAll) rule.Elements.push_back(SubfieldOrderElement{kCatchAllCodes, 1});
  }
  // The fallback rule is the table's last entry, number Count(), which SelectSfdOrderRuleFromTable
  // takes for any tag without a rule.
  SubfieldOrderRule fallback;
  fallback.Tag = "XXX";
  fallback.Elements.push_back(SubfieldOrderElement{kCatchAllCodes, 1});
  table.Rules.push_back(std::move(fallback));
  // The appended elements and rule invalidate the indexes and any compiled rule chosen before.
  table.indexStale = true;
  ++OrderRules_.sfdOrderGeneration;
}

namespace {

// The element of a code in a rule: the lowest one that lists it (and, with
// the title flag on a repeated code, also lists "t"); the last one otherwise.
int ElementOfCode(const SubfieldOrderRule& rule, char code, bool titleFlag) {
  // Example in the completed bibliographic 110 rule: "d" is found in element 2 ("bcdgkn"). With
  // the title flag on, "d", being repeated, skips that element and lands in element 4
  // ("tfhldgknmoprs"), the first that lists both "d" and "t".
  const int highest = rule.HighestElement();
  const bool repeated = titleFlag && rule.RepeatedCodes.find(code) != std::string::npos;
  for (int e = 0; e < highest; ++e) {
    const std::string& codes = rule.Elements[static_cast<size_t>(e)].Codes;
    if (codes.find(code) == std::string::npos) continue;
    if (repeated && codes.find('t') == std::string::npos) continue;
    return e;
  }
  return highest;
}

int PositionInElement(const SubfieldOrderRule& rule, int element, char code) {
  // A negative element has no codes to look in, so the position is 0.
  if (element < 0) return 0;
  const size_t p = rule.Elements[static_cast<size_t>(element)].Codes.find(code);
  // Positions count from 1 so that 0 means absent: "d" in "bcdgkn" is at 3.
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::shared_ptr<const CompiledSfdOrderRule> CompileSfdOrderRule(const SubfieldOrderRule& rule) {
  // For every octet the compiled rule records whether the rule repeats that code, and its element
  // and position both with and without the title flag, so the placement test only indexes arrays.
  auto compiled = std::make_shared<CompiledSfdOrderRule>();
  compiled->rule = rule;
  for (int octet = 0; octet < 256; ++octet) {
    const char code = static_cast<char>(octet);
    const auto i = static_cast<size_t>(octet);
    compiled->repeated[i] = rule.RepeatedCodes.find(code) != std::string::npos;
    compiled->element[i] = ElementOfCode(rule, code, false);
    compiled->titleElement[i] = ElementOfCode(rule, code, true);
    // Each position is looked up in the element chosen under the same flag, so two codes mapped to
    // one element can be compared by position.
    compiled->position[i] = PositionInElement(rule, compiled->element[i], code);
    compiled->titlePosition[i] = PositionInElement(rule, compiled->titleElement[i], code);
  }
  return compiled;
}

// The number of a tag of three digits; -1 for any other tag.
int TagNumber(std::string_view tag) {
  // Three digits give 0 to 999, which fits the table's 1000-slot number index.
  if (tag.size() != 3) return -1;
  int number = 0;
  for (const char c : tag) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

const SubfieldOrderRule& Utf8MarcRecordClass::CurrentSfdOrderRule() const {
  // Before any rule is selected, callers get an empty rule instead of a dangling reference.
  static const SubfieldOrderRule kNone;
  return OrderRules_.currentSfdOrderRule ? OrderRules_.currentSfdOrderRule->rule : kNone;
}

void Utf8MarcRecordClass::SelectSfdOrderRule(std::string_view tag) {
  SubfieldOrderTable& table = SubfieldOrderTableFor(MarcRecordFormat_);
  const int number = TagNumber(tag);
  // Each step to a field comes here. While the table the current rule came
  // from is unchanged (it was completed and indexed then), a tag of digits
  // finds its entry by number, and an entry already compiled is taken as it
  // is; a tag of other characters is compared with the one that selected
  // the rule. Anything else is worked out from the table.
  if (OrderRules_.currentRuleTable == &table && OrderRules_.currentRuleGeneration == OrderRules_.sfdOrderGeneration) {
    if (number >= 0) {
      // Entries count from 1. A 0 in the number index means there is no rule for that number, and
      // entry Count() is then the "XXX" fallback that completion put last.
      const int byNumber = table.indexByNumber[static_cast<size_t>(number)];
      const int entry = byNumber != 0 ? byNumber : table.Count();
      if (entry == OrderRules_.currentRuleEntry) return;
      // The compiled cache counts from 0. An entry not compiled yet falls through to
      // SelectSfdOrderRuleFromTable, which compiles it and stores it in this slot.
      if (const std::shared_ptr<const CompiledSfdOrderRule>& slot = table.compiled[static_cast<size_t>(entry - 1)]) {
        OrderRules_.currentSfdOrderRule = slot;
        OrderRules_.currentRuleEntry = entry;
        OrderRules_.currentRuleByName = false;
        return;
      }
    } else if (OrderRules_.currentRuleByName && tag == OrderRules_.currentRuleTag) {
      return;
    }
  }
  SelectSfdOrderRuleFromTable(table, tag, number);
}

void Utf8MarcRecordClass::SelectSfdOrderRuleFromTable(SubfieldOrderTable& table, std::string_view tag, int number) {
  // Completing first makes Count() the fallback entry. On a table already completed this returns
  // at once and leaves the generation as it is.
  CompleteSfdOrderTable(table);
  // The indexes are rebuilt only after a change marked them stale. The rebuild also drops every
  // compiled rule, so no slot holds a rule compiled from older contents.
  if (table.indexStale) {
    table.index.clear();
    table.indexByNumber.assign(1000, 0);
    // The last rule, the fallback, is left out of both indexes; a tag "XXX", or any tag without a
    // rule, reaches it as Count().
    for (int i = 0; i + 1 < table.Count(); ++i) {
      const std::string& ruleTag = table.Rules[static_cast<size_t>(i)].Tag;
      // The first rule of a tag is the one found, in both indexes.
      if (table.index.emplace(ruleTag, i + 1).second && TagNumber(ruleTag) >= 0) {
        table.indexByNumber[static_cast<size_t>(TagNumber(ruleTag))] = i + 1;
      }
    }
    table.compiled.assign(table.Rules.size(), nullptr);
    table.indexStale = false;
  }
  // Example in the bibliographic table: "245" is found through indexByNumber[245]. "999" has no
  // rule there, and neither has a non-digit tag missing from the name index, so both take entry
  // Count(), the fallback.
  int entry = table.Count();
  if (number >= 0) {
    if (const int byNumber = table.indexByNumber[static_cast<size_t>(number)]; byNumber != 0) entry = byNumber;
  } else if (const auto found = table.index.find(std::string(tag)); found != table.index.end()) {
    entry = found->second;
  }
  // The tag is kept only where it is no number: the entry is what counts.
  OrderRules_.currentRuleByName = number < 0;
  if (number < 0) OrderRules_.currentRuleTag.assign(tag);
  // The same entry of the same table, unchanged since it was compiled, is kept as it stands.
  if (OrderRules_.currentRuleTable == &table && OrderRules_.currentRuleEntry == entry &&
      OrderRules_.currentRuleGeneration == OrderRules_.sfdOrderGeneration) {
    return;
  }
  // Compiled lazily into the table's slot, then shared: the current rule holds its own reference,
  // so it outlives the slot being dropped by a later rebuild.
  std::shared_ptr<const CompiledSfdOrderRule>& slot = table.compiled[static_cast<size_t>(entry - 1)];
  if (!slot) slot = CompileSfdOrderRule(table.Rules[static_cast<size_t>(entry - 1)]);
  OrderRules_.currentSfdOrderRule = slot;
  OrderRules_.currentRuleTable = &table;
  OrderRules_.currentRuleEntry = entry;
  // Recording the generation lets SelectSfdOrderRule take its shortcut until a table changes.
  OrderRules_.currentRuleGeneration = OrderRules_.sfdOrderGeneration;
}

int Utf8MarcRecordClass::SfdPlacement(int fieldIndex, int sfdIndex) {
  // 0 means the subfield stands where the current rule allows. It is also the answer when order is
  // ignored or either index is out of range.
  if (IgnoreSfdOrder_) return 0;
  if (fieldIndex < 0 || fieldIndex >= FldCount_) return 0;
  const FieldEntry& f = Fields_[static_cast<size_t>(fieldIndex)];
  if (sfdIndex < 0 || sfdIndex > f.HighestSubfield) return 0;
  const SubfieldEntry& s = f.Subfields[static_cast<size_t>(sfdIndex)];
  // Only the first character of a code is looked up; an empty code is treated as octet 0.
  const char c = s.Code.empty() ? '\0' : s.Code[0];

  bool titleFlag = false;
  // The title flag is worked out only for a code the rule repeats. It is set when a live "t"
  // subfield stands earlier in the same field. Example in bibliographic 100: a "g" after a "t" is
  // judged within the title group rather than the "bcdgq" group.
  if (c != '\0' && OrderRules_.currentSfdOrderRule && OrderRules_.currentSfdOrderRule->repeated[static_cast<unsigned char>(c)]) {
    // The walk follows the NextSubfield chain from the field's first subfield. It stops at this
    // subfield, at the end of the chain, or at an index out of range.
    for (int i = f.FirstSubfield; i >= 0 && i <= f.HighestSubfield && i != sfdIndex;
         i = f.Subfields[static_cast<size_t>(i)].NextSubfield) {
      const SubfieldEntry& e = f.Subfields[static_cast<size_t>(i)];
      if (e.Deleted) continue;
      LetEventsRun();
      if (e.Code == "t") {
        titleFlag = true;
        break;
      }
    }
    // Both flags are cleared on this path only, whether or not a "t" was found.
    SfdAtTop_ = SfdAtBottom_ = false;
  }
  return SfdPlacementWithTitleFlag(f, sfdIndex, titleFlag);
}

// The placement test once the title flag is known.
int Utf8MarcRecordClass::SfdPlacementWithTitleFlag(const FieldEntry& f, int sfdIndex, bool titleFlag) const {
  // Returns -1 when the subfield belongs before its previous one, 1 when it belongs after its next
  // one, and 0 otherwise. With no rule selected nothing is judged.
  if (!OrderRules_.currentSfdOrderRule) return 0;
  const CompiledSfdOrderRule& compiled = *OrderRules_.currentSfdOrderRule;
  const std::array<int, 256>& elementOf = titleFlag ? compiled.titleElement : compiled.element;
  const std::array<int, 256>& positionOf = titleFlag ? compiled.titlePosition : compiled.position;
  const std::vector<SubfieldOrderElement>& elements = compiled.rule.Elements;
  const SubfieldEntry& s = f.Subfields[static_cast<size_t>(sfdIndex)];
  const auto c = static_cast<unsigned char>(s.Code.empty() ? '\0' : s.Code[0]);
  const int k = elementOf[c];
  // A subfield stands too late when its element comes before the previous subfield's. Within one
  // element past the first, a kind-0 element also needs rising positions, a kind-1 element takes
  // its codes in any order, and in a kind-2 element the first code may follow no other code of
  // that element. Example in bibliographic 100: "e" right after "u" gives -1, and so does "t"
  // right after "f".
  if (s.PreviousSubfield != -1) {
    const SubfieldEntry& pe = f.Subfields[static_cast<size_t>(s.PreviousSubfield)];
    // A previous subfield with an empty code sets no bound.
    if (!pe.Code.empty()) {
      const auto p = static_cast<unsigned char>(pe.Code[0]);
      const int j = elementOf[p];
      if (k < j) return -1;
      if (k == j && k >= 1) {
        const SubfieldOrderElement& el = elements[static_cast<size_t>(k)];
        if (el.Kind == 0 && positionOf[c] < positionOf[p]) return -1;
        if (el.Kind == 2 && c != p && !el.Codes.empty() && static_cast<char>(c) == el.Codes[0]) return -1;
      }
    }
  }
  // The last subfield, or one followed by an empty code, has no bound after it.
  if (s.NextSubfield == -1) return 0;
  const SubfieldEntry& ne = f.Subfields[static_cast<size_t>(s.NextSubfield)];
  if (ne.Code.empty()) return 0;
  const auto n = static_cast<unsigned char>(ne.Code[0]);
  const int m = elementOf[n];
  // This mirrors the test against the previous subfield. It gives 1 for an element after the next
  // subfield's, a higher position in a kind-0 element, or a kind-2 element whose first code comes
  // next after another of its codes. Example: "u" right before "e" in bibliographic 100 gives 1.
  if (k > m) return 1;
  if (k == m && k >= 1) {
    const SubfieldOrderElement& el = elements[static_cast<size_t>(k)];
    if (el.Kind == 0 && positionOf[c] > positionOf[n]) return 1;
    if (el.Kind == 2 && n != c && !el.Codes.empty() && static_cast<char>(n) == el.Codes[0]) return 1;
  }
  return 0;
}

}  // namespace tamsel
