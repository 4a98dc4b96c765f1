// Sustained writes: the server process commits one public idea per commit, one
// after the other, through its own Store, at both durability levels. This is
// the store's own rate; operation calls over HTTP are not part of it.
#include <cstdio>
#include <sstream>

#include "scenarios.h"
#include "server_process.h"

namespace quillmere::bench {

int runWrites(const WritesOptions& options) {
  for (bool full : {true, false}) {
    ServerProcess server({.synchronous_full = full});
    std::ostringstream command;
    command << "writes " << options.count << ' ' << options.max_seconds;
    std::istringstream answer(server.call(
        command.str(), std::chrono::seconds(static_cast<int>(options.max_seconds) + 60)));
    int done = 0;
    double seconds = 0;
    answer >> done >> seconds;
    std::printf(
        "writes: synchronous=%s: %d sequential single-document commits in %.2f s = %.0f writes/s "
        "(store commits inside the server process; HTTP operation calls not included)\n",
        full ? "FULL" : "NORMAL", done, seconds, seconds > 0 ? done / seconds : 0.0);
  }
  return 0;
}

}  // namespace quillmere::bench
