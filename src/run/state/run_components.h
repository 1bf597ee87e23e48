#pragma once
// The two outside components a run talks to. A caller may lend its own (a
// test that forces return codes or watches the calls); the run makes its
// own for those it is not lent, each on first use.

namespace tamsel {

class BatchCatalogingComponent;
class RdaAccessPointComponent;

struct RunComponents {
  RdaAccessPointComponent* AccessPoints = nullptr;
  BatchCatalogingComponent* Batch = nullptr;
};

}  // namespace tamsel
