#include <gtest/gtest.h>

#include "tests/support/form_test_rig.h"

namespace kr::form {
namespace {

using namespace key;

// The schedule window's four entries: two times and two dates.
class FormFieldsTest : public FormTest {
 protected:
  Form form{con};
  void SetUp() override {
    form.add({.row = 8, .col = 52, .width = 5, .kind = EntryKind::time}, " 9:00");
    form.add({.row = 9, .col = 52, .width = 5, .kind = EntryKind::time}, "");
    form.add({.row = 10, .col = 52, .width = 8, .kind = EntryKind::date}, " 1/02/24");
    form.add({.row = 11, .col = 52, .width = 8, .kind = EntryKind::date}, " 1/03/24");
  }
};

TEST_F(FormFieldsTest, AcceptDrawsEveryFieldFirst) {
  term.keys({Esc});
  form.accept();
  EXPECT_EQ(term.shown().text(8, 52, 5), " 9:00");
  EXPECT_EQ(term.shown().text(9, 52, 5), "  :  ");
  EXPECT_EQ(term.shown().text(10, 52, 8), " 1/02/24");
  EXPECT_EQ(term.shown().text(11, 52, 8), " 1/03/24");
}

TEST_F(FormFieldsTest, MovingOnPastTheLastFieldIsDone) {
  term.keys({Enter}).type("1730").keys({Tab, Down, Enter});
  FormResult r = form.accept();
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.key, Enter);
  EXPECT_EQ(r.field, 4);
  EXPECT_EQ(form.field(2).value(), "17:30");
}

TEST_F(FormFieldsTest, UpAndBackTabGoBackAndStopAtTheFirst) {
  // Up at field 1 stays; the digit then lands in field 1. BackTab from 3 goes to 2. Each
  // time a field is entered, the first digit typed replaces what it holds.
  term.keys({Up}).type("1").keys({Down, Down, BackTab}).type("2").keys({Up, Up}).type("0");
  term.keys({Esc});
  FormResult r = form.accept();
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.key, Esc);
  EXPECT_EQ(r.field, 1);
  EXPECT_EQ(form.field(1).value(), "0 :");
  EXPECT_EQ(form.field(2).value(), "2 :");
}

TEST_F(FormFieldsTest, AlertedKeyEndsOnItsField) {
  form.select(3);
  term.keys({Down, F5});
  FormResult r = form.accept({.alerted = {F5, Down}});
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.key, Down);  // alerted, so it does not move on
  EXPECT_EQ(r.field, 3);
  r = form.accept({.alerted = {F5}});
  EXPECT_EQ(r.key, F5);
  EXPECT_EQ(r.field, 3);  // the next accept starts where the last one ended
}

}  // namespace
}  // namespace kr::form
