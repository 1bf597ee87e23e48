#pragma once
// Runs of segments that the segments of every record take alike. From the
// end of one segment, the next segment a record takes is told by the octets
// there, save that it must end before the record does and stand within the
// gap the record has left: where the first candidate that may be a segment
// is taken, any record for which it is short enough and near enough takes
// it too. Kept as runs, so that a look at records whose segments meet those
// of an earlier look passes over the stretch they share at once, however
// its records' lengths differ, instead of following its segments one by one
// again. Positions are the file's, counted from 0.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tamsel {

class SegmentRuns {
 public:
  // A step from the end of a segment at `from` to the next segment, which
  // ends at `to`, holds `data` octets of data and stands `gap` octets after
  // `from` (separators and stray octets).
  struct Step {
    std::size_t From = 0;
    std::size_t To = 0;
    std::size_t Data = 0;
    std::size_t Gap = 0;
  };
  // Where following the steps from one end stopped, and what they took.
  struct Reach {
    std::size_t End = 0;
    std::size_t Data = 0;
    std::size_t Gaps = 0;
    std::size_t Segments = 0;
  };

  // A step that any record takes from its `From` when the step's data end
  // before the record does and its gap fits what the record has left.
  void Add(const Step& step);
  // Follows steps from `from` while their data stay below `dataLeft` and
  // their gaps within `gapsLeft`, as far as known; the reach is where they
  // stopped and what they took.
  Reach Follow(std::size_t from, std::size_t dataLeft, std::size_t gapsLeft) const;
  bool Empty() const { return places_.empty(); }
  // Drops what is known of ends before `before`, which no look reaches.
  void Forget(std::size_t before);
  void Clear();

 private:
  // Ends one step apart, with the data and gaps taken from the first.
  struct Run {
    std::vector<std::size_t> Ends;
    std::vector<std::size_t> Data;
    std::vector<std::size_t> Gaps;
    std::size_t Dropped = 0;  // ends forgotten from its front
  };
  struct Place {
    std::size_t Run = 0;
    std::size_t Index = 0;  // counting the ends dropped from the run's front
  };

  std::vector<Run> runs_;
  // Each end known, at its place in the first run that reached it.
  std::unordered_map<std::size_t, Place> places_;
  std::size_t forgotten_ = 0;
};

}  // namespace tamsel
