// The window of Save As and Retrieve: a results set's name typed (or picked with F5 from
// the directory picker), a message line, and the overwrite question.
#pragma once

#include <string>
#include <string_view>

#include "core/tester.h"
#include "platform/form/form.h"

namespace kr::app {

struct SetWindowSpec {
  form::WindowSpec window;
  std::string_view title;
  int title_col;
  int message_col, message_width;  // window column and width of the message line
};

class SetWindow {
 public:
  SetWindow(Tester& t, const SetWindowSpec& layout);

  enum class Entered { escape, name };
  // Lets the user type or pick a name; the extension rule is applied to it.
  Entered enter();
  // The name with its extension, in full even when that is longer than the entry holds.
  std::string name() const { return name_with_extension_; }
  // A text centred in the message line (cut to it).
  void message(std::string_view text);
  // "File name exists! Overwrite? (Y/N)": true for Y; otherwise the preset comes back.
  bool confirm_overwrite();
  // The screen the window covers, shadow included.
  Rect area() const;

 private:
  void preset();

  Tester& t_;
  SetWindowSpec layout_;
  form::Window w_;
  form::Entry name_;
  form::Entry answer_;
  std::string name_with_extension_;
};

}  // namespace kr::app
