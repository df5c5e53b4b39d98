// What the real morvane does with the thing at its output path: refusals of what cannot
// become a file, links written through, permission bits kept, and no closing window for
// an output that did not get to its place.
#include "converter/host_output.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "converter/driver.h"
#include "pc/hosts/console_host.h"
#include "tests/converter/morvane_process.h"

namespace converter {
namespace {

using namespace convtest;  // the morvane process helpers
using pvtest::ScratchDrive;
namespace fs = std::filesystem;

const std::string kThanks = "Bedankt voor het gebruik van dit programma!";
const std::string kSavingFailed = "Fout tijdens het bewaren!";

bool HasTemporary(const fs::path& folder) {
  for (const std::string& name : Names(folder))
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".TMP") == 0) return true;
  return false;
}

class OutputPath : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::path& p : {in, out, logs}) fs::create_directories(p);
    WriteFile(in / "in.pcx", convtest::SmallPicture());
    options.folder = out;
    options.logs = logs;
  }
  Finished Convert(const std::string& output) {
    return convtest::RunMorvaneProcess({(in / "in.pcx").string(), output, "Pic"}, options);
  }
  ScratchDrive scratch;
  fs::path in = scratch / "in", out = scratch / "out", logs = scratch / "logs";
  convtest::ProcessOptions options;
};

// --- what cannot become a file ------------------------------------------------------------

// What a path shows, to see that a refused run left it as it was.
struct Look {
  mode_t mode = 0;
  ino_t inode = 0;
  dev_t device = 0;
  std::string content;  // regular files: the bytes; folders: the names
  bool operator==(const Look&) const = default;
};

Look LookAt(const fs::path& path) {
  struct stat info {};
  Look look;
  if (::lstat(path.c_str(), &info) != 0) return look;
  look = {info.st_mode, info.st_ino, info.st_rdev, {}};
  if (S_ISREG(info.st_mode)) look.content = ReadText(path);
  if (S_ISDIR(info.st_mode))
    for (const std::string& name : Names(path)) look.content += name + "/";
  if (S_ISLNK(info.st_mode)) look.content = fs::read_symlink(path).string();
  return look;
}

void MakeSocket(const fs::path& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

struct RefusedCase {
  const char* name;
  std::string output;  // as given, in the output folder
  std::function<void(const fs::path& folder)> make;
  std::string dutch, english;
  bool needsRoot = false;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kNotRegularNl = "Sorry, dit is geen gewoon bestand ...";
const std::string kNotRegularEn = "Sorry, this isn't a regular file ...";

class RefusedOutput : public OutputPath, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOutput, ExitsWithOneInTheFailureWindowAndLeavesItAsItWas) {
  const RefusedCase& c = GetParam();
  if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  c.make(out);
  std::vector<std::string> before = Names(out);
  std::vector<Look> looks;
  for (const std::string& name : before) looks.push_back(LookAt(out / name));

  Finished run = Convert(c.output);

  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(kSavingFailed), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(c.dutch), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(c.english), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(kThanks), std::string::npos);
  EXPECT_NE(run.err.find(c.output), std::string::npos) << run.err;
  EXPECT_EQ(Names(out), before);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_TRUE(LookAt(out / before[i]) == looks[i]) << before[i] << " changed";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedOutput,
    ::testing::Values(
        RefusedCase{"Directory", "thing",
                    [](const fs::path& f) {
                      fs::create_directory(f / "thing");
                      WriteFile(f / "thing" / "inside.asm", {'x'});
                    },
                    "Sorry, dit is een map en geen bestand ...",
                    "Sorry, this is a directory, not a file ..."},
        RefusedCase{"DirectoryWithSlash", "thing/",
                    [](const fs::path& f) { fs::create_directory(f / "thing"); },
                    "Sorry, dit is een map en geen bestand ...",
                    "Sorry, this is a directory, not a file ..."},
        RefusedCase{"Fifo", "thing",
                    [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "thing").c_str(), 0644), 0); },
                    kNotRegularNl, kNotRegularEn},
        RefusedCase{"Socket", "thing", [](const fs::path& f) { MakeSocket(f / "thing"); },
                    kNotRegularNl, kNotRegularEn},
        RefusedCase{"Device", "thing",
                    [](const fs::path& f) {
                      // The null device's numbers, in our own folder: harmless if written.
                      ASSERT_EQ(::mknod((f / "thing").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                    },
                    kNotRegularNl, kNotRegularEn, true},
        RefusedCase{"LinkToFifo", "thing",
                    [](const fs::path& f) {
                      ASSERT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
                      fs::create_symlink("pipe", f / "thing");
                    },
                    kNotRegularNl, kNotRegularEn},
        RefusedCase{"ReadOnlyFile", "thing.asm",
                    [](const fs::path& f) {
                      WriteFile(f / "thing.asm", {'k', 'e', 'e', 'p'});
                      fs::permissions(f / "thing.asm", fs::perms(0444));
                    },
                    "Sorry, dit bestand is alleen-lezen ...", "Sorry, this file is read-only ..."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// --- links are written through ------------------------------------------------------------

struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // link, what it holds ("@" = out)
  std::string output;                                      // the path given
  std::string target;  // the file that gets the source, under the scratch folder
  bool targetExists;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class LinkedOutput : public OutputPath, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedOutput, ReplacesWhatTheLinkLeadsToAndKeepsTheLink) {
  const LinkCase& c = GetParam();
  fs::create_directories(scratch / "other");
  fs::create_directories(out / "sub");
  if (c.targetExists) WriteFile(scratch / c.target, {'o', 'l', 'd'});
  auto held = [&](const std::string& text) {
    return text[0] == '@' ? scratch.path().string() + text.substr(1) : text;
  };
  for (const auto& [link, text] : c.links) fs::create_symlink(held(text), out / link);

  Finished run = Convert(c.output);

  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(kThanks), std::string::npos);
  for (const auto& [link, text] : c.links) {
    ASSERT_TRUE(fs::is_symlink(out / link)) << link << " is no longer a link";
    EXPECT_EQ(fs::read_symlink(out / link).string(), held(text));
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scratch / c.target)));
  EXPECT_TRUE(IsWholeSource(ReadText(scratch / c.target)));
  for (const fs::path& folder : {out, out / "sub", scratch / "other"})
    EXPECT_FALSE(HasTemporary(folder)) << folder;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedOutput,
    ::testing::Values(
        LinkCase{"ToAFile", {{"link.asm", "real.asm"}}, "link.asm", "out/real.asm", true},
        LinkCase{"Dangling", {{"link.asm", "new.asm"}}, "link.asm", "out/new.asm", false},
        LinkCase{"Chain",
                 {{"a.asm", "b.asm"}, {"b.asm", "sub/real.asm"}},
                 "a.asm",
                 "out/sub/real.asm",
                 true},
        LinkCase{"AbsoluteIntoAnotherFolder",
                 {{"link.asm", "@/other/real.asm"}},
                 "link.asm",
                 "other/real.asm",
                 true},
        LinkCase{"DanglingIntoAnotherFolder",
                 {{"link.asm", "../other/new.asm"}},
                 "link.asm",
                 "other/new.asm",
                 false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// --- permission bits ----------------------------------------------------------------------

class KeptPermissions : public OutputPath, public ::testing::WithParamInterface<unsigned> {};

TEST_P(KeptPermissions, AReplacedFileKeepsItsBits) {
  const unsigned mode = GetParam();
  WriteFile(out / "pic.asm", {'o', 'l', 'd'});
  fs::permissions(out / "pic.asm", fs::perms(mode));
  Finished run = Convert("pic.asm");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(IsWholeSource(ReadText(out / "pic.asm")));
  EXPECT_EQ(unsigned(fs::status(out / "pic.asm").permissions()), mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptPermissions, ::testing::Values(0600u, 0640u, 0664u, 0604u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Mode%04o", info.param);
                           return std::string(name);
                         });

TEST_F(OutputPath, ANewFileGetsTheBitsOfANewFile) {
  Finished run = Convert("new.asm");  // under umask 022
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(unsigned(fs::status(out / "new.asm").permissions()), 0644u);
}

// --- the closing window only for an output in its place -----------------------------------

TEST_F(OutputPath, ANameTheFolderCannotHoldEndsInTheFailureWindow) {
  Finished run = Convert(std::string(256, 'x'));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.find(kThanks), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(kSavingFailed), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Sorry, ik kan het bestand niet volledig schrijven ..."),
            std::string::npos);
  EXPECT_NE(run.err.find("File name too long"), std::string::npos) << run.err;
  EXPECT_TRUE(Names(out).empty());
}

TEST_F(OutputPath, AFileOfAnotherUserInAStickyFolderIsNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  // The user runs as nobody; the folder is shared, the file is root's (writable by all,
  // so not read-only, but a sticky folder lets only its owner replace it).
  fs::permissions(scratch.path(), fs::perms(0755));
  fs::permissions(logs, fs::perms(0777));
  fs::permissions(out, fs::perms(01777));
  WriteFile(out / "theirs.asm", {'t', 'h', 'e', 'i', 'r', 's'});
  fs::permissions(out / "theirs.asm", fs::perms(0666));
  options.asNobody = true;
  // The build folder may be out of nobody's reach: nobody runs a copy.
  fs::create_directory(scratch / "bin");
  fs::permissions(scratch / "bin", fs::perms(0755));
  options.binary = convtest::CopyMorvaneInto(scratch / "bin");

  Finished run = Convert("theirs.asm");

  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out.find(kThanks), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(kSavingFailed), std::string::npos) << run.out;
  EXPECT_EQ(ReadText(out / "theirs.asm"), "theirs");
  EXPECT_EQ(Names(out), std::vector<std::string>{"theirs.asm"});
}

// The program's side: the host is asked once the file is whole, and its answer decides
// between the closing window and the failure window.
struct PlacementCase {
  const char* name;
  const char* refusal;  // what the host answers
  int code;
  std::string shown, hidden;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, TheHostAnswerDecidesTheClosingWindow) {
  const PlacementCase& c = GetParam();
  ScratchDrive folder;
  WriteFile(folder / "IN.PCX", convtest::SmallPicture());
  pc::MachineSettings settings;
  settings.arguments = {"IN.PCX", "OUT.ASM", "Pic"};
  settings.drives.push_back(folder.Mount('C'));
  pc::Machine machine(settings);
  ConverterState state(machine);
  std::string seen;
  int calls = 0;
  state.placeOutput = [&] {
    ++calls;
    seen = ReadText(folder / "OUT.ASM");
    return c.refusal;
  };
  int code = -1;
  try {
    RunConverter(state);
  } catch (const pc::ProgramTerminated& end) {
    code = end.returnCode;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(IsWholeSource(seen)) << "asked before the file was whole";
  EXPECT_EQ(code, c.code);
  std::string screen = pc::TextScreenText(machine, false);
  EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
  EXPECT_EQ(screen.find(c.hidden), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Placement,
    ::testing::Values(PlacementCase{"InPlace", nullptr, 0, kThanks, kSavingFailed},
                      PlacementCase{"Refused", kOutputReadOnly, 1,
                                    "Sorry, this file is read-only ...", kThanks}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace converter
