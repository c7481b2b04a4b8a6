/*
 * Turns one line of command text into an AudioCommand in two passes: the text is cut into tokens,
 * quoted or bare, and a Cursor then walks them against the grammar of the verb. The first token
 * picks the verb. An open has a layout of its own; the other verbs take an alias second and leave
 * the rest to Parse_Rest. Keyword and number reads move the Cursor only on a match, so the parsers
 * can try one alternative after another at the same token.
 */
#include "platform/audio_command.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace platform {
namespace {

struct Token {
  std::string text;
  // Quoted text never matches a keyword or a number, so open "new" names a file called new.
  bool quoted = false;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A quote counts only where a token starts: a"b c" gives the two tokens a"b and c". There are no
// escapes, "" gives an empty token, and a quote left open fails the whole text.
bool Tokenize(std::string_view text, std::vector<Token>* tokens) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
    } else if (text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      tokens->push_back({std::string(text.substr(i + 1, end - i - 1)), true});
      i = end + 1;
    } else {
      std::size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      tokens->push_back({std::string(text.substr(i, end - i)), false});
      i = end;
    }
  }
  return true;
}

// Walks the tokens after the verb and alias.
class Cursor {
 public:
  // Holds a reference, so the token vector must outlive the cursor.
  explicit Cursor(const std::vector<Token>& tokens, std::size_t start) : t_(tokens), i_(start) {}
  bool Done() const { return i_ >= t_.size(); }
  // The next token as a keyword (lower case), without consuming it.
  std::string Peek() const { return Done() || t_[i_].quoted ? std::string() : Lower(t_[i_].text); }
  bool Take(std::string_view word) {
    if (Peek() != word) return false;
    ++i_;
    return true;
  }
  // Takes quoted and bare tokens alike and keeps their case, as paths and aliases need.
  std::optional<std::string> Text() {
    if (Done()) return std::nullopt;
    return t_[i_++].text;
  }
  // The whole token must be a non-negative number that fits 64 bits: 12ms, -1 and an overflowing
  // value all fail and leave the cursor in place.
  std::optional<std::int64_t> Number() {
    if (Done() || t_[i_].quoted) return std::nullopt;
    const std::string& s = t_[i_].text;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
    ++i_;
    return value;
  }
  // "wait" and "notify" ask for behaviour this device always has (commands return when done).
  void Skip_Flags() {
    while (Take("wait") || Take("notify")) {
    }
  }

 private:
  const std::vector<Token>& t_;
  std::size_t i_;
};

std::optional<int> Small_Number(Cursor& c) {
  const auto n = c.Number();
  // The cap keeps the cast to int in range.
  if (!n || *n > 10'000'000) return std::nullopt;
  return static_cast<int>(*n);
}

// Settings may come in any order, and a repeated one overwrites the earlier value.
bool Parse_Set(Cursor& c, AudioSettings* s) {
  while (!c.Done()) {
    std::optional<int>* field = nullptr;
    if (c.Take("bitspersample"))
      field = &s->bitsPerSample;
    else if (c.Take("channels"))
      field = &s->channels;
    else if (c.Take("alignment"))
      field = &s->alignment;
    else if (c.Take("samplespersec"))
      field = &s->samplesPerSec;
    else if (c.Take("bytespersec"))
      field = &s->bytesPerSec;
    if (field) {
      *field = Small_Number(c);
      // Tests whether a number was read, not its value: channels 0 passes here.
      if (!*field) return false;
    } else if (c.Take("time")) {
      if (!c.Take("format")) return false;
      if (c.Take("bytes"))
        s->timeFormat = TimeFormat::kBytes;
      else if (c.Take("milliseconds") || c.Take("ms"))
        s->timeFormat = TimeFormat::kMilliseconds;
      else if (c.Take("samples"))
        s->timeFormat = TimeFormat::kSamples;
      else
        return false;
    } else if (c.Take("format")) {
      // Only PCM is written.
      if (!c.Take("tag") || !c.Take("pcm")) return false;
    } else if (c.Take("wait") || c.Take("notify")) {
    } else {
      return false;
    }
  }
  return true;
}

// With no tokens left both ends stay unset, which is valid. Nothing here checks that from lies
// before to.
bool Parse_Range(Cursor& c, AudioCommand* cmd) {
  while (!c.Done()) {
    std::optional<std::int64_t>* field = c.Take("from") ? &cmd->from
                                         : c.Take("to") ? &cmd->to
                                                        : nullptr;
    if (!field) return false;
    *field = c.Number();
    if (!*field) return false;
    c.Skip_Flags();
  }
  return true;
}

bool Parse_Open(const std::vector<Token>& tokens, AudioCommand* cmd) {
  // open {new | PATH} type TYPE alias NAME
  if (tokens.size() < 2) return false;
  Cursor c(tokens, 1);
  // The size check above guarantees a token here, so Text() has a value to dereference.
  if (!c.Take("new")) cmd->path = *c.Text();
  if (!c.Take("type")) return false;
  const auto type = c.Text();
  if (!type) return false;
  cmd->deviceType = Lower(*type);
  if (!c.Take("alias")) return false;
  const auto alias = c.Text();
  if (!alias || alias->empty()) return false;
  cmd->alias = *alias;
  c.Skip_Flags();
  // Leftover tokens make the command invalid.
  return c.Done();
}

// Cases that return have consumed everything themselves; those that break share the tail, which
// allows trailing flags and nothing else. Close, record and stop have no arguments and go straight
// there.
bool Parse_Rest(AudioVerb verb, Cursor& c, AudioCommand* cmd) {
  switch (verb) {
    case AudioVerb::kSet:
      return Parse_Set(c, &cmd->settings);
    case AudioVerb::kSeek:
      if (!c.Take("to")) return false;
      if (c.Take("start"))
        cmd->seekTarget = SeekTarget::kStart;
      else if (c.Take("end"))
        cmd->seekTarget = SeekTarget::kEnd;
      else if (const auto n = c.Number())
        cmd->seekTarget = SeekTarget::kPosition, cmd->position = *n;
      else
        return false;
      break;
    case AudioVerb::kDelete:
    case AudioVerb::kPlay:
      return Parse_Range(c, cmd);
    case AudioVerb::kSave: {
      const auto path = c.Text();
      if (!path || path->empty()) return false;
      cmd->path = *path;
      break;
    }
    // Joins words up to the first flag: Time  Format wait gives the item "time format".
    case AudioVerb::kStatus: {
      while (!c.Done() && c.Peek() != "wait" && c.Peek() != "notify") {
        const std::string word = c.Peek();
        // Bare tokens are never empty, so an empty word means a quoted token, which cannot be part
        // of an item.
        if (word.empty()) return false;
        cmd->item += cmd->item.empty() ? word : " " + word;
        c.Take(word);
      }
      if (cmd->item.empty()) return false;
      break;
    }
    default:
      break;
  }
  c.Skip_Flags();
  return c.Done();
}

}  // namespace

int Parse_Audio_Command(std::string_view text, AudioCommand* command) {
  static const struct {
    const char* word;
    AudioVerb verb;
  } kVerbs[] = {{"open", AudioVerb::kOpen}, {"close", AudioVerb::kClose},
                {"set", AudioVerb::kSet},   {"record", AudioVerb::kRecord},
                {"play", AudioVerb::kPlay}, {"stop", AudioVerb::kStop},
                {"seek", AudioVerb::kSeek}, {"delete", AudioVerb::kDelete},
                {"save", AudioVerb::kSave}, {"status", AudioVerb::kStatus}};
  std::vector<Token> tokens;
  // Splitting comes first, so an unclosed quote is a bad parameter even after an unknown verb.
  if (!Tokenize(text, &tokens)) return kAudioBadParameter;
  if (tokens.empty() || tokens[0].quoted) return kAudioUnknownCommand;
  const std::string verbWord = Lower(tokens[0].text);
  // Filled locally, so a failed parse leaves the caller's command untouched.
  AudioCommand cmd;
  bool known = false;
  for (const auto& v : kVerbs) {
    if (verbWord == v.word) cmd.verb = v.verb, known = true;
  }
  if (!known) return kAudioUnknownCommand;
  if (cmd.verb == AudioVerb::kOpen) {
    if (!Parse_Open(tokens, &cmd)) return kAudioBadParameter;
  } else {
    if (tokens.size() < 2 || tokens[1].text.empty()) return kAudioBadParameter;
    cmd.alias = tokens[1].text;
    Cursor c(tokens, 2);
    if (!Parse_Rest(cmd.verb, c, &cmd)) return kAudioBadParameter;
  }
  *command = std::move(cmd);
  return kAudioOk;
}

}  // namespace platform
