#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "app/main_window.h"

namespace tamsel {
namespace {

TEST(MainWindow, OpensWithTheProgramCaption) {
  frmCorvelMain window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.objectName(), "frmCorvelMain");
  EXPECT_EQ(window.windowTitle(), "Tamsel");
}

}  // namespace
}  // namespace tamsel
