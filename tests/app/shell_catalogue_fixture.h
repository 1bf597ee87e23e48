#pragma once
// A test catalogue with the rows the shell reads: libraries, locations, an
// operator with a cataloguing profile and its cataloguing locations.
#include <set>
#include <string>

#include "reader_fixture.h"

namespace tamsel::testing {

class ShellCatalogueTest : public ReaderTest {
 protected:
  void AddRows() override {
    ReaderTest::AddRows();
    AddLibrary(3, "Law library");
    AddLibrary(17, "Main library");
    AddLibrary(9, "Science library");
    AddLocation(12, "MAIN", "Main stacks", "Main stacks", 17);
    AddLocation(57, "WEB", "Online", "Online", 17);
    AddLocation(30, "ART", "Art library", "Art library", 3);
    AddLocation(31, "MICRO", "Microforms", "Microforms", 17);
    AddOperator("cat1", 1);
    AllowLocation(1, 12);
    AllowLocation(1, 30);
    AllowLocation(1, 57, "N");
  }

  void AddLibrary(long long id, const std::string& name) {
    writer_->Insert("LIBRARY", {"LIBRARY_ID", "LIBRARY_NAME"}, {id, name});
  }
  void AddLocation(long long id, const std::string& code, const std::string& name, const std::string& display,
                   long long library) {
    writer_->Insert("LOCATION", {"LOCATION_ID", "LOCATION_CODE", "LOCATION_NAME", "LOCATION_DISPLAY_NAME", "LIBRARY_ID"},
                    {id, code, name, display, library});
  }
  // The operator, and its profile (one that may update bibliographic
  // records) when the profile is new: the operator can then sign on.
  void AddOperator(const std::string& id, long long profile) {
    writer_->Insert("CAT_OPERATOR", {"OPERATOR_ID", "CAT_PROFILE_ID"}, {id, profile});
    if (!profiles_.insert(profile).second) return;
    writer_->Insert("CAT_PROFILE", {"CAT_PROFILE_ID", "CAT_PROFILE_NAME", "BIB_UPDATE"},
                    {profile, "Profile " + std::to_string(profile), std::string("Y")});
  }
  // The location in the profile, a cataloguing location unless told otherwise.
  void AllowLocation(long long profile, long long location, const std::string& cataloguing = "Y") {
    writer_->Insert("CAT_SECURITY_LOCS", {"CAT_PROFILE_ID", "LOCATION_ID"}, {profile, location});
    writer_->Insert("CAT_POLICY_LOCS", {"LOCATION_ID", "CATALOGING_LOCATION"}, {location, cataloguing});
  }

 private:
  std::set<long long> profiles_;
};

}  // namespace tamsel::testing
