/*
 * Checks the form model without a window: change notices, exclusive check marks and the choice of
 * tool tip. Controls are added or built first, and the ids that come back are used for the later
 * calls. The observer and the reason callback are lambdas over local variables, so the tests can
 * count calls and change the answer between two readings.
 */
#include "core/form_model.h"

#include <gtest/gtest.h>

#include "core/main_form.h"

namespace {

TEST(FormModel, ObserverSeesOnlyRealChanges) {
  core::FormModel form;
  core::Control c;
  c.name = "cmdStop";
  const core::ControlId id = form.Add(c);
  int changes = 0;
  form.Set_Observer([&](core::ControlId) { ++changes; });
  form.Set_Enabled(id, true);  // already enabled
  form.Set_Enabled(id, false);
  form.Set_Caption(id, "STOP");
  form.Set_Caption(id, "STOP");
  // Two of the four calls count: the disabling and the first caption. The repeated caption and the
  // enabling of an enabled control stay silent.
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(form.Id("cmdNone"), std::out_of_range);
}

TEST(FormModel, CheckOnlyLeavesOneMarkInTheGroup) {
  core::FormModel form;
  core::Build_Main_Form(form);
  // Sets a mark first, so that the next call has one to clear; otherwise a version that never
  // clears would pass.
  form.Check_Only("mnuSettingsNeedleWidth", 0);
  form.Check_Only("mnuSettingsNeedleWidth", 3);
  int marked = 0;
  for (core::ControlId id : form.Array("mnuSettingsNeedleWidth")) {
    EXPECT_EQ(form.Get(id).checked, form.Get(id).index == 3) << form.Get(id).caption;
    if (form.Get(id).checked) ++marked;
  }
  EXPECT_EQ(marked, 1) << "no item 3 in the group, or no group";
}

// A grey control shows why it is grey; an enabled one, or one without a reason, keeps its own
// tool tip.
TEST(FormModel, ADisabledControlShowsWhyInsteadOfItsOwnToolTip) {
  core::FormModel form;
  core::Control c;
  c.name = "cmdRecord";
  c.toolTip = "Starts a recording";
  const core::ControlId id = form.Add(c);
  EXPECT_EQ(form.Shown_ToolTip(id), "Starts a recording") << "no reason asked for yet";
  std::string reason = "No meter is connected";
  // Captures reason by reference, so the assignments below change the next answer without setting
  // the callback again.
  form.Set_Why_Disabled([&](const core::Control& asked) {
    EXPECT_EQ(asked.name, "cmdRecord");
    return reason;
  });
  EXPECT_EQ(form.Shown_ToolTip(id), "Starts a recording") << "enabled";
  form.Set_Enabled(id, false);
  EXPECT_EQ(form.Shown_ToolTip(id), "No meter is connected");
  reason = "Choose a save folder with DIR first";
  EXPECT_EQ(form.Shown_ToolTip(id), reason) << "asked when shown, not kept";
  reason.clear();
  EXPECT_EQ(form.Shown_ToolTip(id), "Starts a recording") << "no reason";
  EXPECT_EQ(form.Get(id).toolTip, "Starts a recording") << "the control's own stays";
}

}  // namespace
