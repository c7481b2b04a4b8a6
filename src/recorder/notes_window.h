#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/meter_state.h"
#include "recorder/notes_keeper.h"
#include "recorder/player.h"
#include "recorder/tag_rows.h"

namespace recorder {

// The notes window without its widgets: the tag list of the recording held (time, number,
// base, text) and the session's own fields, what a double-click or Return on a row does, and
// where typing goes. The toolkit's window shows this and hands every edit here; the notes
// themselves are the keeper's.
class Notes_Window {
 public:
  static constexpr const char* kTitle = "Tags and Notes";

  Notes_Window(Notes_Keeper& keeper, Player& player, const engine::MeterState& state)
      : keeper_(keeper), player_(player), state_(state) {}

  // "Tags and Notes - 5-Oct-10 14.07.09"; the title alone while nothing is held.
  std::string Caption() const;
  // A recording is held: the fields take text.
  bool Editable() const { return keeper_.Holding(); }
  std::vector<TagRow> Rows() const { return Tag_Rows(keeper_.Tags(), keeper_.Notes()); }
  const SessionNotes& Session() const { return keeper_.Notes(); }
  // What keeps the notes from being all on disk, "" when nothing does.
  const std::string& Problem() const { return keeper_.Problem(); }
  // While recording, the row of the latest tag, so that its text can be typed at once.
  std::optional<std::size_t> Row_To_Type() const;

  // A double-click or Return on a row: the play range moves to its tag as Page Down moves it.
  void Row_Activated(std::size_t row);
  void Tag_Text_Edited(int number, std::string text) {
    keeper_.Set_Tag_Text(number, std::move(text));
  }
  void Client_Edited(std::string text) { keeper_.Set_Client(std::move(text)); }
  void Title_Edited(std::string text) { keeper_.Set_Title(std::move(text)); }
  void Notes_Edited(std::string text) { keeper_.Set_Session_Notes(std::move(text)); }

 private:
  Notes_Keeper& keeper_;
  Player& player_;
  const engine::MeterState& state_;
};

}  // namespace recorder
