// The dialects for today's toolchains through the real tools: the real morvane writes
// nasm, GNU as and C source for pictures that netpbm writes; nasm (-f obj, elf32, coff),
// as --32 and gcc -std=c89 -pedantic turn them into objects and programs without a
// warning; the bytes read back from those (binutils, the OMF records, or what the
// compiled program prints) must be the planes of netpbm's decoding of the same file,
// and with "k" its first 16 colours as the DAC takes them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/converter/morvane_process.h"
#include "tests/converter/object_files.h"
#include "tests/converter/peer_pictures.h"

namespace converter {
namespace {

using namespace convtest;  // the peers' pictures, the morvane process, the object readers
using pvtest::ScratchDrive;

bool ToolsPresent() {
  return std::system(
             "command -v nasm as ld objcopy objdump nm gcc ppmtoilbm ilbmtoppm ppmtopcx pcxtoppm "
             "pnmtopng pngtopam pgmnoise pgmtoppm convert >/dev/null 2>&1") == 0;
}

// What netpbm says the converter must write: the planes (plane p holds bit p of each
// pixel's colour index in the file's palette) and the first 16 colours of that palette.
struct Expected {
  int width = 0, height = 0, bytesPerRow = 0;
  std::array<Bytes, 4> planes;
  Bytes palette;  // red, green, blue, 0-63
};

Bytes Word(int value) {
  return {uint8_t(value & 0xFF), uint8_t(value >> 8)};
}

struct PictureKind {
  const char* name;
  Maker maker;
  Source source;
  int width, height;
};

void PrintTo(const PictureKind& c, std::ostream* os) {
  *os << c.name;
}

// Where the bytes came from, for the failure messages.
struct Symbols {
  std::string from;
  std::map<std::string, Bytes> bytes;
  bool linked = false;  // a linked program may pad between the objects' data
};

void ExpectSymbol(const Symbols& symbols, const std::string& name, const Bytes& expected) {
  auto found = symbols.bytes.find(name);
  ASSERT_NE(found, symbols.bytes.end()) << symbols.from << ": no " << name;
  const Bytes& got = found->second;
  ASSERT_GE(got.size(), expected.size()) << symbols.from << ": " << name;
  EXPECT_LT(got.size() - expected.size(), symbols.linked ? 16u : 1u)
      << symbols.from << ": " << name << " holds more than expected";
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin()))
      << symbols.from << ": " << name << " differs from netpbm's picture";
}

void ExpectPicture(const Symbols& symbols, const std::string& name, const Expected& e,
                   bool colorMap) {
  if (colorMap) {
    ExpectSymbol(symbols, name + "_palette", e.palette);
    EXPECT_EQ(symbols.bytes.count(name + "_plane0"), 0u) << symbols.from;
    return;
  }
  EXPECT_EQ(symbols.bytes.count(name + "_palette"), 0u) << symbols.from;
  ExpectSymbol(symbols, name + "_width", Word(e.width));
  ExpectSymbol(symbols, name + "_height", Word(e.height));
  ExpectSymbol(symbols, name + "_bytes_per_row", Word(e.bytesPerRow));
  for (int p = 0; p < 4; ++p)
    ExpectSymbol(symbols, name + "_plane" + std::to_string(p), e.planes[size_t(p)]);
}

class Dialects : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolsPresent()) GTEST_SKIP() << "nasm, binutils, gcc, netpbm or ImageMagick missing";
    fs::create_directories(logs);
    options.folder = folder.path();
    options.logs = logs;
  }

  void Sh(const std::string& command) { ASSERT_EQ(Shell(folder.path(), command), 0) << command; }

  // Runs a tool that must say nothing: no error, no warning.
  void Quiet(const std::string& command) {
    ASSERT_EQ(Shell(folder.path(), command + " 2> TOOL.ERR"), 0) << command << "\n"
                                                                 << ReadText(folder / "TOOL.ERR");
    EXPECT_EQ(ReadText(folder / "TOOL.ERR"), "") << command;
  }

  // Makes PIC.xxx of `kind` and reads netpbm's view of it; returns the file name.
  std::string MakePicture(const PictureKind& kind, Expected& e, const std::string& stem = "PIC") {
    Sh(SourceCommand(kind.source, kind.width, kind.height) + " > " + stem + ".PPM");
    const std::string input = stem + RecipeOf(kind.maker).extension;
    if (kind.maker == Maker::Magick || kind.maker == Maker::Pcx1) {
      ADD_FAILURE() << "not a kind these tests make";
      return input;
    }
    Sh(MakeCommand(kind.maker, stem + ".PPM", input));
    Sh(DecodeCommand(kind.maker, input, stem + ".DEC"));
    const Bytes file = ReadFile(folder / input);
    const Ppm decoded = ParsePpm(ReadFile(folder / (stem + ".DEC")));
    EXPECT_EQ(decoded.width, kind.width);
    EXPECT_EQ(decoded.height, kind.height);
    const std::vector<Rgb> palette = FilePalette(file, kind.maker);
    EXPECT_FALSE(palette.empty()) << input << " has no palette";
    e.width = kind.width;
    e.height = kind.height;
    e.bytesPerRow = kind.maker == Maker::Pcx4 ? file[66] | file[67] << 8 : (kind.width + 7) / 8;
    for (Bytes& plane : e.planes) plane.assign(size_t(e.bytesPerRow * e.height), 0);
    for (int y = 0; y < kind.height; ++y) {
      for (int x = 0; x < kind.width; ++x) {
        const Rgb pixel = decoded.pixels[size_t(y * kind.width + x)];
        size_t index = 0;
        while (index < palette.size() && !(palette[index] == pixel)) ++index;
        EXPECT_LT(index, 16u) << "decoded colour not among the first 16 of the palette";
        for (int p = 0; p < 4; ++p)
          if ((index >> p) & 1)
            e.planes[size_t(p)][size_t(y * e.bytesPerRow + x / 8)] |= uint8_t(0x80 >> (x % 8));
      }
    }
    e.palette.assign(48, 0);
    for (size_t i = 0; i < std::min<size_t>(16, palette.size()); ++i) {
      e.palette[3 * i] = palette[i].r / 4;
      e.palette[3 * i + 1] = palette[i].g / 4;
      e.palette[3 * i + 2] = palette[i].b / 4;
    }
    return input;
  }

  void Convert(const std::vector<std::string>& args) {
    Finished run = RunMorvaneProcess(args, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
  }

  // nasm's three output formats of `source`; the OMF object also shows its segments.
  std::vector<Symbols> AssembleNasm(const std::string& source, const std::string& name,
                                    bool colorMap, int planeBytes) {
    std::vector<Symbols> results;
    for (const char* format : {"elf32", "coff"}) {
      const std::string object = std::string("NASM_") + format + ".O";
      Quiet("nasm -w+all -f " + std::string(format) + " " + source + " -o " + object);
      results.push_back({std::string("nasm -f ") + format, DataSymbols(folder.path(), object)});
    }
    Quiet("nasm -w+all -f obj " + source + " -o NASM.OBJ");
    OmfObject omf = ReadOmf(ReadFile(folder / "NASM.OBJ"));
    EXPECT_TRUE(omf.ok) << "the OMF object does not read";
    results.push_back({"nasm -f obj", omf.symbols});
    if (!colorMap) {
      // 16-bit DOS: each plane in a far segment of its own, none past 64 KB.
      for (int p = 0; p < 4; ++p) {
        const std::string segment = name + "_plane" + std::to_string(p) + "_seg";
        EXPECT_EQ(omf.segmentLengths[segment], uint32_t(planeBytes)) << segment;
        EXPECT_LE(omf.segmentLengths[segment], 0x10000u) << segment;
        EXPECT_EQ(omf.classes[segment], "FAR_DATA") << segment;
      }
    }
    EXPECT_EQ(omf.classes["_DATA"], "DATA");
    return results;
  }

  Symbols AssembleGas(const std::string& source) {
    Quiet("as --32 " + source + " -o GAS.O");
    return {"as --32", DataSymbols(folder.path(), "GAS.O")};
  }

  // Compiles a program that includes the headers and prints each symbol's bytes (words
  // as two bytes, low first), and one that includes them and uses nothing.
  Symbols CompileC(const std::vector<std::pair<std::string, std::string>>& headers, bool colorMap) {
    const std::string flags = "gcc -std=c89 -pedantic -Wall -Wextra -Werror";
    std::string includes;
    for (const auto& header : headers) includes += "#include \"" + header.first + "\"\n";
    std::string print = includes +
                        "#include <stdio.h>\n"
                        "static void Put(const char *name, const unsigned char *b, unsigned long "
                        "n) {\n"
                        "  unsigned long i;\n"
                        "  printf(\"%s\", name);\n"
                        "  for (i = 0; i < n; ++i) printf(\" %u\", b[i]);\n"
                        "  printf(\"\\n\");\n"
                        "}\n";
    if (!colorMap)
      print +=
          "static void Word(const char *name, unsigned short w) {\n"
          "  printf(\"%s %u %u\\n\", name, w & 255u, (unsigned)(w >> 8));\n"
          "}\n";
    print += "int main(void) {\n";
    for (const auto& header : headers) {
      const std::string& n = header.second;
      if (colorMap) {
        print += "  Put(\"" + n + "_palette\", " + n + "_palette, sizeof " + n + "_palette);\n";
        continue;
      }
      for (const char* word : {"_width", "_height", "_bytes_per_row"})
        print += "  Word(\"" + n + word + "\", " + n + word + ");\n";
      for (int p = 0; p < 4; ++p) {
        const std::string plane = n + "_plane" + std::to_string(p);
        print += "  Put(\"" + plane + "\", " + plane + ", sizeof " + plane + ");\n";
      }
    }
    print += "  return 0;\n}\n";
    WriteFile(folder / "print.c", Bytes(print.begin(), print.end()));
    const std::string unused = includes + "int main(void) { return 0; }\n";
    WriteFile(folder / "unused.c", Bytes(unused.begin(), unused.end()));
    Sh("rm -f PRINT UNUSED");
    Quiet(flags + " print.c -o PRINT");
    Quiet(flags + " unused.c -o UNUSED");
    Sh("rm -f PRINTED.TXT && ./PRINT > PRINTED.TXT");
    Symbols symbols{"gcc -std=c89", {}};
    std::istringstream lines(ReadText(folder / "PRINTED.TXT"));
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string name;
      fields >> name;
      Bytes& bytes = symbols.bytes[name];
      for (int v; fields >> v;) bytes.push_back(uint8_t(v));
    }
    return symbols;
  }

  ScratchDrive folder;
  fs::path logs = folder / ".logs";
  ProcessOptions options;
};

class EveryDialect : public Dialects, public ::testing::WithParamInterface<PictureKind> {};

TEST_P(EveryDialect, AssemblesToThePlanesNetpbmDecodes) {
  const PictureKind& kind = GetParam();
  Expected e;
  const std::string input = MakePicture(kind, e);
  if (HasFatalFailure()) return;
  const int planeBytes = e.bytesPerRow * e.height;
  for (bool colorMap : {false, true}) {
    SCOPED_TRACE(colorMap ? "with k" : "planes");
    std::vector<std::string> k;
    if (colorMap) k.push_back("k");
    auto args = [&](const char* syntax, const std::string& output) {
      std::vector<std::string> a{"--syntax", syntax, input, output, "Plaatje"};
      a.insert(a.end(), k.begin(), k.end());
      return a;
    };

    Convert(args("nasm", "PIC.ASM"));
    for (const Symbols& s : AssembleNasm("PIC.ASM", "Plaatje", colorMap, planeBytes))
      ExpectPicture(s, "Plaatje", e, colorMap);

    Convert(args("gas", "PIC.S"));
    ExpectPicture(AssembleGas("PIC.S"), "Plaatje", e, colorMap);

    Convert(args("c", "PIC.H"));
    ExpectPicture(CompileC({{"PIC.H", "Plaatje"}}, colorMap), "Plaatje", e, colorMap);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, EveryDialect,
    ::testing::Values(PictureKind{"Ilbm100x37", Maker::Ilbm, Source::VgaNoise16, 100, 37},
                      // Four planes of 38,400 bytes: one segment would pass 64 KB.
                      PictureKind{"Ilbm640x480", Maker::Ilbm, Source::VgaNoise16, 640, 480},
                      PictureKind{"Pcx4Planes100x37", Maker::Pcx4, Source::VgaNoise16, 100, 37},
                      PictureKind{"Pcx8Bit100x37", Maker::Pcx8, Source::VgaNoise16, 100, 37},
                      PictureKind{"Png4Bit100x37", Maker::Png, Source::VgaNoise16, 100, 37},
                      PictureKind{"MagickPng8_100x37", Maker::MagickPng, Source::VgaNoise16, 100,
                                  37}),
    [](const ::testing::TestParamInfo<PictureKind>& info) { return std::string(info.param.name); });

// Two pictures with different names in one program: no symbol clashes, each keeps its
// own bytes.
TEST_F(Dialects, TwoPicturesLinkIntoOneProgram) {
  Expected first, second;
  const std::string a = MakePicture({"A", Maker::Ilbm, Source::VgaNoise16, 100, 37}, first, "A");
  const std::string b = MakePicture({"B", Maker::Pcx4, Source::Plasma16, 64, 20}, second, "B");
  if (HasFatalFailure()) return;

  Convert({"--syntax", "nasm", a, "A.ASM", "Zee"});
  Convert({"--syntax", "nasm", b, "B.ASM", "Strand"});
  Quiet("nasm -f elf32 A.ASM -o A.O && nasm -f elf32 B.ASM -o B.O");
  Quiet("ld -m elf_i386 -e Zee_width -o NASM.PRG A.O B.O");
  Symbols nasm{"nasm, ld", DataSymbols(folder.path(), "NASM.PRG"), true};
  ExpectPicture(nasm, "Zee", first, false);
  ExpectPicture(nasm, "Strand", second, false);
  // 16-bit DOS: the two objects share no segment but _DATA, and no public name.
  Quiet("nasm -f obj A.ASM -o A.OBJ && nasm -f obj B.ASM -o B.OBJ");
  OmfObject objA = ReadOmf(ReadFile(folder / "A.OBJ")), objB = ReadOmf(ReadFile(folder / "B.OBJ"));
  ASSERT_TRUE(objA.ok && objB.ok);
  for (const auto& [segment, length] : objA.segmentLengths)
    EXPECT_TRUE(segment == "_DATA" || objB.segmentLengths.count(segment) == 0) << segment;
  for (const auto& [name, bytes] : objA.symbols) EXPECT_EQ(objB.symbols.count(name), 0u) << name;

  Convert({"--syntax", "gas", a, "A.S", "Zee"});
  Convert({"--syntax", "gas", b, "B.S", "Strand"});
  Quiet(
      "as --32 A.S -o A.O && as --32 B.S -o B.O && ld -m elf_i386 -e Zee_width -o GAS.PRG A.O B.O");
  Symbols gas{"as, ld", DataSymbols(folder.path(), "GAS.PRG"), true};
  ExpectPicture(gas, "Zee", first, false);
  ExpectPicture(gas, "Strand", second, false);

  Convert({"--syntax", "c", a, "A.H", "Zee"});
  Convert({"--syntax", "c", b, "B.H", "Strand"});
  Symbols c = CompileC({{"A.H", "Zee"}, {"B.H", "Strand"}}, false);
  ExpectPicture(c, "Zee", first, false);
  ExpectPicture(c, "Strand", second, false);

  // The colour maps of both, in one program too.
  Convert({"--syntax", "c", a, "KA.H", "Zee", "k"});
  Convert({"--syntax", "c", b, "KB.H", "Strand", "k"});
  Symbols maps = CompileC({{"KA.H", "Zee"}, {"KB.H", "Strand"}}, true);
  ExpectPicture(maps, "Zee", first, true);
  ExpectPicture(maps, "Strand", second, true);
}

}  // namespace
}  // namespace converter
