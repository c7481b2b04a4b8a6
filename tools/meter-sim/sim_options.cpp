/*
 * Turns the command line into a SimOptions and holds the help text. The arguments are walked once,
 * left to right; an option sets a flag or takes the next argument through the lambdas `value` and
 * `seconds`, and the first failure ends the parse with a message in `error`. A repeated option
 * overwrites its earlier value, except --link, which collects. The serial number is settled after
 * the loop, because it depends on the final model.
 */
#include "sim_options.h"

#include <cstdlib>

namespace sim {

// The defaults quoted here (model 40, level 32768, split delay 0.015) are plain text that repeats
// the initializers of SimOptions, so a change to one needs the same change in the other.
const char* Usage() {
  return "usage: hv3-meter-sim [options]\n"
         "A simulated hv3 meter. Opens a pseudo-terminal, prints its path on the first line of\n"
         "standard output, answers the identification request, obeys its model's start sequence\n"
         "and then streams a frame every 20 ms.\n"
         "  --device PATH           use this serial device instead of a pseudo-terminal\n"
         "  --link PATH             keep a symlink PATH to the pseudo-terminal; give it twice for\n"
         "                          two names (a numbered one and a by-id one)\n"
         "  --model CODE            model code: 40, 3A or 31 (default 40); any other two\n"
         "                          characters answer as a model the program does not know\n"
         "  --serial TEXT           hardware serial number (default HV<model>01234)\n"
         "  --boot TEXT             boot loader version (default 1.2)\n"
         "  --firmware TEXT         firmware version (default 3.4.1)\n"
         "  --sensor local|remote   model 31: sensor until SL or SR arrives (default local)\n"
         "  --wave flat|drift|spikes|steps   readings to stream (default drift)\n"
         "  --level N               centre reading, 0..65535 (default 32768; 0x.. for hex)\n"
         "  --stream FILE           stream the frames of FILE (bytes as sent by a meter), looped\n"
         "  --switch-every S        press the external switch every S seconds\n"
         "  --link-errors-every S   model 31 remote: six radio-link errors every S seconds\n"
         "  --stop-after S          fall silent S seconds after streaming starts\n"
         "  --unplug-after S        go away S seconds after streaming starts\n"
         "  --replug-after S        come back S seconds after going away (a new device)\n"
         "  --split N|every         send each frame in two pieces: its first N bytes (1..5, or\n"
         "                          every position in turn), the rest --split-delay later\n"
         "  --split-delay S         seconds between the pieces (default 0.015)\n"
         "  --mute                  never answer (some other device on the port)\n"
         "  --garbage               answer every command with noise\n"
         "  --mode OCTAL            permissions of the device at the start (666: anyone may open "
         "it)\n"
         "  --mode-after-id OCTAL   permissions once it has answered V (a re-open then fails)\n"
         "  --flood                 send noise without a carriage return, as fast as the line "
         "takes\n"
         "  --noise N|flood         once streaming, line noise before each frame: N random bytes,\n"
         "                          carriage returns among them and one last; flood: noise as\n"
         "                          fast as the line takes, the frames between its bursts\n"
         "  --log FILE              log every command received: monotonic seconds, command\n"
         "  --write S               no device: write S seconds of the stream to standard output\n"
         "                          at once, as the meter streams after its start sequence\n"
         "                          (input for hv3-tool replay), and exit\n"
         "  --mic FIFO              write a microphone's sound into FIFO in real time (raw\n"
         "                          16-bit mono, 22050 a second): silence but for clicks\n"
         "  --click-every N         every N frames the reading steps up or back down, and a\n"
         "                          5 ms click goes into the microphone as that frame is sent\n"
         "  -h, --help              show this help and exit\n"
         "  --version               show the version and exit\n"
         "Signals: SIGUSR1 presses the external switch, SIGUSR2 sends six radio-link errors.\n";
}

namespace {

// strtod stops at the first character it cannot use, so the whole text must be consumed: "1.5"
// gives 1.5, while "1.5s" leaves `end` at the s and fails. Empty text needs its own test, since
// `end` then already stands at the terminator. NaN fails the last comparison, as negative numbers
// do. `out` is written even on failure.
bool To_Seconds(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && out >= 0;
}

}  // namespace

// With --help the result holds the options gathered so far, the serial number not yet settled, so
// the caller must look at `help` before using it.
std::optional<SimOptions> Parse_Options(const std::vector<std::string>& args, std::string& error,
                                        bool& help) {
  SimOptions o;
  help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` onto the value, so that the loop does not read it as an option as well. Whatever
    // follows is taken, leading dashes included: "--log --mute" names the log file --mute and does
    // not set the mute flag.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto seconds = [&](double& out) {
      std::string text;
      if (!value(text)) return false;
      if (!To_Seconds(text, out)) {
        error = a + " expects seconds, not \"" + text + "\"";
        return false;
      }
      return true;
    };
    std::string text;
    bool ok = true;
    if (a == "--help" || a == "-h") {
      // Ends the parse at once, so a bad option after --help goes unnoticed, while one before it
      // has already failed. --version lets the loop go on, and a later bad option still counts.
      help = true;
      return o;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--device") {
      ok = value(o.device);
    } else if (a == "--link") {
      ok = value(text);
      o.links.push_back(text);
    } else if (a == "--model") {
      ok = value(o.model);
      if (ok && o.model.size() != 2) {
        error = "--model expects a two-character code such as 40, 3A or 31";
        ok = false;
      }
    } else if (a == "--serial") {
      ok = value(o.serial);
    } else if (a == "--boot") {
      ok = value(o.boot);
    } else if (a == "--firmware") {
      ok = value(o.firmware);
    } else if (a == "--sensor") {
      ok = value(text);
      if (ok && text != "local" && text != "remote") {
        error = "--sensor expects local or remote";
        ok = false;
      }
      o.remote = text == "remote";
    } else if (a == "--wave") {
      // A missing value leaves `text` empty, which matches no name; the test of `ok` in the last
      // branch then keeps the message already set.
      ok = value(text);
      if (text == "flat") {
        o.wave = Wave::Flat;
      } else if (text == "drift") {
        o.wave = Wave::Drift;
      } else if (text == "spikes") {
        o.wave = Wave::Spikes;
      } else if (text == "steps") {
        o.wave = Wave::Steps;
      } else if (ok) {
        error = "--wave expects flat, drift, spikes or steps";
        ok = false;
      }
    } else if (a == "--level") {
      ok = value(text);
      char* end = nullptr;
      // Base 0 goes by the prefix: 0x8000 and 32768 give the same level, and 010 is octal 8.
      const long level = std::strtol(text.c_str(), &end, 0);
      if (ok && (text.empty() || *end != '\0' || level < 0 || level > 65535)) {
        error = "--level expects a number from 0 to 65535";
        ok = false;
      }
      o.level = static_cast<int>(level);
    } else if (a == "--stream") {
      ok = value(o.streamFile);
    } else if (a == "--switch-every") {
      ok = seconds(o.switchEvery);
    } else if (a == "--link-errors-every") {
      ok = seconds(o.linkErrorsEvery);
    } else if (a == "--stop-after") {
      ok = seconds(o.stopAfter);
    } else if (a == "--unplug-after") {
      ok = seconds(o.unplugAfter);
    } else if (a == "--replug-after") {
      ok = seconds(o.replugAfter);
    } else if (a == "--split") {
      ok = value(text);
      if (ok && text == "every") {
        // The run loop answers -1 by cutting after 1, 2, 3, 4 and 5 bytes in turn, then starting
        // over; the default 0 leaves frames whole.
        o.splitAt = -1;
      } else if (ok && text.size() == 1 && text[0] >= '1' && text[0] <= '5') {
        o.splitAt = text[0] - '0';
      } else if (ok) {
        error = "--split expects 1..5 or every";
        ok = false;
      }
    } else if (a == "--split-delay") {
      ok = seconds(o.splitDelay);
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--garbage") {
      o.garbage = true;
    } else if (a == "--flood") {
      o.flood = true;
    } else if (a == "--noise") {
      ok = value(text);
      char* end = nullptr;
      const long n = std::strtol(text.c_str(), &end, 10);
      // Comes before the number check, which would refuse the word because strtol finds no digits
      // in it. -1 is the value of Line_Noise::kFlood.
      if (ok && text == "flood") {
        o.noise = -1;
      } else if (ok && (text.empty() || *end != '\0' || n < 1 || n > 1'000'000)) {
        error = "--noise expects a number of bytes from 1 or flood";
        ok = false;
      } else {
        o.noise = static_cast<int>(n);
      }
    } else if (a == "--mode" || a == "--mode-after-id") {
      ok = value(text);
      char* end = nullptr;
      // Base 8, as permissions are written: 666 becomes 438, and a digit 8 or 9 stops the
      // conversion and is refused. A negative value is refused too, since -1 in these fields means
      // that the permissions are left alone.
      const long mode = std::strtol(text.c_str(), &end, 8);
      if (ok && (text.empty() || *end != '\0' || mode < 0 || mode > 0777)) {
        error = a + " expects octal permissions such as 666";
        ok = false;
      }
      (a == "--mode" ? o.mode : o.modeAfterId) = static_cast<int>(mode);
    } else if (a == "--log") {
      ok = value(o.log);
    } else if (a == "--write") {
      ok = seconds(o.writeSeconds);
      // 0 is the field's default and stands for no --write at all, so an explicit 0 is an error
      // rather than an ordinary run.
      if (ok && o.writeSeconds <= 0) {
        error = "--write expects seconds above 0";
        ok = false;
      }
    } else if (a == "--mic") {
      ok = value(o.mic);
    } else if (a == "--click-every") {
      ok = value(text);
      char* end = nullptr;
      const long n = std::strtol(text.c_str(), &end, 10);
      if (ok && (text.empty() || *end != '\0' || n < 1 || n > 1'000'000)) {
        error = "--click-every expects a number of frames from 1";
        ok = false;
      }
      o.clickEvery = static_cast<int>(n);
    } else {
      error = "unknown option \"" + a + "\" (try --help)";
      ok = false;
    }
    // A branch may have stored a rejected value by now; it is discarded with `o`.
    if (!ok) return std::nullopt;
  }
  // Built here so that --serial and --model may come in either order.
  const std::string prefix = "HV" + o.model;
  if (o.serial.empty()) o.serial = prefix + "01234";
  // Every serial number ends up starting with HV and the model code: for model 31, "777" becomes
  // HV31777, and HV31777 stays as it is. One written for another model gets the prefix in front as
  // well.
  if (o.serial.rfind(prefix, 0) != 0) o.serial = prefix + o.serial;
  return o;
}

}  // namespace sim
