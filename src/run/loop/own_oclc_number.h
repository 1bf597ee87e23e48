#pragma once
// Whether a catalogue record that an OCLC record's numbers found is that
// OCLC record's to change. The transfer gives the record the OCLC record's
// primary number in place of its own; the record is the OCLC record's when
// its own number is that number, one the OCLC record cancelled (a record held
// under a cancelled number takes the number that replaced it, and keeps the
// old one as the cancelled-number option says), or none. A record that holds
// another current number, one the OCLC record does not cancel, is another
// OCLC record's, met only through a number the two hold alike (a cancelled
// number both cancelled, or the OCLC record's own number that the record
// holds as cancelled): it would lose its own number to another's.
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

class Utf8MarcRecordClass;

// The digits of an OCLC number as the search compares them, when they are
// a number the transfer would write (a digit other than zeros); "" else.
std::string OclcNumberDigits(std::string_view text);

// The texts of every subfield of 019 field texts joined by line feeds,
// whatever its code: the numbers the search reads as cancelled.
std::vector<std::string_view> Collected019Subfields(std::string_view collected019Fields);

// The record's own OCLC number, as digits: that of the first $a of its first
// 035 whose first $a holds an "(OCoLC)" number, the one the transfer
// rewrites; "" when it has none.
std::string OwnOclcNumber(const Utf8MarcRecordClass& record);

// The catalogue record's own number when it is another OCLC record's (see
// above) than the one whose primary number and 019 field texts (joined by
// line feeds) are given; "" when the record is this OCLC record's.
std::string AnotherCurrentOclcNumber(const Utf8MarcRecordClass& catalogueRecord, std::string_view primaryOclcNumber,
                                     std::string_view collected019Fields);

}  // namespace tamsel
