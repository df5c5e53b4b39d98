// The real morvane's own switches: --syntax chooses the dialect wherever it stands before
// a "--", --quiet keeps a successful run off standard output but not a failed one, and a
// switch, syntax or public name that cannot work is refused with one line and status 2
// before anything is written.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/converter/morvane_process.h"

namespace converter {
namespace {

using namespace convtest;  // the morvane process helpers
using pvtest::ScratchDrive;

// The line a run prints on standard output when it finishes without --quiet.
// AfterDashesNothingIsASwitch requires it and QuietFailures requires its absence, so it tells an
// ordinary success apart from the failures.
const std::string kThanks = "Bedankt voor het gebruik van dit programma!";

// Every test gets a fresh scratch folder as morvane's working folder, with the logs folder inside
// it and a small PCX named in.pcx. Relative arguments such as "in.pcx" and "out" therefore resolve
// inside the scratch folder.
class Switches : public ::testing::Test {
 protected:
  void SetUp() override {
    // The logs folder must exist before any run. The child opens stdout.txt and stderr.txt there
    // with O_CREAT but creates no folders, and it exits with 126 when either open fails.
    fs::create_directories(logs);
    options.folder = scratch.path();
    options.logs = logs;
    WriteFile(scratch / "in.pcx", SmallPicture());
  }
  // Starts the real binary and waits for it. The status is the exit code, or 128 plus the signal,
  // and out and err are the two log files read back after the exit.
  Finished Run(const std::vector<std::string>& args) { return RunMorvaneProcess(args, options); }
  ScratchDrive scratch;
  // Declared after scratch so that it is built from an existing scratch path. Because it lies
  // inside the scratch folder, Refused expects ".logs" among the folder's names.
  fs::path logs = scratch / ".logs";
  // The binary is left empty, so the build's own morvane runs, untraced and as the current user.
  ProcessOptions options;
};

// --- choosing the dialect -------------------------------------------------------------------

struct SyntaxCase {
  // The case's test name, through the lambda given to INSTANTIATE_TEST_SUITE_P, and what PrintTo
  // shows.
  const char* name;
  // The words after the program name, with --syntax put at a different place in each case.
  std::vector<std::string> args;  // "out" is the output
  std::string begins;             // the output's first bytes
};

// Found by gtest through argument-dependent lookup. A failing case is shown by its name instead of
// as the bytes of its vectors.
void PrintTo(const SyntaxCase& c, std::ostream* os) {
  *os << c.name;
}

class Syntax : public Switches, public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(Syntax, ChoosesTheDialectWhereverItStands) {
  const SyntaxCase& c = GetParam();
  Finished run = Run(c.args);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  // rfind with a start of 0 only looks at position 0, so this is a prefix test. For example, "#
  // Pic: a 16 x 8 ..." passes for begins "# Pic:". The expected prefixes hold "\r\n", so ReadText
  // must keep carriage returns.
  EXPECT_EQ(ReadText(scratch / "out").rfind(c.begins, 0), 0u) << ReadText(scratch / "out");
}

INSTANTIATE_TEST_SUITE_P(
    Places, Syntax,
    ::testing::Values(
        SyntaxCase{"None", {"in.pcx", "out", "Pic"}, ".model small\r\n"},
        SyntaxCase{"MasmByName", {"--syntax", "masm", "in.pcx", "out", "Pic"}, ".model small\r\n"},
        SyntaxCase{"First", {"--syntax", "nasm", "in.pcx", "out", "Pic"}, "; Pic: a 16 x 8"},
        SyntaxCase{"WithEquals", {"--syntax=gas", "in.pcx", "out", "Pic"}, "# Pic: a 16 x 8"},
        SyntaxCase{"AfterTheName", {"in.pcx", "out", "Pic", "--syntax", "c"}, "/*\r\n * Pic:"},
        SyntaxCase{"AfterTheOption",
                   {"in.pcx", "out", "Pic", "k", "--syntax", "c"},
                   "/*\r\n * Pic_palette:"},
        SyntaxCase{"BetweenThePaths", {"in.pcx", "--syntax", "nasm", "out", "Pic"}, "; Pic:"},
        SyntaxCase{"LastOneCounts",
                   {"--syntax", "c", "--syntax", "gas", "in.pcx", "out", "Pic"},
                   "# Pic:"}),
    [](const ::testing::TestParamInfo<SyntaxCase>& info) { return std::string(info.param.name); });

TEST_F(Switches, MasmByNameWritesTheDefaultByteForByte) {
  ASSERT_EQ(Run({"in.pcx", "plain.asm", "Pic"}).status, 0);
  ASSERT_EQ(Run({"--syntax", "masm", "in.pcx", "named.asm", "Pic"}).status, 0);
  // ReadFile compares raw bytes, line endings included.
  EXPECT_EQ(ReadFile(scratch / "plain.asm"), ReadFile(scratch / "named.asm"));
}

// After "--", "--quiet" is an input file name, which is why a picture is written under that name.
// The closing line still appears, so quiet was not applied, while the gas output shows the
// --syntax before the dashes still counted.
TEST_F(Switches, AfterDashesNothingIsASwitch) {
  WriteFile(scratch / "--quiet", SmallPicture());
  Finished run = Run({"--syntax", "gas", "--", "--quiet", "out", "Pic"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(kThanks), std::string::npos);
  EXPECT_EQ(ReadText(scratch / "out").rfind("# Pic:", 0), 0u);
}

// --- refusals -----------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  // Only a part of the line, found anywhere in it after the "morvane: " prefix.
  std::string says;  // on standard error
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class Refused : public Switches, public ::testing::WithParamInterface<RefusalCase> {};

// Every refusal must exit with 2, print nothing on standard output and exactly one
// newline-terminated line on standard error that starts with "morvane: ". Names returns sorted
// names, and '.' sorts before 'i', so the folder must still hold only the fixture's two entries,
// with no output or temporary file left.
TEST_P(Refused, WithOneLineAndStatus2) {
  const RefusalCase& c = GetParam();
  Finished run = Run(c.args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.rfind("morvane: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  EXPECT_EQ(Names(scratch.path()), (std::vector<std::string>{".logs", "in.pcx"}));
}

// UnknownSyntax names a dialect outside the four, SyntaxWithoutValue ends the words on the switch,
// UpperCaseSyntax shows the value is case sensitive, and UnknownSwitch is a near miss of --quiet.
INSTANTIATE_TEST_SUITE_P(
    Switches, Refused,
    ::testing::Values(
        RefusalCase{"UnknownSyntax",
                    {"--syntax", "tasm", "in.pcx", "out", "Pic"},
                    "unknown syntax 'tasm': choose one of masm, nasm, gas, c"},
        RefusalCase{"SyntaxWithoutValue",
                    {"in.pcx", "out", "Pic", "--syntax"},
                    "--syntax needs one of masm, nasm, gas, c"},
        RefusalCase{
            "UpperCaseSyntax", {"--syntax=NASM", "in.pcx", "out", "Pic"}, "unknown syntax 'NASM'"},
        RefusalCase{
            "UnknownSwitch", {"--quite", "in.pcx", "out", "Pic"}, "unknown option '--quite'"},
        // Names that MASM takes but C, nasm or GNU as would not, or not alike.
        RefusalCase{"DollarInC",
                    {"--syntax", "c", "in.pcx", "out", "a$b"},
                    "the public name 'a$b' cannot name c symbols"},
        RefusalCase{
            "AtInGas", {"--syntax", "gas", "in.pcx", "out", "@pic"}, "cannot name gas symbols"},
        RefusalCase{"QuestionMarkInNasm",
                    {"--syntax", "nasm", "in.pcx", "out", "pic?"},
                    "cannot name nasm symbols"},
        RefusalCase{"DollarFirstInNasm",
                    {"--syntax", "nasm", "in.pcx", "out", "$pic"},
                    "not beginning with a digit"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// --- --quiet ------------------------------------------------------------------------------

TEST_F(Switches, QuietSaysNothingWhenItConverts) {
  Finished run = Run({"--quiet", "in.pcx", "out.asm", "Pic"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // IsWholeSource requires the default dialect's ".model small" start and a final "end", so
  // --quiet still writes the whole output.
  EXPECT_TRUE(IsWholeSource(ReadText(scratch / "out.asm")));
}

struct QuietFailure {
  const char* name;
  std::vector<std::string> args;
  // The expected exit status: 1 for these conversion failures, 2 for the usage case.
  int status;
  // A part of the message that must appear on standard output even under --quiet.
  std::string shows;  // on standard output
};

void PrintTo(const QuietFailure& c, std::ostream* os) {
  *os << c.name;
}

class QuietFailures : public Switches, public ::testing::WithParamInterface<QuietFailure> {};

TEST_P(QuietFailures, StillShowTheirWindowAndStatus) {
  const QuietFailure& c = GetParam();
  // Three bytes are shorter than a PCX header, so NotAPicture reads a file that exists but is no
  // picture.
  WriteFile(scratch / "notes.txt", Bytes{'h', 'i', '\n'});
  // An existing directory at the output path, for OutputIsAFolder.
  fs::create_directories(scratch / "folder.asm");
  Finished run = Run(c.args);
  EXPECT_EQ(run.status, c.status);
  EXPECT_NE(run.out.find(c.shows), std::string::npos) << run.out;
  // Even though a failure still prints its message, it must never print the closing line.
  EXPECT_EQ(run.out.find(kThanks), std::string::npos);
}

// MissingInput puts --quiet after the positionals and together with --syntax c, to show it still
// counts there. Usage gives only one positional and expects status 2 with the usage example on
// standard output.
INSTANTIATE_TEST_SUITE_P(
    Runs, QuietFailures,
    ::testing::Values(QuietFailure{"NotAPicture",
                                   {"--quiet", "notes.txt", "out.asm", "Pic"},
                                   1,
                                   "Sorry, dit is geen LBM of PCX bestand ..."},
                      QuietFailure{"MissingInput",
                                   {"missing.pcx", "out.h", "Pic", "--quiet", "--syntax", "c"},
                                   1,
                                   "Sorry, ik kan het bestand niet openen ..."},
                      QuietFailure{"OutputIsAFolder",
                                   {"--quiet", "in.pcx", "folder.asm", "Pic"},
                                   1,
                                   "Sorry, dit is een map en geen bestand ..."},
                      QuietFailure{"Usage", {"--quiet", "in.pcx"}, 2, "voorbeeld/example:"}),
    [](const ::testing::TestParamInfo<QuietFailure>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace converter
