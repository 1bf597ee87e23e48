#pragma once
// Finds the catalogue's records that hold given control numbers (001) in the
// records themselves, as they stand, whoever wrote them: the library's
// client, an older loader or run, plain SQL. No index row is trusted, since
// no other writer keeps one.
//
// One statement per kind reads, of every record of the kind, only what its
// first segment says of its 001, whatever the number of numbers asked for:
// they go to the database as one bound value, which the statement cuts
// apart and looks each record's 001 up in. The database finds the directory entry
// among the first entries and compares the field's octets with the numbers,
// giving back only the numbers of the records that hold one. Those are then
// read whole and their 001 and 003 taken from the whole text, as the loader
// takes those of its own records; so are records whose first segment cannot
// settle the question (a 001 further down a long directory, a directory
// longer than the segment, a damaged leader, a directory or a 001 that does
// not end with a field terminator where the base address or its entry
// says, a 001 entry that places anything but a field whole, a 001 whose
// field the segment does not hold whole), and those whose first field,
// another field than the 001 as its entry places it, is one of the numbers
// (the entry may be damaged). A sound record whose fields stand in another
// order than their entries, as ISO 2709 allows, is told from its first
// segment where that holds its 001. The
// numbers go as one value as long as they are
// together, each after its length, however long one of them is. Memory
// holds the numbers asked for and the records found, never the catalogue's
// records. A stop asked
// while the statement reads ends it (StatementCancelled, through the
// writer's canceller).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "catalogue/catalogue_control_numbers.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/control_number_holders.h"

namespace tamsel {

// How many directory entries the statement looks at for a 001 tag.
inline constexpr std::size_t kEntriesLookedAt = 4;

// How the records are found: through the statement over their first
// segments, or by reading every record of the kind whole (on an engine
// whose octet functions are not known here; the scan finds what it finds).
enum class HoldersReading { FirstSegments, WholeRecords };

// Hands `each` the number, 001 and 003 (blanks trimmed) of every record of
// the kind numbered below `below` that has its master row and whose 001
// (blanks trimmed) is one of `numbers`; stray rows of a record that has no
// master row are no record. Each record once, in no set order. A record
// whose first field holds one of the numbers, and whose 001 as its
// directory places it does not, goes to `unreadable` instead, when given,
// with the damage: it cannot be read as it stands (its leader or directory
// damaged, its ends not where they should be), or its 001 entry does not
// place that first field (its length or start damaged). Gives the number
// of records read whole.
std::size_t ForEachRecordHolding(
    CatalogueWriter& writer, LoadedKind kind, const std::unordered_set<std::string>& numbers, long below,
    const std::function<void(long id, std::string_view f001, std::string_view f003)>& each,
    const std::function<void(long id, std::string_view f001, ControlNumberHolders::Damage damage)>& unreadable = {},
    HoldersReading reading = HoldersReading::FirstSegments);

}  // namespace tamsel
