/*
 * Tests ParseHostOptions, which fills a HostOptions from an argument list and returns false with a
 * message in `error` when refusing it, and the HostOptionsHelp text. Drive letters are uppercased,
 * folders are made absolute, and a ":ro" suffix marks a mount read-only. When no C: is given, the
 * current directory is added as C: in front. A later mount of the same letter replaces the earlier
 * one.
 */
#include "pc/hosts/host_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_drive.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder gives each test a real, existing directory, because a mount of a missing
// folder is refused with "not a folder".
struct HostOptionsTest : ::testing::Test {
  pvtest::ScratchDrive scratch{"host_options"};
  const fs::path folder = scratch.path();
};

TEST_F(HostOptionsTest, AcceptedCommandLines) {
  const std::string dir = folder.string();
  pc::HostOptions o;
  std::string error;
  ASSERT_TRUE(pc::ParseHostOptions({"--drive", "d=" + dir + ":ro", "--drive=C=" + dir, "--scale",
                                    "3", "--speed=max", "--fullscreen"},
                                   o, error))
      << error;
  // Mounts keep command-line order when C: is given. Lowercase "d" becomes 'D', and ":ro" is
  // stripped off before the folder is compared with fs::absolute(dir).
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0].letter, 'D');
  EXPECT_TRUE(o.drives[0].readOnly);
  EXPECT_EQ(o.drives[0].folder, fs::absolute(dir));
  EXPECT_EQ(o.drives[1].letter, 'C');
  EXPECT_FALSE(o.drives[1].readOnly);
  // This covers both the separate-value form ("--scale", "3") and the "=value" form
  // ("--speed=max").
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
  // With no arguments both choices stay Auto. The order of the two options does not matter, and
  // "auto" is an accepted renderer value.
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
    pc::HostOptions o;
    std::string error;
    ASSERT_TRUE(pc::ParseHostOptions(c.args, o, error)) << error;
    EXPECT_EQ(o.renderer, c.renderer) << testing::PrintToString(c.args);
    EXPECT_EQ(o.scaler, c.scaler) << testing::PrintToString(c.args);
  }
}

TEST_F(HostOptionsTest, CIsTheWorkingDirectoryUnlessGiven) {
  pc::HostOptions o;
  std::string error;
  ASSERT_TRUE(pc::ParseHostOptions({"--drive", "A=" + folder.string()}, o, error)) << error;
  // Only A: was given, so a C: on fs::current_path() is inserted ahead of it, giving two entries.
  // Speed defaults to Period and scale to 0.
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0].letter, 'C');
  EXPECT_EQ(o.drives[0].folder, fs::current_path());
  EXPECT_EQ(o.drives[1].letter, 'A');
  EXPECT_EQ(o.speed, pc::Speed::Period);
  EXPECT_EQ(o.scale, 0);
  // A later mount of the same letter replaces the earlier one.
  pc::HostOptions again;
  ASSERT_TRUE(
      pc::ParseHostOptions({"--drive", "C=/", "--drive", "c=" + folder.string()}, again, error));
  // "C=/" and then "c=folder" name the same letter regardless of case, so one entry remains and it
  // holds the later folder.
  ASSERT_EQ(again.drives.size(), 1u);
  EXPECT_EQ(again.drives[0].folder, fs::absolute(folder));
}

TEST_F(HostOptionsTest, RefusedCommandLinesSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each case passes if `says` is a substring of the message. "--scaler auto" is refused even
  // though "--renderer auto" is accepted. "C:" in place of "=" and a digit as the drive letter
  // both fail with the L=DIR usage hint.
  const Case cases[] = {
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "2x"}, "--scale"},
      {{"--scale"}, "needs a value"},
      {{"--speed", "fast"}, "--speed"},
      {{"--renderer", "opengl"}, "--renderer expects auto, gpu or software"},
      {{"--renderer"}, "needs a value"},
      {{"--scaler", "auto"}, "--scaler expects integer or sharp"},
      {{"--drive", "C:" + folder.string()}, "L=DIR"},
      {{"--drive", "1=" + folder.string()}, "L=DIR"},
      {{"--drive", "D=" + (folder / "missing").string()}, "not a folder"},
      {{"--fullscreen=yes"}, "takes no value"},
      {{"--colour"}, "unknown option"},
      {{"PICTURE.LBM"}, "unexpected argument"},
  };
  for (const Case& c : cases) {
    pc::HostOptions o;
    std::string error;
    EXPECT_FALSE(pc::ParseHostOptions(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(HostOptionsTest, HelpAndVersionAndTheHelpText) {
  pc::HostOptions o;
  std::string error;
  // Both flags can be set in one parse, and the parse still succeeds.
  ASSERT_TRUE(pc::ParseHostOptions({"--help", "--version"}, o, error));
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.version);
  const std::string help = pc::HostOptionsHelp("palvoro");
  for (const char* option :
       {"--drive L=DIR[:ro]", "--scale N", "--fullscreen", "--speed period|max",
        "--scaler integer|sharp", "--renderer auto|gpu|software", "--help", "--version",
        "palvoro-NNNN.png"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
