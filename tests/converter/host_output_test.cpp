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
#include "hosts/console/console_host.h"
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

// --- the input is never the output -------------------------------------------------------

struct SameFileCase {
  const char* name;
  std::function<void(const fs::path& scratch)> make;
  std::string output;  // relative to the scratch folder
};

void PrintTo(const SameFileCase& c, std::ostream* os) {
  *os << c.name;
}

class OutputIsInput : public OutputPath, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(OutputIsInput, IsRefusedAndTheInputKept) {
  const SameFileCase& c = GetParam();
  c.make(scratch.path());
  const Bytes before = ReadFile(in / "in.pcx");

  Finished run = Convert((scratch / c.output).string());

  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find(kSavingFailed), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Sorry, dit is het te lezen bestand zelf ..."), std::string::npos);
  EXPECT_NE(run.out.find("Sorry, this is the input file itself ..."), std::string::npos);
  EXPECT_EQ(run.out.find(kThanks), std::string::npos);
  EXPECT_NE(run.err.find("is the input file"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(in / "in.pcx"), before);
  EXPECT_EQ(Names(in), std::vector<std::string>{"in.pcx"});
  EXPECT_FALSE(HasTemporary(out));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OutputIsInput,
    ::testing::Values(SameFileCase{"TheSamePath", [](const fs::path&) {}, "in/in.pcx"},
                      SameFileCase{"AnotherSpelling", [](const fs::path&) {}, "out/../in/./in.pcx"},
                      SameFileCase{"ALinkToIt",
                                   [](const fs::path& s) {
                                     fs::create_symlink("../in/in.pcx", s / "out/in.asm");
                                   },
                                   "out/in.asm"},
                      SameFileCase{"AHardLink",
                                   [](const fs::path& s) {
                                     fs::create_hard_link(s / "in/in.pcx", s / "out/in.asm");
                                   },
                                   "out/in.asm"},
                      SameFileCase{"ThroughALinkedFolder",
                                   [](const fs::path& s) {
                                     fs::create_directory_symlink("../in", s / "out/pics");
                                   },
                                   "out/pics/in.pcx"}),
    [](const ::testing::TestParamInfo<SameFileCase>& info) {
      return std::string(info.param.name);
    });

// --- links in shared folders --------------------------------------------------------------

constexpr uid_t kRoot = 0, kNobody = 65534;
const std::string kRootsFile = "root's";
const std::string kLinkNotFollowedNl = "Sorry, deze koppeling volg ik niet ...";
const std::string kLinkNotFollowedEn = "Sorry, I do not follow this link ...";

// A file of root's that only root may write, for a link to lead to.
fs::path MakeRootsFile(const fs::path& scratch) {
  fs::create_directory(scratch / "root");
  WriteFile(scratch / "root" / "file.asm", Bytes(kRootsFile.begin(), kRootsFile.end()));
  fs::permissions(scratch / "root" / "file.asm", fs::perms(0644));
  return scratch / "root" / "file.asm";
}

enum class LinkPlace {
  Name,      // shared/out.asm leads to root's file
  Folder,    // shared/dir leads to root's folder; the output is shared/dir/file.asm
  ChainEnd,  // out/a.asm (root's own link) leads to shared/out.asm, which leads on
};

struct SharedLinkCase {
  const char* name;
  unsigned folderMode;
  uid_t folderOwner, linkOwner;
  LinkPlace place;
  bool followed;
};

void PrintTo(const SharedLinkCase& c, std::ostream* os) {
  *os << c.name;
}

class SharedFolderLink : public OutputPath, public ::testing::WithParamInterface<SharedLinkCase> {};

TEST_P(SharedFolderLink, IsFollowedOnlyAsTheProtectedLinksRuleAllows) {
  const SharedLinkCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links to another user";
  const fs::path file = MakeRootsFile(scratch.path());
  const fs::path shared = scratch / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
  ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
  fs::path link = shared / (c.place == LinkPlace::Folder ? "dir" : "out.asm");
  fs::create_symlink(c.place == LinkPlace::Folder ? file.parent_path() : file, link);
  ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
  fs::path output = c.place == LinkPlace::Folder ? link / "file.asm" : link;
  if (c.place == LinkPlace::ChainEnd) {
    fs::create_symlink(link, out / "a.asm");
    output = out / "a.asm";
  }

  Finished run = Convert(output.string());  // as root

  ASSERT_TRUE(fs::is_symlink(link));
  for (const fs::path& folder : {out, shared, file.parent_path()})
    EXPECT_FALSE(HasTemporary(folder)) << folder;
  if (c.followed) {
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(IsWholeSource(ReadText(file)));
    return;
  }
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(ReadText(file), kRootsFile);
  EXPECT_NE(run.out.find(kSavingFailed), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(kLinkNotFollowedNl), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(kLinkNotFollowedEn), std::string::npos) << run.out;
  EXPECT_NE(run.err.find(link.string()), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Owners, SharedFolderLink,
    ::testing::Values(
        SharedLinkCase{"AnotherUsersLink", 01777, kRoot, kNobody, LinkPlace::Name, false},
        SharedLinkCase{"AnotherUsersFolderLink", 01777, kRoot, kNobody, LinkPlace::Folder, false},
        SharedLinkCase{"AnotherUsersLinkAtTheEndOfAChain", 01777, kRoot, kNobody,
                       LinkPlace::ChainEnd, false},
        SharedLinkCase{"TheUsersOwnLink", 01777, kRoot, kRoot, LinkPlace::Name, true},
        SharedLinkCase{"TheFolderOwnersLink", 01777, kNobody, kNobody, LinkPlace::Name, true},
        SharedLinkCase{"NotSticky", 0777, kRoot, kNobody, LinkPlace::Name, true},
        SharedLinkCase{"NotWritableByAll", 01775, kRoot, kNobody, LinkPlace::Name, true}),
    [](const ::testing::TestParamInfo<SharedLinkCase>& info) {
      return std::string(info.param.name);
    });

// --- the path changes while the program writes ----------------------------------------------

struct SwapCase {
  const char* name;
  std::string output;   // relative to the scratch folder
  std::string written;  // the folder the temporary file is written in
  std::function<void(const fs::path&scratch)> before, during;
  std::vector<std::pair<std::string, std::string>> kept;  // file, its content after
};

void PrintTo(const SwapCase& c, std::ostream* os) {
  *os << c.name;
}

class PathChanged : public OutputPath, public ::testing::WithParamInterface<SwapCase> {};

// The change is made while the program stands at its first write into its temporary
// file, stopped under ptrace: exact, not a race that a timed run wins now and then.
TEST_P(PathChanged, WhileWritingIsRefusedAtThePlacing) {
  const SwapCase& c = GetParam();
  MakeRootsFile(scratch.path());
  c.before(scratch.path());
  options.traced = true;

  pid_t child = convtest::StartMorvane(
      {(in / "in.pcx").string(), (scratch / c.output).string(), "Pic"}, options);
  Stop stop = RunToTheFirstWrite(child, scratch / c.written, [&] { c.during(scratch.path()); });
  Finished run = convtest::WaitForMorvane(child, options);
  if (stop == Stop::NoTracing || run.status == 125) GTEST_SKIP() << "ptrace is not allowed here";
  ASSERT_EQ(stop, Stop::AtTheWrite) << "never wrote its temporary file";

  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(run.out.find(kThanks), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(kSavingFailed), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Sorry, het pad leidt intussen elders heen ..."), std::string::npos);
  EXPECT_NE(run.out.find("Sorry, the path leads elsewhere now ..."), std::string::npos);
  EXPECT_NE(run.err.find("leads elsewhere"), std::string::npos) << run.err;
  EXPECT_EQ(ReadText(scratch / "root/file.asm"), kRootsFile);
  for (const auto& [file, content] : c.kept) EXPECT_EQ(ReadText(scratch / file), content) << file;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(scratch.path()))
    if (e.is_directory() && !e.is_symlink()) {
      EXPECT_FALSE(HasTemporary(e.path())) << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, PathChanged,
    ::testing::Values(SwapCase{"ALinkAppearsAtTheName",
                               "out/new.asm",
                               "out",
                               [](const fs::path&) {},
                               [](const fs::path& s) {
                                 fs::create_symlink(s / "root/file.asm", s / "out/new.asm");
                               },
                               {}},
                      SwapCase{"TheLinkIsTurned",
                               "out/link.asm",
                               "out",
                               [](const fs::path& s) {
                                 WriteFile(s / "out/real.asm", {'o', 'l', 'd'});
                                 fs::create_symlink("real.asm", s / "out/link.asm");
                               },
                               [](const fs::path& s) {
                                 fs::remove(s / "out/link.asm");
                                 fs::create_symlink(s / "root/file.asm", s / "out/link.asm");
                               },
                               {{"out/real.asm", "old"}}},
                      SwapCase{"TheFolderBecomesALink",
                               "out/sub/file.asm",
                               "out/sub",
                               [](const fs::path& s) {
                                 fs::create_directory(s / "out/sub");
                                 WriteFile(s / "out/sub/file.asm", {'o', 'l', 'd'});
                               },
                               [](const fs::path& s) {
                                 fs::rename(s / "out/sub", s / "out/sub.old");
                                 fs::create_directory_symlink(s / "root", s / "out/sub");
                               },
                               {{"out/sub.old/file.asm", "old"}}}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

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
