/*
 * Reads every catalogue location through a pass-through query and formats one location as a
 * list-box item.
 */
#include "app/location_table.h"

#include "app/pass_through_query.h"
#include "platform/numeric_value.h"

namespace tamsel {

std::string LocationItemText(const LocationEntry& location) {
  return location.LocationCode + " " + location.LocationDisplayName + " [" + std::to_string(location.LocationId) +
         "]";
}

std::vector<LocationEntry> ReadAllLocations(ZerudidReaderClass7& reader, int& resultSet) {
  // The table name is built from the reader's table-name prefix; the ORDER BY puts the rows in
  // upper-case code order.
  const std::string sql = "SELECT LOCATION_CODE, LOCATION_NAME, LOCATION_DISPLAY_NAME, LOCATION_ID, LIBRARY_ID  FROM " +
                          reader.TableNamePrefix() + "LOCATION  ORDER BY UPPER(LOCATION_CODE)";
  PassThroughQuery query(reader, resultSet, sql);
  std::vector<LocationEntry> locations;
  while (query.Next()) {
    LocationEntry row;
    row.LocationCode = query.Column(1);
    row.LocationName = query.Column(2);
    row.LocationDisplayName = query.Column(3);
    // Column numbers start at 1; ValInt converts the id columns from text.
    row.LocationId = ValInt(query.Column(4));
    row.LibraryId = ValInt(query.Column(5));
    locations.push_back(std::move(row));
  }
  return locations;
}

}  // namespace tamsel
