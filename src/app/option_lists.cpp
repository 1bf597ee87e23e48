/*
 * Reads the two lists the Options dialog offers through pass-through queries on the session's
 * reader. Each loader clears its list and failure first. A true result therefore means a complete
 * list, and false means an empty list with failure filled in, except for the empty-operator case.
 * Failure turns any std::exception thrown while reading into a headed message and marks whether
 * the catalogue was only busy or silent.
 */
#include "app/option_lists.h"

#include <algorithm>

#include "app/catalogue_not_now.h"
#include "app/pass_through_query.h"
#include "catalogue/catalogue_text.h"
#include "platform/numeric_value.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// A RaisedError gives its Description; any other exception gives what().
std::string ErrorText(const std::exception& error) {
  if (const auto* raised = dynamic_cast<const RaisedError*>(&error)) return raised->Description();
  return error.what();
}

ListReadFailure Failure(std::string_view heading, const std::exception& error) {
  ListReadFailure failure;
  failure.Words = ErrorText(error);
  failure.Message = std::string(heading) + "\n\n" + failure.Words;
  // NotNow lets callers keep stored choices instead of reporting the definition as wrong.
  failure.NotNow = CatalogueNotNow(error);
  return failure;
}

}  // namespace

bool LoadOwningLibraries(CatalogueSession& session, std::vector<OwningLibraryEntry>& list, ListReadFailure& failure) {
  list.clear();
  failure = ListReadFailure{};
  ZerudidReaderClass7& reader = session.Reader();
  try {
    PassThroughQuery query(reader, session.SharedResultSet,
                           "SELECT LIBRARY_ID, LIBRARY_NAME FROM " + reader.TableNamePrefix() +
                               "LIBRARY ORDER BY LIBRARY_NAME");
    while (query.Next()) {
      OwningLibraryEntry row;
      row.LibraryIdText = query.Column(1);
      row.LibraryName = query.Column(2);
      // ItemIndex is the row's position in name order, which is the order the list box shows; the
      // presenter maps selected items back to LIBRARY_ID through it.
      row.ItemIndex = static_cast<int>(list.size());
      list.push_back(std::move(row));
    }
  } catch (const std::exception& error) {
    // Rows read before the failure are no list.
    list.clear();
    failure = Failure("Severe problem encountered while retrieving a list of Zerudid owning libraries:", error);
    return false;
  }
  return true;
}

bool LoadHappeningLocations(CatalogueSession& session, std::string_view operatorId,
                            std::vector<HappeningLocationEntry>& list, ListReadFailure& failure) {
  list.clear();
  failure = ListReadFailure{};
  // Here failure stays empty, so callers tell this case from an error by an empty Message.
  if (operatorId.empty()) return false;
  ZerudidReaderClass7& reader = session.Reader();
  try {
    const std::string prefix = reader.TableNamePrefix();
    // Each nesting level uses its own result set (shared, policy locations, location row), since
    // the outer query is still being stepped through while the inner ones run.
    PassThroughQuery profiles(reader, session.SharedResultSet,
                              "SELECT CAT_PROFILE_ID FROM " + prefix + "CAT_OPERATOR WHERE OPERATOR_ID = '" +
                                  SqlQuoted(operatorId) + "'");
    // taken holds each location id already added, each followed by a blank, after one leading
    // blank. After ids 12 and 7 it is " 12 7 ", so searching for " 12 " finds 12 but not 112 or
    // 120. This keeps a location reached through several profiles from being listed twice.
    std::string taken = " ";
    while (profiles.Next()) {
      const std::string profile = profiles.Column(1);
      // The profile id comes from the catalogue; only its number goes back in.
      PassThroughQuery locations(reader, session.PolicyLocationsResultSet,
                                 "SELECT T1.LOCATION_ID FROM " + prefix + "CAT_SECURITY_LOCS T1, " + prefix +
                                     "CAT_POLICY_LOCS T2 WHERE T1.CAT_PROFILE_ID = " +
                                     std::to_string(ValInt(profile)) +
                                     " AND T2.LOCATION_ID = T1.LOCATION_ID AND T2.CATALOGING_LOCATION = 'Y'");
      while (locations.Next()) {
        const int id = ValInt(locations.Column(1));
        const std::string key = std::to_string(id) + " ";
        if (taken.find(" " + key) != std::string::npos) continue;
        taken += key;
        PassThroughQuery location(reader, session.LocationRowResultSet,
                                  "SELECT LOCATION_ID, LOCATION_CODE, LOCATION_NAME, LOCATION_DISPLAY_NAME FROM " +
                                      prefix + "LOCATION WHERE LOCATION_ID = " + std::to_string(id));
        // A location id with no LOCATION row adds nothing; code and name are joined by a blank and
        // trimmed, so an empty code leaves only the name.
        if (location.Next()) {
          list.push_back({ValInt(location.Column(1)), Trim(location.Column(2) + " " + location.Column(3))});
        }
      }
    }
  } catch (const std::exception& error) {
    list.clear();
    failure = Failure("Severe error encountered while retrieving a list of Zerudid 'happening' locations:", error);
    return false;
  }
  // Sorted by plain string comparison once all profiles are read; stable_sort keeps equal texts in
  // the order the profiles gave them.
  std::stable_sort(list.begin(), list.end(), [](const HappeningLocationEntry& a, const HappeningLocationEntry& b) {
    return a.Text < b.Text;
  });
  return true;
}

}  // namespace tamsel
