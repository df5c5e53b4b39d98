#include "hosts/console/console_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pc/bios/cp437.h"

namespace {

// Puts code page 437 text at a cell of page 0 of the text screen.
void Put(pc::Machine& m, int row, int column, const std::string& cp437, uint8_t attribute) {
  for (size_t i = 0; i < cp437.size(); ++i) {
    uint16_t offset = uint16_t((row * 80 + column + int(i)) * 2);
    m.vga.WriteText(offset, uint8_t(cp437[i]));
    m.vga.WriteText(uint16_t(offset + 1), attribute);
  }
}

// A framed box with a title containing é, in white on blue, left of a blank screen.
void DrawBox(pc::Machine& m) {
  m.video.SetMode(0x03);
  Put(m, 0, 2, "\xC9\xCD\xCD\xCD\xCD\xCD\xBB", 0x1F);
  Put(m, 1, 2,
      "\xBA"
      "Caf\x82 \xBA",
      0x1F);
  Put(m, 2, 2, "\xC8\xCD\xCD\xCD\xCD\xCD\xBC", 0x1F);
  m.video.SetCursor(0, 3, 0);
}

TEST(ConsoleHost, UsedRowsAsPlainUtf8WithBoxDrawing) {
  pc::Machine machine;
  DrawBox(machine);
  EXPECT_EQ(pc::TextScreenText(machine, false),
            "  ╔═════╗\n"
            "  ║Café ║\n"
            "  ╚═════╝\n");
}

TEST(ConsoleHost, RowsDownToTheCursorAfterAFinalNewLine) {
  struct Case {
    const char* output;  // through DOS, '$'-terminated
    const char* text;
  };
  const Case cases[] = {
      {"abc$", "abc\n"},
      {"abc\r\n$", "abc\n"},
      {"abc\r\n\r\n$", "abc\n\n"},      // the blank line was output
      {"\r\n\r\nx  \r\n$", "\n\nx\n"},  // leading blank lines kept, trailing spaces trimmed
      {"$", ""},
  };
  for (const Case& c : cases) {
    pc::Machine machine;
    machine.video.SetMode(0x03);
    machine.dos.StringOutput(c.output);
    EXPECT_EQ(pc::TextScreenText(machine, false), c.text) << c.output;
  }
}

TEST(ConsoleHost, ColorsFromTheAttributes) {
  pc::Machine machine;
  machine.video.SetMode(0x03);
  Put(machine, 0, 0, "AB", 0x1F);  // bright white on blue
  Put(machine, 0, 2, "C", 0x4E);   // yellow on red
  Put(machine, 0, 3, "  ", 0x1F);  // blanks on blue stay: they show
  Put(machine, 1, 0, "d", 0x07);
  machine.video.SetCursor(0, 2, 0);
  EXPECT_EQ(pc::TextScreenText(machine, true),
            "\x1b[97;44mAB\x1b[93;41mC\x1b[97;44m  \x1b[0m\n"
            "\x1b[37;40md\x1b[0m\n");
}

TEST(ConsoleHost, NothingWhenTheDisplayIsInGraphicsMode) {
  pc::Machine machine;
  DrawBox(machine);
  machine.video.SetMode(0x12);
  EXPECT_EQ(pc::TextScreenText(machine, true), "");
}

TEST(ConsoleHost, RunOnConsolePassesArgumentsAndReturnsTheCode) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  std::string tail;
  int code = pc::RunOnConsole(
      {"PIC.LBM", "OUT.ASM"},
      [&](pc::Machine& m) {
        const uint8_t* t = m.dos.CommandTail();
        tail.assign(reinterpret_cast<const char*>(t + 1), t[0]);
        m.video.SetMode(0x03);
        m.dos.StringOutput("Klaar \x82\r\n$");
        m.dos.Terminate(3);
      },
      out);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(tail, " PIC.LBM OUT.ASM");
  std::rewind(out);
  char buffer[256] = {};
  size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, n), "Klaar é\n");  // a file, not a terminal: no colours
}

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
  for (int code = 0x20; code < 0x100; ++code) {
    auto back = pc::UnicodeToCp437(pc::Cp437ToUnicode(uint8_t(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_EQ(pc::Cp437ToUtf8(0xC9), "╔");
  EXPECT_EQ(pc::Cp437ToUtf8(0x82), "é");
  EXPECT_EQ(pc::Cp437ToUtf8(0xDB), "█");
  EXPECT_EQ(pc::Cp437ToUtf8(0x01), "☺");
  EXPECT_FALSE(pc::UnicodeToCp437(U'€').has_value());
}

}  // namespace
