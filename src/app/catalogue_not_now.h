#pragma once
// A catalogue that cannot answer a window now: another session holds what
// a statement is to read (its wait given up at the window's short limit),
// or the server takes no sign-on or answers no statement within the
// window's time-outs. Nothing is wrong with what was typed, so the window
// says so and keeps it, rather than refuse it.
#include <exception>
#include <string>
#include <string_view>

namespace tamsel {

// Whether `error` says the catalogue is busy or silent now.
bool CatalogueNotNow(const std::exception& error);

// Words of such a failure (beginning "The catalogue is busy: " or "The
// catalogue did not answer: ") as a clause: "the catalogue is busy (the
// wait was given up after 2 seconds, while …)". Other words are given in
// brackets after "the catalogue could not be read".
std::string CatalogueNotNowClause(std::string_view words);

}  // namespace tamsel
