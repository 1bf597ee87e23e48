#pragma once
// The demo catalogue's own rows and the names its loaded records carry: a
// small library system with two libraries and their locations, and one
// cataloguing operator. The catalogue library knows none of them.
#include <set>

#include "catalogue/catalogue_loader.h"
#include "catalogue/catalogue_writer.h"

namespace tamsel {

// The operator of the demo (password-free: the database checks logins).
inline constexpr const char* kDemoOperator = "cataloger";

// Version, two libraries with their locations, the operator with a profile
// allowed to add and update, call-number types, base currency, item status,
// item type and note types; committed.
void AddDemoCatalogueRows(CatalogueWriter& writer);

// The numbers of the demo catalogue's libraries.
std::set<long> DemoLibraryIds();

// Records loaded into the demo catalogue: the demo operator, the main
// stacks, and holdings at the law library when their 852 $b says "law".
CatalogueLoadSettings DemoLoadSettings();

}  // namespace tamsel
