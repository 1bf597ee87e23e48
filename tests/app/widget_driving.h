#pragma once
// Driving widgets as the cataloguer does: clicks on buttons and list lines,
// typed text, a choice in a drop-down list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <string>

namespace tamsel::app {

template <typename W>
W* Child(QWidget* parent, const char* name) {
  W* child = parent->findChild<W*>(QString::fromUtf8(name));
  if (child == nullptr) ADD_FAILURE() << "no control " << name;
  return child;
}

inline void Click(QWidget* parent, const char* buttonName) {
  if (auto* button = Child<QPushButton>(parent, buttonName)) QTest::mouseClick(button, Qt::LeftButton);
}

// A click on a list line; with Ctrl held it adds the line to the selection.
inline void ClickLine(QListWidget* list, int line, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  list->scrollToItem(list->item(line));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(list->item(line)).center());
}

inline void ClickLine(QListWidget* list, const QString& text, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  if (found.isEmpty()) {
    ADD_FAILURE() << "no line " << text.toStdString();
    return;
  }
  ClickLine(list, list->row(found.first()), keys);
}

// Chooses an item of a drop-down list with the keyboard, from its first item.
inline void Choose(QComboBox* box, int item) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < item; ++i) QTest::keyClick(box, Qt::Key_Down);
}

inline void Type(QWidget* box, const char* text) {
  box->setFocus();
  QTest::keyClicks(box, QString::fromUtf8(text));
}

inline QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

}  // namespace tamsel::app
