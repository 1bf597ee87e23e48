#pragma once
// The occurrence numbers of a base record's $6 links, given once at the end
// of a transfer in the numbering that a second transfer keeps.
namespace tamsel {

class Utf8MarcRecordClass;

// The highest $6 occurrence number of the record (0 when none): new links
// take the numbers above it until the transfer numbers them for good.
int HighestOccurrenceNumber(const Utf8MarcRecordClass& record);

// Numbers the record's links from 01 in record order when the transfer gave
// out new link numbers (numbers above `highestBefore`, the highest when it
// began) or the lowest number above 0 is above 1; a $6 without a hyphen
// anywhere leaves every number as it is, and occurrence 00 (an 880 without a
// regular field) stays.
//
// A regular field and its 880 keep one number: the 880 whose $6 names the
// field's tag and number, or else, when no 880 names it, the 880 of the same
// number whose tag names no field (a "500 $6880-21." and its
// "880 $6998-21/$1"). Only the digits of the number change; what follows
// them (".", "/(N", "/$1") stays.
//
// Numbered so, the record keeps its numbers through a second transfer with
// the same remove list: the fields that list takes away come back in the same
// places, and the numbering depends on nothing but those places.
//
struct LinkNumbering {
  bool Rewritten = false;      // some $6 got another number
  bool OwnRenumbered = false;  // a link the record held before the transfer
                               // did (new links' numbers are the transfer's
                               // own to give)
};
LinkNumbering NumberLinks(Utf8MarcRecordClass& record, int highestBefore);

}  // namespace tamsel
