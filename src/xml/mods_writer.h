#pragma once
// The MODS 3.2 document of a bibliographic record, written in one pass by
// its sections, each appending to the one document text; and the name
// element writers that the related items share.
#include <string>
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

// What every section works with: the record (its cursor moves freely), the
// form-5 flag and the document text.
struct ModsContext {
  Utf8MarcRecordClass& r;
  bool bForm5;
  std::string& out;
};

// The whole document, declaration included.
std::string ModsDocument(Utf8MarcRecordClass& record, bool bForm5);

// Sections, in document order.
void ModsTitles(ModsContext& c);
void ModsNames(ModsContext& c);
void ModsTypeOfResource(ModsContext& c);
void ModsGenres(ModsContext& c);
void ModsOriginInfo(ModsContext& c);
void ModsLanguage(ModsContext& c);
void ModsPhysicalDescription(ModsContext& c);
void ModsAbstractsContentsAudience(ModsContext& c);
void ModsNotes(ModsContext& c);
void ModsSubjects(ModsContext& c);
void ModsClassification(ModsContext& c);
void ModsRelatedItems(ModsContext& c);
void ModsIdentifiers(ModsContext& c);
void ModsLocationsAndAccess(ModsContext& c);
void ModsRecordInfo(ModsContext& c);

// One name element of the current field appended to sOut (after
// crlfTabTab), or nothing when the field has no $a. sRole "" for none (the
// personal writer then takes $e), sType "" for no type, sAuthority "" for no
// authority.
void XmlModsAssembleNamePersonal(Utf8MarcRecordClass& record, std::string& sOut, std::string_view sRole,
                                 std::string_view sType, std::string_view crlfTabTab, std::string_view sAuthority);
void XmlModsAssembleNameCorporate(Utf8MarcRecordClass& record, std::string& sOut, std::string_view sRole,
                                  std::string_view sType, std::string_view crlfTabTab, std::string_view sAuthority);
void XmlModsAssembleNameConference(Utf8MarcRecordClass& record, std::string& sOut, std::string_view sRole,
                                   std::string_view sType, std::string_view crlfTabTab, std::string_view sAuthority);
// Appends crlfTabTab and a name element holding sField (nothing when it is
// empty), with the role first.
void XmlModsAssembleNameGeneric(std::string& sOut, std::string_view sField, std::string_view sType,
                                std::string_view sRole, std::string_view crlfTabTab, std::string_view sAuthority);

// The genre elements that follow from the fixed fields, appended to sOut.
std::string XmlRecordOutGenreSection(Utf8MarcRecordClass& record, std::string& sOut, std::string_view crlfTabTab);

// The text in front of an object number in the "Handle" identifier; "" by
// default. A plain setting of the program.
const std::string& HandleUrlPrefix();
void SetHandleUrlPrefix(std::string_view value);

}  // namespace tamsel
