// The real morvane's command line: host paths taken whole, public names that reach the
// program whole or are refused, and the host's own --help and --version.
#include "converter/host_command_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/converter/morvane_process.h"

namespace converter {
namespace {

using namespace convtest;  // the morvane process helpers
using pvtest::ScratchDrive;
namespace fs = std::filesystem;

// The closing window's line; finding it on standard output shows that the conversion ran to the
// end.
const std::string kThanks = "Bedankt voor het gebruik van dit programma!";

// Runs the real morvane process in a fresh scratch folder and keeps its logs in .logs inside that
// folder. That is why a refused run leaves exactly .logs and in.pcx behind.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(logs);
    options.folder = scratch.path();
    options.logs = logs;
  }
  Finished Run(const std::vector<std::string>& args) {
    return convtest::RunMorvaneProcess(args, options);
  }
  ScratchDrive scratch;
  fs::path logs = scratch / ".logs";
  convtest::ProcessOptions options;
};

// --- host paths ---------------------------------------------------------------------------

struct PathCase {
  const char* name;
  std::string input, output;  // relative to the working folder; their folders are made
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class HostPaths : public CommandLine, public ::testing::WithParamInterface<PathCase> {};

// Besides exit 0 and a whole output, the output folder must hold only the output file and the
// input folder must be unchanged. So no temporary or renamed file may be left on either side.
TEST_P(HostPaths, AreTakenWholeWhateverTheyHold) {
  const PathCase& c = GetParam();
  fs::path input = scratch / c.input, output = scratch / c.output;
  fs::create_directories(input.parent_path());
  fs::create_directories(output.parent_path());
  WriteFile(input, convtest::SmallPicture());
  std::vector<std::string> inputFolder = Names(input.parent_path());

  Finished run = Run({c.input, c.output, "Pic"});

  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(kThanks), std::string::npos);
  EXPECT_TRUE(IsWholeSource(ReadText(output)));
  EXPECT_EQ(Names(output.parent_path()), std::vector<std::string>{output.filename().string()});
  EXPECT_EQ(Names(input.parent_path()), inputFolder);
}

// Spaces, letters outside ASCII, and characters a DOS file name cannot hold, such as ';', '+',
// '[', a tab and '?'.
INSTANTIATE_TEST_SUITE_P(
    Names, HostPaths,
    ::testing::Values(PathCase{"Spaces", "my pics/rose 1.pcx", "out put/the  rose.asm"},
                      PathCase{"NonAscii", "café/straße.pcx", "ünï/cödé.asm"},
                      PathCase{"CharactersDosRefuses", "in/a;b+c[1] .pcx", "out/x\ty=z?.asm"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// --- the public name ----------------------------------------------------------------------

// In the working folder, "in.pcx" reaches the program as C:\IN.PCX and the output as
// D:\MVxxxxxx.TMP: with the spaces before them, 27 of the tail's 126 characters.
constexpr size_t kRoomForName = 126 - 27;

struct NameCase {
  const char* name;
  std::string publicName;
  std::vector<std::string> after;  // words after the public name
  int status;
  std::string says;  // in the output file (status 0) or on standard error (status 2)
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

class PublicName : public CommandLine, public ::testing::WithParamInterface<NameCase> {};

// A refusal must print nothing on standard output and exactly one line, starting "morvane: ", on
// standard error, and it must write no file. An accepted name must appear in the output as "PUBLIC
// name" ended by CR LF.
TEST_P(PublicName, ReachesTheProgramWholeOrIsRefused) {
  const NameCase& c = GetParam();
  WriteFile(scratch / "in.pcx", convtest::SmallPicture());
  std::vector<std::string> args{"in.pcx", "out.asm", c.publicName};
  args.insert(args.end(), c.after.begin(), c.after.end());

  Finished run = Run(args);

  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  if (c.status == 0) {
    std::string source = ReadText(scratch / "out.asm");
    EXPECT_NE(source.find(c.says), std::string::npos) << source.substr(0, 200);
    EXPECT_NE(source.find("PUBLIC " + c.publicName + "\r\n"), std::string::npos);
  } else {
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("morvane: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(Names(scratch.path()), (std::vector<std::string>{".logs", "in.pcx"}));
  }
}

// A name alone may take 99 characters; with the option it may take two fewer, 97, which leaves
// room for the option and the space before it.
const std::string kRoom = std::to_string(kRoomForName);
const std::string kRoomWithOption = std::to_string(kRoomForName - 2);

// OneTooLong has 100 characters, and NoRoomForTheOption has 98 plus "k". The longest accepted
// names are 99 alone and 97 with an option, and "kleur" fits beside 97, so the option is counted
// as two characters whatever its length. Positions in the messages count from 1: the tab in
// "Pic\tx" is at 4, and 0xC3, the first UTF-8 byte of é, is at 4 in "café".
INSTANTIATE_TEST_SUITE_P(
    Names, PublicName,
    ::testing::Values(
        NameCase{"WithASpace", "my pic", {}, 2, "contains a space"},
        NameCase{"WithACarriageReturn", "my\rpic", {}, 2, "contains a carriage return"},
        NameCase{"Empty", "", {"k"}, 2, "is empty"},
        NameCase{"OneTooLong", std::string(kRoomForName + 1, 'n'), {}, 2, "at most " + kRoom},
        NameCase{"NoRoomForTheOption",
                 std::string(kRoomForName - 1, 'n'),
                 {"k"},
                 2,
                 "at most " + kRoomWithOption},
        NameCase{"LongestThatFits", std::string(kRoomForName, 'n'), {}, 0, "I_seg  segment"},
        NameCase{
            "LongestWithTheOption", std::string(kRoomForName - 2, 'n'), {"kleur"}, 0, "kkaart db "},
        // Words after the public name keep their meaning: the first one counts.
        NameCase{"OptionAfterAnEmptyWord", "Pic", {"", "K"}, 0, "kkaart db "},
        // What gets through must assemble: only the characters of an assembler's names.
        NameCase{"AllNameCharacters", "_Pic$@?9", {}, 0, "I_seg  segment"},
        NameCase{"WithATab", "Pic\tx", {}, 2, "holds byte 0x09 at position 4"},
        NameCase{"WithANewline", "Pic\nx", {}, 2, "holds byte 0x0A at position 4"},
        NameCase{"WithASemicolon", "Pic;x", {}, 2, "holds ';' at position 4"},
        NameCase{"WithALetterOutsideAscii", "café", {}, 2, "holds byte 0xC3 at position 4"},
        NameCase{"WithAHyphen", "my-pic", {"k"}, 2, "holds '-' at position 3"},
        NameCase{"StartingWithADigit", "1pic", {}, 2, "'1pic' starts with a digit"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// --- the host's own options ---------------------------------------------------------------

struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> says;  // on standard output
};

void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << c.name;
}

class HostOption : public CommandLine, public ::testing::WithParamInterface<OptionCase> {};

// A file named --help exists in the folder. The Help case therefore shows that --help alone is
// read as the option, and the "--" case shows that after "--" it is read as the input file. No
// case may write to standard error.
TEST_P(HostOption, AnswersAndExits) {
  const OptionCase& c = GetParam();
  WriteFile(scratch / "--help", convtest::SmallPicture());
  Finished run = Run(c.args);
  EXPECT_EQ(run.status, c.status) << run.err;
  for (const std::string& text : c.says) EXPECT_NE(run.out.find(text), std::string::npos) << text;
  EXPECT_EQ(run.err, "");
}

// Two words are too few: the usage text goes to standard output, with status 2.
INSTANTIATE_TEST_SUITE_P(
    Options, HostOption,
    ::testing::Values(
        OptionCase{"Help",
                   {"--help"},
                   0,
                   {"Usage: morvane [--syntax masm|nasm|gas|c] [--quiet] INPUT OUTPUT NAME [k]\n",
                    "voorbeeld/example: kostrel test.lbm test.asm tek"}},
        OptionCase{
            "DashesBeforeAFileNamedLikeAnOption", {"--", "--help", "out.asm", "Pic"}, 0, {kThanks}},
        OptionCase{"TwoWordsAreUsage", {"in.pcx", "out.asm"}, 2, {"voorbeeld/example"}}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST_F(CommandLine, VersionIsOneLineAndExitsWithZero) {
  Finished run = Run({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "morvane 1.0\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace converter
