#pragma once
// The occurrence numbers of a base record's $6 links, given once at the end
// of a transfer in the numbering that a second transfer keeps.
namespace tamsel {

class Utf8MarcRecordClass;

// The highest $6 occurrence number of the record (0 when none): new links
// take the numbers above it until the transfer numbers them for good.
int HighestOccurrenceNumber(const Utf8MarcRecordClass& record);

// Gives the links the transfer made (numbers above `highestBefore`, the
// highest when it began) their numbers for good: each the lowest number no
// other link of the record holds, in record order. The links the record
// held keep their numbers. A record whose links began above 01
// (`lowestBefore`, the lowest number above 0 as read) is numbered anew from
// 01 in record order, its own links too. A $6 without a hyphen anywhere
// leaves every number as it is, and occurrence 00 (an 880 without a
// regular field) stays.
//
// A regular field and its 880 keep one number: the 880 whose $6 names the
// field's tag and number, or else, when no 880 names it, the 880 of the same
// number whose tag names no field (a "500 $6880-21." and its
// "880 $6998-21/$1"). Only the digits of the number change; what follows
// them (".", "/(N", "/$1") stays.
//
// Numbered so, the record keeps its numbers through a second transfer with
// the same remove list: the fields that list takes away free their numbers,
// and come back in the same places to take them again.
//
struct LinkNumbering {
  bool Rewritten = false;      // some $6 got another number
  bool OwnRenumbered = false;  // a link the record held before the transfer
                               // did (new links' numbers are the transfer's
                               // own to give)
};
LinkNumbering NumberLinks(Utf8MarcRecordClass& record, int highestBefore, int lowestBefore);

}  // namespace tamsel
