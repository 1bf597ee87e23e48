#pragma once
// What the helpers below the window layer need of a text box and a window;
// the window layer implements these over its own controls.

namespace tamsel {

class TextBoxControl {
 public:
  virtual ~TextBoxControl() = default;
  // Length of the box's text in the window system's characters.
  virtual int TextLength() const = 0;
  virtual void SetSelStart(int start) = 0;
  virtual void SetSelLength(int length) = 0;
};

class WindowFrame {
 public:
  virtual ~WindowFrame() = default;
  // Position and size in the window system's units.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Move(int left, int top) = 0;
  // Size of the screen the window is on, in the same units.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
};

}  // namespace tamsel
