// palvoro in the browser page: the canvas host runs the program on a fresh machine,
// and again after each stop. What the program throws away is kept in /palvoro/recovered,
// a folder of the browser's storage beside drive C:, shown to the program as a read-only
// drive; the page hears of each copy (Module.onRecovered) and offers it for download.
#include "hosts/browser/canvas_history.h"
#include "hosts/browser/canvas_host.h"
#include "paint/history_keeper.h"
#include "paint/palvoro.h"
#include "paint/version.h"

namespace {

constexpr const char* kStoredFolder = "/palvoro";
constexpr const char* kRecoveredFolder = "/palvoro/recovered";

}  // namespace

int main() {
  pc::canvas::AddStoredFolder(kStoredFolder);
  paint::HistoryKeeper history(kRecoveredFolder);
  history.afterKeeping = [](const std::filesystem::path& copy) {
    pc::canvas::StoredFileWritten(copy.string());
  };
  pc::RunInCanvas(paint::kProgramName, [&history](pc::Machine& machine) {
    history.Attach(machine);
    paint::RunPalvoro(machine);
  });
}
