/*
 * Throws a RaisedError, catches it by reference, and checks that it returns the number, source and
 * description it was given, with what() returning the description.
 */
#include "platform/raised_error.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

TEST(RaisedErrorTest, CarriesNumberSourceAndDescription) {
  try {
    throw RaisedError(380, "MarcClass", "Invalid property value");
  } catch (const RaisedError& e) {
    EXPECT_EQ(e.Number(), 380);
    EXPECT_EQ(e.Source(), "MarcClass");
    EXPECT_EQ(e.Description(), "Invalid property value");
    // what() gives a C string, so EXPECT_STREQ compares its text, not its pointer.
    EXPECT_STREQ(e.what(), "Invalid property value");
  }
}

}  // namespace
}  // namespace tamsel
