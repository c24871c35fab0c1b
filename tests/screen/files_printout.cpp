// Files, Printout on a fake printer: the question, the notice while the
// report goes out, the printer lpt chooses, and the critical-error box with
// Retry printing the whole report again and Cancel ending it.
#include <string>

#include "dialogs/crit_err.h"
#include "files/prnt.h"
#include "page_fixture.h"
#include "platform/printer.h"
#include "screens/printout.h"
#include "state/settings.h"
#include "ui/toolkit/zceh.h"

namespace {

bool screen_has(const platform::Display& d, const std::string& s) {
  for (int r = 0; r < platform::Display::ROWS; ++r)
    if (d.row_text(r).find(s) != std::string::npos) return true;
  return false;
}

// Remembers whether the notice was up when the printer was opened; with
// `mended` a fault is gone by the next open (the paper put in).
class WatchedPrinter : public platform::FakePrinter {
 public:
  platform::PrintStatus open(const std::string& dest) override {
    notice_up = screen_has(platform::display(), "Printing ... please wait");
    if (mended && opens > 0) {
      write_failure = {};
      close_result = {};
    }
    return FakePrinter::open(dest);
  }
  bool notice_up = false;
  bool mended = true;
};

class PrintoutTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    IniSettings s;
    s.lpt[0] = "/var/spool/lpt1";
    s.lpt[1] = "|lp -d office";
    set_settings(s);
    before = platform::display();
  }
  void TearDown() override {
    set_settings(IniSettings());
    PageTest::TearDown();
  }
  bool restored() const { return platform::display().text(0, 0, 2000) == before.text(0, 0, 2000); }
  WatchedPrinter printer;
  platform::Display before;
  zCEHandler handler{crit_err_handler};  // as the main loop installs it
};

TEST_F(PrintoutTest, NoToTheQuestionPrintsNothing) {
  snap();
  esc();
  printout(printer);
  EXPECT_TRUE(screen_has(st.shots.at(0), "Set up printer"));
  EXPECT_EQ(printer.opens, 0);
  EXPECT_TRUE(restored());
}

TEST_F(PrintoutTest, TheWholeReportGoesToThePrinterLptChooses) {
  for (int port : {0, 1}) {
    printer = WatchedPrinter();
    lpt = static_cast<std::int16_t>(port);
    key(key::Enter);
    printout(printer);
    EXPECT_EQ(printer.destination, settings().lpt[port]);
    EXPECT_EQ(printer.output, printer_bytes(report_text()));
    EXPECT_EQ(printer.opens, 1);
    EXPECT_EQ(printer.closes, 1);
    EXPECT_TRUE(printer.notice_up);
    EXPECT_TRUE(restored()) << "the notice goes when the report is out";
  }
}

TEST_F(PrintoutTest, APrinterFaultAsksRetryOrCancel) {
  using platform::PrintError;
  struct Case {
    const char* what;
    void (*fail)(WatchedPrinter&);
    const char* text;
  };
  const Case cases[] = {
      {"cannot be opened",
       [](WatchedPrinter& p) {
         p.next_open = {PrintError::NOT_READY, 2};
       },
       "Not ready"},
      {"write fails",
       [](WatchedPrinter& p) {
         p.write_failure = {PrintError::WRITE_FAULT, 32};
         p.write_budget = 100;
       },
       "Write fault"},
      {"command fails",
       [](WatchedPrinter& p) {
         p.close_result = {PrintError::COMMAND_FAILED, 1};
       },
       "Not ready"},
  };
  const std::string report = printer_bytes(report_text());
  for (const Case& c : cases) {
    // Retry once the cause is gone: the whole report again. Keys other
    // than R and C are passed over.
    printer = WatchedPrinter();
    st.shots.clear();
    c.fail(printer);
    key(key::Enter);
    snap();
    keys("x");
    st.key(pc_key('r'));
    printout(printer);
    ASSERT_EQ(st.shots.size(), 1u) << c.what;
    EXPECT_TRUE(screen_has(st.shots[0], c.text)) << c.what;
    EXPECT_TRUE(screen_has(st.shots[0], "Retry or Cancel")) << c.what;
    EXPECT_EQ(printer.opens, 2) << c.what;
    EXPECT_FALSE(printer.is_open()) << c.what;
    ASSERT_GE(printer.output.size(), report.size()) << c.what;
    EXPECT_EQ(printer.output.substr(printer.output.size() - report.size()), report) << c.what;
    EXPECT_TRUE(restored()) << c.what;

    // Cancel ends the printout; nothing more is shown, and no cancelled
    // code is left behind for the next operation.
    printer = WatchedPrinter();
    printer.mended = false;
    c.fail(printer);
    key(key::Enter);
    st.key(pc_key('C'));
    printout(printer);
    EXPECT_EQ(printer.opens, 1) << c.what;
    EXPECT_EQ(crit_err_flag, 0) << c.what;
    EXPECT_TRUE(restored()) << c.what;
    EXPECT_TRUE(st.exhausted()) << c.what;
  }
}

}  // namespace
