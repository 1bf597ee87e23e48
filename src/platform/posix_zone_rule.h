#pragma once
// Whether a text is a time zone rule written as POSIX writes TZ values
// that name no zone file: a standard name and offset, and optionally a
// daylight name, its offset and the rule of the days it begins and ends
// ("GMT0BST,M3.5.0/1,M10.5.0", "<+0330>-3:30", "XST-9XDT-10,J1/0,J349/00:30:00").
//
//   rule   := std offset [dst [offset] [',' date ['/' time] ',' date ['/' time]]]
//   name   := three or more letters | '<' three or more of letters, digits, '+', '-' '>'
//   offset := ['+'|'-'] hh [':' mm [':' ss]]          hours 0-24
//   time   := ['+'|'-'] hh [':' mm [':' ss]]          hours 0-167
//   date   := 'J' n (1-365) | n (0-365) | 'M' m '.' w '.' d (m 1-12, w 1-5, d 0-6)
//
// The whole text must be read so: a rule with anything after it, or a
// part missing, is no rule (the C library would take part of it and make
// up the rest, or take it as UTC).
#include <string_view>

namespace tamsel {

bool IsPosixZoneRule(std::string_view text);

}  // namespace tamsel
