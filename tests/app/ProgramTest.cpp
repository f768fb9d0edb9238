/*
 * Checks how the program takes its input and how a run ends. Parameterized tables feed
 * ParseCommandLine and InputScript::Parse one row at a time, while the later tests put real files
 * in temporary folders and go through InputScript::Load or app::Run. Results are judged by return
 * codes, exception text, the loaded events and what reaches the two streams passed in, so the
 * wording of messages is part of what is pinned. A code of 2 means refused input, 0 a finished
 * run, and -1 from ParseCommandLine means the arguments were accepted and no exit is called for.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/dreeve/InputScript.h"
#include "app/dreeve/Program.h"
#include "engine/core/Log.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace dreeve::app {
namespace {

using ::testing::HasSubstr;

// One command line and its expected outcome. `args` leaves out the program name, which the test
// puts in front. `message` is a fragment of the error text, not the whole of it.
struct CliCase {
  std::vector<std::string> args;
  int code;
  std::string message;
};

class CommandLineTest : public ::testing::TestWithParam<CliCase> {};

TEST_P(CommandLineTest, RejectsBadInputWithExitCode2) {
  const CliCase& c = GetParam();
  // The pointers borrow from the strings in the parameter, which outlive the call. No null pointer
  // closes the array, so the parser has to stop at the count it is given.
  std::vector<const char*> argv{"dreeve"};
  for (const auto& a : c.args) argv.push_back(a.c_str());
  ProgramOptions options;
  std::ostringstream out, err;
  EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err), c.code);
  // Every string contains the empty string, so for accepted rows this line proves nothing and the
  // -1 above is the whole check.
  EXPECT_THAT(err.str(), HasSubstr(c.message));
}

// The limits on seconds follow from 60 frames a second: 0.0167 s gives 1.002 frames and passes,
// while 0.001 s gives 0.06 and does not. At the top, 16,666,666 s is 999,999,960 frames, but one
// second more is 1,000,000,020, past the billion allowed. The frame count 18446744073709551616 is
// 2^64, one more than an unsigned 64-bit integer holds, so it must be refused and not wrap round
// to 0 or clamp.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CliCase{{"--bogus"}, 2, "--bogus"}, CliCase{{"--frames", "ten"}, 2, "--frames"},
        CliCase{{"--seconds", "-3"}, 2, "--seconds"}, CliCase{{"--seconds", "1", "--frames", "5"}, 2, "excludes"},
        CliCase{{"--input", "/no/such/script.json"}, 2, "--input"}, CliCase{{"--frames", "5"}, -1, ""},
        // A duration that is no finite number of frames, and a
        // count past the longest run, name the range.
        CliCase{{"--seconds", "nan"}, 2, "a finite number of seconds"},
        CliCase{{"--seconds", "inf"}, 2, "a finite number of seconds"},
        CliCase{{"--seconds", "1e300"}, 2, "to 1,000,000,000 frames"},
        CliCase{{"--seconds", "0.001"}, 2, "from one frame (1/60 s)"}, CliCase{{"--seconds", "0.0167"}, -1, ""},
        CliCase{{"--seconds", "16666666"}, -1, ""}, CliCase{{"--seconds", "16666667"}, 2, "16,666,666 s"},
        CliCase{{"--frames", "18446744073709551616"}, 2, "from 1 to 1,000,000,000"},
        CliCase{{"--frames", "1000000001"}, 2, "from 1 to 1,000,000,000"},
        CliCase{{"--frames", "0"}, 2, "from 1 to 1,000,000,000"}, CliCase{{"--frames", "1000000000"}, -1, ""}));

// The run's checks: a flag without a value, and a trace file taken as typed (spaces and all).
INSTANTIATE_TEST_SUITE_P(RunChecks, CommandLineTest,
                         ::testing::Values(CliCase{{"--expect-all"}, -1, ""}, CliCase{{"--trace"}, 2, "--trace"},
                                           CliCase{{"--trace", "run trace.txt"}, -1, ""}));

// A script given as text, and a fragment its error must contain; each row here is expected to
// fail.
struct ScriptCase {
  const char* text;
  const char* message;
};

class InputScriptErrorTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(InputScriptErrorTest, NamesTheEntryAndWhatIsWrong) {
  try {
    InputScript::Parse(GetParam().text, "walk.json");
    // Reached only when Parse throws nothing. An exception of another type is not caught below and
    // fails the test too.
    FAIL() << "accepted " << GetParam().text;
  } catch (const InputScriptError& e) {
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
}

// Errors about the document as a whole are placed at "file", the others at a path such as
// "events[0].joystick". The rows that begin with "walk.json" also pin that the name given to Parse
// leads the message. An entry with no action and one with two get the same error, since the rule
// is exactly one.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrorTest,
    ::testing::Values(ScriptCase{"{", "walk.json: file: not valid JSON"},
                      ScriptCase{"[]", "walk.json: file: expected an object"},
                      ScriptCase{R"({"events": 3})", "walk.json: events: expected an array"},
                      ScriptCase{R"({"events": [], "extra": 1})", "walk.json: extra: unknown field"},
                      ScriptCase{R"({"events": [{"joystick": [0, 1]}]})", "events[0].at: missing"},
                      ScriptCase{R"({"events": [{"at": -1, "quit": true}]})", "events[0].at: expected a number"},
                      ScriptCase{R"({"events": [{"at": 1, "jump": true}]})", "events[0].jump: unknown action"},
                      ScriptCase{R"({"events": [{"at": 1, "joystick": [0, 2]}]})", "events[0].joystick: each"},
                      ScriptCase{R"({"events": [{"at": 1, "joystick": [0]}]})", "events[0].joystick: expected [x, y]"},
                      ScriptCase{R"({"events": [{"at": 1, "click": ""}]})", "events[0].click: expected the path"},
                      ScriptCase{R"({"events": [{"at": 1, "pause": 1}]})", "events[0].pause: expected true or false"},
                      ScriptCase{R"({"events": [{"at": 1}]})", "events[0]: expected exactly one action"},
                      ScriptCase{R"({"events": [{"at": 1, "quit": true, "focus": false}]})",
                                 "events[0]: expected exactly one action"}));

// The file lists times 2, 1, 1. Sorting must bring the quit last and leave focus ahead of
// joystick, as written; a sort that is not stable could swap those two.
TEST(InputScriptTest, EventsComeInTimeOrderKeepingFileOrderForTies) {
  const auto s = InputScript::Parse(
      R"({"events": [{"at": 2, "quit": true}, {"at": 1, "focus": false}, {"at": 1, "joystick": [0, 1]}]})", "s");
  // Fatal on a wrong count, because the lines below index the vector.
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].kind, InputEvent::Kind::Focus);
  EXPECT_EQ(s.events[1].kind, InputEvent::Kind::Joystick);
  EXPECT_EQ(s.events[2].kind, InputEvent::Kind::Quit);
}

TEST(ProgramTest, BadScriptStopsTheRunBeforeItStarts) {
  Log::SetConsoleEnabled(false);
  const auto dir = std::filesystem::temp_directory_path() / "dreeve-program-test";
  std::filesystem::create_directories(dir);
  const auto script = dir / "bad.json";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Run opens it.
  std::ofstream(script) << R"({"events": [{"at": 1, "dance": true}]})";
  ProgramOptions options;
  options.input = script.string();
  options.data = (dir / "data").string();
  options.frames = 10;
  std::ostringstream out, err;
  EXPECT_EQ(app::Run(options, out, err), 2);
  EXPECT_THAT(err.str(), HasSubstr("events[0].dance: unknown action"));
  // The summary line, "ran 90 frames" in the quit test below, must not appear.
  EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("ran")));
  std::filesystem::remove_all(dir);
}

// A script that is a device or a FIFO would be read without end or waited on for ever; one larger
// than the limit would be read whole. Each is refused before the run starts, naming what it is.
TEST(ProgramTest, AScriptThatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
  Log::SetConsoleEnabled(false);
  const test::TempFolder dir("dreeve-program-script");
  const auto fifo = dir / "fifo.json";
  // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto big = dir / "big.json";
  std::ofstream(big) << R"({"events": []})";
  // Growing the file pads it with zero bytes to one byte past the limit, without writing 16 MiB
  // from here.
  std::filesystem::resize_file(big, InputScript::kMaxFileBytes + 1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/dev/zero", "a character device, not a regular file"},
      {fifo.string(), "a FIFO, not a regular file"},
      {big.string(), "more than the 16 MiB"},
  };
  for (const auto& [script, message] : cases) {
    SCOPED_TRACE(script);
    ProgramOptions options;
    options.input = script;
    options.data = (dir / "data").string();
    options.frames = 10;
    std::ostringstream out, err;
    EXPECT_EQ(app::Run(options, out, err), 2);
    EXPECT_THAT(err.str(), HasSubstr(script));
    EXPECT_THAT(err.str(), HasSubstr(message));
  }
}

// The table of bad input of an input script: each row loads, or is refused with an error naming
// the file and the entry; none crashes (a number past a double's range once ended the program with
// an uncaught exception) or blocks. The script may lie anywhere its user keeps it, so a link is
// followed.
TEST(InputScriptTest, EveryHostileScriptFileLoadsOrIsRefusedNamingTheFileAndTheEntry) {
  using test::HostileFile;
  const test::TempFolder dir("dreeve-hostile-script");
  const std::string good = R"({"events": [{"at": 1, "pause": true}, {"at": 2, "quit": true}]})";
  std::ofstream(dir / "elsewhere.json") << good;
  // `file.plant` creates the bad input at a path, and `file.name` labels the row in failures.
  struct Row {
    HostileFile file;
    std::string message;  // empty: it loads
  };
  const auto text = [](const char* name, std::string body, std::string message) {
    return Row{HostileFile::Text(name, std::move(body)), std::move(message)};
  };
  // 4294967296 is 2^32 and loads, as a time need not fit in 32 bits; 1e400 lies beyond the largest
  // double, about 1.8e308, and is refused. The rows with an empty message are that one, the
  // byte-order mark and the link.
  const std::vector<Row> rows = {
      text("empty", "", "file: not valid JSON"),
      text("blank", " \n ", "file: not valid JSON"),
      text("truncated", HostileFile::Truncated(good), "file: not valid JSON"),
      text("not JSON", "at 1: quit", "file: not valid JSON"),
      text("the wrong root kind", "[1, 2]", "file: expected an object"),
      text("null", "null", "file: expected an object"),
      text("a wrong kind of a field", R"({"events": [{"at": "soon", "quit": true}]})",
           "events[0].at: expected a number"),
      text("a number beyond 32 bits", R"({"events": [{"at": 4294967296, "quit": true}]})", ""),
      text("a number beyond a double", R"({"events": [{"at": 1e400, "quit": true}]})", "file: not valid JSON"),
      text("a NaN token", R"({"events": [{"at": NaN, "quit": true}]})", "file: not valid JSON"),
      text("an Infinity token", R"({"events": [{"at": Infinity, "quit": true}]})", "file: not valid JSON"),
      text("nested 100,000 deep", HostileFile::Nested(100000), "file: expected an object"),
      text("events nested 100,000 deep", R"({"events": )" + HostileFile::Nested(100000) + "}",
           "events[0]: expected an object"),
      text("invalid UTF-8", "{\"events\": [{\"at\": 1, \"click\": \"\xFF\"}]}", "file: not valid JSON"),
      text("a byte-order mark", HostileFile::WithByteOrderMark(good), ""),
      text("a key given twice", R"({"events": [{"at": 1, "at": 2, "quit": true}]})",
           "events[0].at: the key 'at' is given twice"),
      text("an unknown action", R"({"events": [{"at": 1, "jump": true}]})", "events[0].jump: unknown action"),
      {HostileFile::Huge(good), "more than the 16 MiB"},
      {HostileFile::Folder(), "it is a folder, not a regular file"},
      {HostileFile::Fifo(), "it is a FIFO, not a regular file"},
      {HostileFile::Device(), "a character device, not a regular file"},
      {HostileFile::LinkTo(dir / "elsewhere.json"), ""},
  };
  const std::string script = (dir / "script.json").string();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file.name);
    // The rows share one path, and the last one may have left a folder, a FIFO or a link there.
    // Removing a link leaves its target alone, and a missing path is no error.
    std::filesystem::remove_all(script);
    row.file.plant(script);
    try {
      const InputScript loaded = InputScript::Load(script);
      // A row that should have been refused fails here, showing the message it was meant to give.
      EXPECT_EQ(row.message, "") << "loaded";
      // The 32-bit row holds a single event; the other rows that load carry `good`, which has two.
      EXPECT_EQ(loaded.events.size(), row.file.name == "a number beyond 32 bits" ? 1u : 2u);
    } catch (const InputScriptError& e) {
      EXPECT_THAT(e.what(), HasSubstr(script));
      EXPECT_THAT(e.what(), HasSubstr(row.message));
      // Catches a row that should load but threw, since an empty message would pass the substring
      // check above.
      EXPECT_NE(row.message, "") << e.what();
    }
  }
}

// The quit at 1.5 s falls on frame 90 at 60 frames a second, well before the 300 frames that 5 s
// would allow, so the count shows that the script ended the run.
TEST(ProgramTest, QuitInTheScriptEndsTheRun) {
  Log::SetConsoleEnabled(false);
  const auto dir = std::filesystem::temp_directory_path() / "dreeve-program-quit";
  std::filesystem::create_directories(dir);
  const auto script = dir / "quit.json";
  std::ofstream(script) << R"({"events": [{"at": 1.5, "quit": true}]})";
  ProgramOptions options;
  options.input = script.string();
  options.data = (dir / "data").string();
  options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
  options.seconds = 5;
  std::ostringstream out, err;
  EXPECT_EQ(app::Run(options, out, err), 0) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("ran 90 frames"));
  std::filesystem::remove_all(dir);
}

/// An output that records the text it held at each flush.
class FlushRecorder : public std::stringbuf {
 public:
  // Each entry is the whole text so far, not just what was added since the flush before.
  std::vector<std::string> flushed;

 protected:
  // Called when the stream that owns this buffer is flushed. Returning 0 reports success; -1 would
  // set the stream's bad bit and stop later output.
  int sync() override {
    flushed.push_back(str());
    return 0;
  }
};

// The program's output often goes into a pipe, which buffers it whole until the program ends: the
// line that says gameplay runs (what a launcher or benchmark waits for) is flushed when printed.
TEST(ProgramTest, TheGameplayLineIsFlushedAsSoonAsItIsPrinted) {
  Log::SetConsoleEnabled(false);
  const dreeve::test::TempFolder dir("dreeve-program-flush");
  // Opening a file for writing does not create its folder, so the data folder has to exist before
  // the preference is stored in it.
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "Preferences.json") << R"({"PrivacyPolicyAcepted": {"int": 1}})";
  ProgramOptions options;
  options.data = (dir / "data").string();
  options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
  options.seconds = 2;
  FlushRecorder buffer;
  std::ostream out(&buffer);
  std::ostringstream err;
  EXPECT_EQ(app::Run(options, out, err), 0) << err.str();
  // Takes the earliest flush that holds the line. Had the line waited for a later flush, that text
  // would run on past it and fail the checks on its ending or on the summary.
  const auto first = std::find_if(buffer.flushed.begin(), buffer.flushed.end(), [](const std::string& text) {
    return text.find("gameplay started") != std::string::npos;
  });
  // Fatal, because the checks below dereference the iterator.
  ASSERT_NE(first, buffer.flushed.end()) << "never flushed with the gameplay line: " << buffer.str();
  EXPECT_TRUE(first->ends_with(" ms after the run began)\n")) << "flushed at its end: " << *first;
  EXPECT_THAT(*first, ::testing::Not(HasSubstr("dreeve: ran"))) << "flushed before the run ended";
}

}  // namespace
}  // namespace dreeve::app
