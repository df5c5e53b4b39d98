/*
 * Checks pc::ParseHostOptions by parsing command lines given as string vectors, then checking
 * either the resulting HostOptions or the exact error text for refused input. An option's value
 * can be given as the next argument or after '='. The fixture's scratch folder exists, so drive
 * mounts pass the parser's folder check. Other cases cover defaults, a lowercase drive letter, a
 * repeated letter and the words the help text must contain.
 */
#include "hosts/sdl/host_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_drive.h"

namespace {

namespace fs = std::filesystem;

// The folder member is initialised after scratch because members are built in declaration order,
// so scratch.path() is ready when folder reads it.
struct HostOptionsTest : ::testing::Test {
  pvtest::ScratchDrive scratch{"host_options"};
  const fs::path folder = scratch.path();
};

TEST_F(HostOptionsTest, AcceptedCommandLines) {
  const std::string dir = folder.string();
  // Both value forms appear here: "d=...:ro" yields letter 'D' and readOnly, while "--drive=C=..."
  // yields a writable C. Drives keep command-line order, and since C is given, no default C is
  // added, which is why there are exactly two.
  auto parsed = pc::ParseHostOptions({"--drive", "d=" + dir + ":ro", "--drive=C=" + dir, "--scale",
                                      "3", "--speed=max", "--fullscreen"});
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const pc::HostOptions& o = parsed.value();
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0].letter, 'D');
  EXPECT_TRUE(o.drives[0].readOnly);
  EXPECT_EQ(o.drives[0].folder, fs::absolute(dir));
  EXPECT_EQ(o.drives[1].letter, 'C');
  EXPECT_FALSE(o.drives[1].readOnly);
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.speed, pc::Speed::Max);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_FALSE(o.help);
}

TEST_F(HostOptionsTest, RendererAndScalerChoices) {
  struct Case {
    std::vector<std::string> args;
    pc::RendererChoice renderer;
    pc::ScalerChoice scaler;
  };
  // An empty command line must leave both choices at Auto.
  const Case cases[] = {
      {{}, pc::RendererChoice::Auto, pc::ScalerChoice::Auto},
      {{"--renderer", "gpu"}, pc::RendererChoice::Gpu, pc::ScalerChoice::Auto},
      {{"--renderer=software", "--scaler=sharp"},
       pc::RendererChoice::Software,
       pc::ScalerChoice::Sharp},
      {{"--scaler", "integer", "--renderer", "auto"},
       pc::RendererChoice::Auto,
       pc::ScalerChoice::Integer},
  };
  for (const Case& c : cases) {
    auto parsed = pc::ParseHostOptions(c.args);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const pc::HostOptions& o = parsed.value();
    // Printing the args tags each failure with the case that produced it.
    EXPECT_EQ(o.renderer, c.renderer) << testing::PrintToString(c.args);
    EXPECT_EQ(o.scaler, c.scaler) << testing::PrintToString(c.args);
  }
}

TEST_F(HostOptionsTest, CIsTheWorkingDirectoryUnlessGiven) {
  auto parsed = pc::ParseHostOptions({"--drive", "A=" + folder.string()});
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const pc::HostOptions& o = parsed.value();
  // No C was given, so the parser puts C first as the current directory, ahead of A.
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0].letter, 'C');
  EXPECT_EQ(o.drives[0].folder, fs::current_path());
  EXPECT_EQ(o.drives[1].letter, 'A');
  EXPECT_EQ(o.speed, pc::Speed::Period);
  // Scale 0 appears only as the default; an explicit "--scale 0" is refused below.
  EXPECT_EQ(o.scale, 0);
  // A later mount of the same letter replaces the earlier one.
  auto again = pc::ParseHostOptions({"--drive", "C=/", "--drive", "c=" + folder.string()});
  ASSERT_TRUE(again.ok()) << again.error();
  // One drive remains: "c=" replaces the earlier "C=/" because letters match regardless of case.
  ASSERT_EQ(again.value().drives.size(), 1u);
  EXPECT_EQ(again.value().drives[0].folder, fs::absolute(folder));
}

TEST_F(HostOptionsTest, RefusedCommandLinesSayWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::string dir = folder.string(), missing = (folder / "missing").string();
  // Each message must match exactly. "auto" is refused for --scaler, though --renderer accepts it.
  // "C:dir" fails because it has no '=', and "1=dir" fails because the letter is a digit.
  const Case cases[] = {
      {{"--scale", "0"}, "--scale expects a whole number from 1 to 16"},
      {{"--scale", "2x"}, "--scale expects a whole number from 1 to 16"},
      {{"--scale"}, "option --scale needs a value"},
      {{"--speed", "fast"}, "--speed expects period or max, not 'fast'"},
      {{"--renderer", "opengl"}, "--renderer expects auto, gpu or software, not 'opengl'"},
      {{"--renderer"}, "option --renderer needs a value"},
      {{"--scaler", "auto"}, "--scaler expects integer or sharp, not 'auto'"},
      {{"--drive", "C:" + dir}, "--drive expects L=DIR or L=DIR:ro, not 'C:" + dir + "'"},
      {{"--drive", "1=" + dir}, "--drive expects L=DIR or L=DIR:ro, not '1=" + dir + "'"},
      {{"--drive", "D=" + missing}, "--drive D=" + missing + ": '" + missing + "' is not a folder"},
      {{"--fullscreen=yes"}, "option --fullscreen takes no value"},
      {{"--colour"}, "unknown option '--colour'"},
      {{"PICTURE.LBM"}, "unexpected argument 'PICTURE.LBM'"},
  };
  for (const Case& c : cases) {
    auto parsed = pc::ParseHostOptions(c.args);
    // args[0] identifies the failing case, since each case begins with a distinct argument.
    ASSERT_FALSE(parsed.ok()) << c.args[0];
    EXPECT_EQ(parsed.error(), c.says);
  }
}

TEST_F(HostOptionsTest, HelpAndVersionAndTheHelpText) {
  // Both flags are set by one parse; neither ends parsing early.
  auto parsed = pc::ParseHostOptions({"--help", "--version"});
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_TRUE(parsed.value().help);
  EXPECT_TRUE(parsed.value().version);
  // The help text takes the program name and must mention every option, plus the
  // "palvoro-NNNN.png" name.
  const std::string help = pc::HostOptionsHelp("palvoro");
  for (const char* option :
       {"--drive L=DIR[:ro]", "--scale N", "--fullscreen", "--speed period|max",
        "--scaler integer|sharp", "--renderer auto|gpu|software", "--help", "--version",
        "palvoro-NNNN.png"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
