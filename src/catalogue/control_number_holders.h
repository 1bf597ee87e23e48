#pragma once
// Which records of one kind hold a control number, of the catalogue and of
// the load alike: how many and the latest (the highest-numbered), by 001
// alone (what a holdings record's 004 names) and by 001 with its 003 (the
// same record loaded again). The catalogue's holders of a number are added
// when the number is first asked for (LookedUp), the load's as they come.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tamsel {

class ControlNumberHolders {
 public:
  struct Holders {
    long count = 0;
    long latest = 0;  // 0 when none
  };

  // A record with that 001 and 003 (blanks trimmed); one without a 001 is
  // held by no number and not added.
  void Add(std::string_view f001, std::string_view f003, long id);
  Holders Of001(std::string_view f001) const;
  Holders Of001And003(std::string_view f001, std::string_view f003) const;

  // A catalogue record that seems to hold the 001 (its first field) but
  // cannot be read as holding it: its leader or directory cannot be read as
  // it stands, or its 001 entry does not place that field.
  enum class Damage { LeaderOrDirectory, Entry001 };
  struct Unreadable {
    long id = 0;  // 0 when none
    Damage damage = Damage::LeaderOrDirectory;
  };
  // The first such record of a number is the one said.
  void AddUnreadable(std::string_view f001, long id, Damage damage) {
    unreadable_.emplace(std::string(f001), Unreadable{id, damage});
  }
  Unreadable UnreadableHolder(std::string_view f001) const;

  // Whether the catalogue's holders of the 001 were added; marks it so.
  bool LookedUp(std::string_view f001) const { return lookedUp_.count(std::string(f001)) > 0; }
  void MarkLookedUp(std::string_view f001) { lookedUp_.emplace(f001); }
  // Forgets every holder and every number looked up.
  void Clear();

 private:
  // Key of the second map: the 001, a delimiter no control field holds, the 003.
  const std::string& KeyOf(std::string_view f001, std::string_view f003) const;

  std::unordered_map<std::string, Holders> by001_;
  std::unordered_map<std::string, Holders> by001And003_;
  std::unordered_map<std::string, Unreadable> unreadable_;
  std::unordered_set<std::string> lookedUp_;
  mutable std::string key_;  // the last key made, its buffer kept
};

}  // namespace tamsel
