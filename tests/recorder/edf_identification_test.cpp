/*
 * Checks the text of the two EDF+ header identification fields, patient and recording. Both are
 * built from blank-separated subfields, so a blank inside a name must become "_" or readers would
 * split it. Each field holds at most 80 characters.
 */
#include "recorder/edf_identification.h"

#include <gtest/gtest.h>

#include <string>

#include "recorder/ascii_fold.h"

namespace {

TEST(EdfIdentification, ASubfieldIsPrintableAsciiWithoutBlanksAndXWhenUnknown) {
  // The literal is broken before the "e" of "Strasse" because a hex escape takes in every hex
  // digit that follows, and "e" is one.
  const std::pair<const char*, const char*> cases[] = {
      {"", "X"},
      {"Jane Doe", "Jane_Doe"},
      {"Zo\xc3\xab M\xc3\xbcller-Stra\xc3\x9f"
       "e",
       "Zoe_Muller-Strasse"},
      {"\xc3\x86sir \xc3\x97 2", "AEsir___2"},   // a sign that is no letter becomes "_"
      {"\xe6\x9d\x8e \xf0\x9f\x98\x80", "___"},  // one "_" a character, not a byte
      {"bad \xff byte", "bad___byte"},
      {"tab\there", "tab_here"},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(recorder::Edf_Subfield(text), field) << text;
}

TEST(EdfIdentification, TheClientIsThePatientsNameAndTheTitleFollowsTheEquipment) {
  EXPECT_EQ(recorder::Edf_Patient_Field("Jane Doe"), "X X X Jane_Doe");
  EXPECT_EQ(recorder::Edf_Patient_Field(""), "X X X X");
  EXPECT_EQ(recorder::Edf_Patient_Field(std::string(100, 'a')).size(), 80u);

  // Only the date shows in the field; the month is in English capitals.
  const core::WallClockTime start{2010, 10, 5, 14, 7, 9};
  EXPECT_EQ(recorder::Edf_Recording_Field(start, "hv3 Zovoziv 1.0.3", "", ""),
            "Startdate 05-OCT-2010 X X hv3_Zovoziv_1.0.3");
  EXPECT_EQ(recorder::Edf_Recording_Field(start, "hv3 Zovoziv 1.0.3", "Second session",
                                          "hv3-3A SN 004711"),
            "Startdate 05-OCT-2010 X X hv3_Zovoziv_1.0.3 Second_session hv3-3A SN 004711");
  // A title longer than the field leaves room for says it was cut; the meter stays whole.
  const std::string full = recorder::Edf_Recording_Field(
      start, "hv3 Zovoziv 1.0.3", "Relaxation with breathing, the second of ten sessions",
      "hv3-3A SN 004711");
  // The fixed start takes 44 characters with its blank and the meter 17 with its own, which leaves
  // 19 for the title: 16 of its characters and three dots.
  EXPECT_EQ(full,
            "Startdate 05-OCT-2010 X X hv3_Zovoziv_1.0.3 Relaxation_with_... hv3-3A SN 004711");
  EXPECT_EQ(full.size(), 80u);
}

}  // namespace
