// The zone whose clock the program keeps: what TZ names, when the system
// reads it as a zone (a zone file, or a POSIX rule), and what it says of one
// it cannot read, which the C library would take as UTC without a word.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/posix_zone_rule.h"
#include "platform/time_zone_in_use.h"
#include "scoped_environment.h"
#include "scoped_temp_folder.h"
#include "zone_file_events.h"

namespace tamsel::testing {
namespace {

// TZ set for the length of a case (nullptr: not set).
TimeZoneInUse ZoneWith(const char* tz) {
  const ScopedEnvironment set("TZ", tz);
  return TimeZoneOfTheClock();
}

TEST(TimeZoneInUse, AZoneTheSystemReadsIsKeptAndOneItCannotIsSaidWithItsName) {
  const struct {
    const char* tz;
    bool known;
    std::string words;  // found in what is said of a zone not known
  } cases[] = {
      {"Europe/London", true, ""},
      {":Europe/London", true, ""},
      {"right/Europe/London", true, ""},
      {"UTC", true, ""},
      {"/usr/share/zoneinfo/Asia/Tokyo", true, ""},
      {"GMT0BST,M3.5.0/1,M10.5.0", true, ""},
      {"<+0330>-3:30", true, ""},
      {"XST-9XDT-10,J1/0,J349/00:30:00", true, ""},
      {"EST5EDT4,M3.2.0/2,M11.1.0/2", true, ""},
      {"GMT+3", true, ""},
      {"Europe/Londn", false,
       "The time zone TZ names (\"Europe/Londn\") is not one this system knows: the zone file "
       "/usr/share/zoneinfo/Europe/Londn does not exist, and it is not a POSIX rule"},
      {"London", false, "(\"London\") is not one this system knows: the zone file /usr/share/zoneinfo/London"},
      {"", false, "TZ is set but empty, which names no time zone"},
      {":", false, "TZ is set to \":\" alone"},
      {":GMT0BST", false, "the zone file /usr/share/zoneinfo/GMT0BST does not exist"},
      {"Europe", false, "the zone file /usr/share/zoneinfo/Europe is a folder"},
      {"zone.tab", false, "the zone file /usr/share/zoneinfo/zone.tab is not a zone file"},
      {"/nowhere/zone", false, "the zone file /nowhere/zone does not exist"},
      {"EST5EDT,M3.2.0", false, "(\"EST5EDT,M3.2.0\") is not one this system knows"},
      {"GMT0BST,M3.5.0/1,M10.5.0 ", false, "is not one this system knows"},
      {"XST25", false, "is not one this system knows"},
  };
  for (const auto& c : cases) {
    const TimeZoneInUse zone = ZoneWith(c.tz);
    EXPECT_EQ(zone.name, c.tz) << c.tz;
    EXPECT_TRUE(zone.fromTz) << c.tz;
    EXPECT_EQ(zone.fault.empty(), c.known) << c.tz << ": " << zone.fault;
    const std::string said = UnknownTimeZoneText(zone);
    EXPECT_EQ(said.empty(), c.known) << c.tz;
    if (c.known) {
      EXPECT_EQ(TimeZoneWords(zone), std::string("time zone ") + c.tz);
      continue;
    }
    EXPECT_NE(said.find(c.words), std::string::npos) << c.tz << ": " << said;
    EXPECT_NE(said.find("set TZ to the library's zone"), std::string::npos) << said;
  }
}

// A relative name is looked up under TZDIR where it is set, as the C
// library looks it up.
TEST(TimeZoneInUse, ARelativeNameIsLookedUpUnderTzdir) {
  const ScopedTempFolder folder("tamsel-tzdir");
  std::filesystem::create_directories(folder.PathOf("Library"));
  std::filesystem::copy_file("/usr/share/zoneinfo/Europe/London", folder.PathOf("Library/Zone"));
  {
    const ScopedEnvironment tzdir("TZDIR", folder.Path().c_str());
    EXPECT_EQ(ZoneWith("Library/Zone").fault, "");
    EXPECT_NE(ZoneWith("Europe/London").fault, "");
  }
  EXPECT_NE(ZoneWith("Library/Zone").fault.find("/usr/share/zoneinfo/Library/Zone does not exist"),
            std::string::npos);
}

// Where TZ is not set, the zone is the system's, named by the zone file its
// file links to.
TEST(TimeZoneInUse, WithoutTzTheSystemsZoneIsNamed) {
  const TimeZoneInUse zone = ZoneWith(nullptr);
  EXPECT_FALSE(zone.fromTz);
  char target[4096];
  const ssize_t size = ::readlink("/etc/localtime", target, sizeof target - 1);
  if (size > 0) {
    const std::string link(target, static_cast<std::size_t>(size));
    EXPECT_TRUE(link.ends_with(zone.name)) << link << " named " << zone.name;
    EXPECT_EQ(zone.name.find("zoneinfo"), std::string::npos) << zone.name;
  } else {
    EXPECT_EQ(zone.name, "/etc/localtime");
  }
  EXPECT_EQ(TimeZoneWords(zone), "the system's time zone, " + zone.name);
  const bool readable = ReadZoneFileEvents("/etc/localtime").read;
  EXPECT_EQ(zone.fault.empty(), readable) << zone.fault;
  if (!readable) {
    EXPECT_NE(zone.fault.find("TZ is not set, and the system's time zone (/etc/localtime)"), std::string::npos);
  }
}

// Every zone file of the system is a zone, by its name under the zone
// folder and by its path.
TEST(TimeZoneInUse, EveryZoneFileOfTheSystemIsKnown) {
  const std::vector<std::string> files = SystemZoneFiles();
  ASSERT_GT(files.size(), 300u);
  for (const std::string& file : files) {
    EXPECT_EQ(ZoneWith(file.c_str()).fault, "") << file;
    const std::string name = file.substr(std::string("/usr/share/zoneinfo/").size());
    EXPECT_EQ(ZoneWith(name.c_str()).fault, "") << name;
  }
}

// The POSIX grammar, part by part: each well-formed rule is a rule, and
// each one cut short or given a part out of its range is none.
TEST(TimeZoneInUse, APosixRuleIsReadWholeOrNotAtAll) {
  for (const char* rule :
       {"XST5", "XST-5", "XST+5", "XST05", "XST5:3", "XST5:30", "XST5:30:15", "XST24", "<+14>-14", "<-0930>9:30", "XST5XDT",
        "XST5XDT4", "XST5XDT,M3.2.0,M11.1.0", "XST5XDT,M3.2.0/2,M11.1.0/2:30:10", "XST5XDT,J60/-1,J300/167",
        "XST5XDT,0/0,365/25", "XST-1XDT-2,M12.5.6/23:59:59,M1.1.0/0", "<UTC+3>-3"}) {
    EXPECT_TRUE(IsPosixZoneRule(rule)) << rule;
  }
  for (const char* none :
       {"", "XS5", "XST", "XST+", "XST5:", "XST5:60", "XST25", "XST123", "<+1>1", "<+14-14", "XST5XD",
        "XST5XDT,", "XST5XDT,M3.2.0", "XST5XDT,M3.2.0,", "XST5XDT,M13.2.0,M11.1.0", "XST5XDT,M3.6.0,M11.1.0",
        "XST5XDT,M3.2.7,M11.1.0", "XST5XDT,J0,J300", "XST5XDT,J366,J300", "XST5XDT,366,1", "XST5XDT,M3.2.0/168,1",
        "XST5XDT,M3.2.0,M11.1.0x", "XST5 ", " XST5", "Europe/London", "London"}) {
    EXPECT_FALSE(IsPosixZoneRule(none)) << none;
  }
}

}  // namespace
}  // namespace tamsel::testing
