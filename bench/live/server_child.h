// The server side of the load generator: runs a real Backend in the forked
// child and answers one-line commands read from a pipe, one reply line each:
//
//   port                  -> the bound port
//   seed <n>              -> commits n public ideas (seed0..), answers "ok"
//   put <id> <micros>     -> commits one public idea created at <micros>, "ok"
//   writes <n> <seconds>  -> commits up to n ideas one by one for at most
//                            <seconds>, answers "<count> <elapsed seconds>"
//   count-calls           -> the number of ideas committed by the bench operation
//   world <ideas>         -> fills the store with bench_world.h's world on the
//                            server's streets, answers "<documents> <seconds>"
//   accounts <n>          -> signs up n accounts, answers their session tokens
//   quit                  -> stops the Backend, removes its data, exits
//
// The child also serves one benchmark-only operation, kBenchCallOperation
// (POST /v1/call/benchPutIdea): it commits one new public idea with a
// generated id and answers {"result":{"id":...}}.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::bench {

inline constexpr std::string_view kBenchCallOperation = "benchPutIdea";

struct ChildOptions {
  bool synchronous_full = false;
  std::string postgres;  // conninfo of a PostgreSQL database to use instead of SQLite
};

// Never returns: the child ends with _exit.
[[noreturn]] void runServerChild(int commands, int replies, const ChildOptions& options);

}  // namespace quillmere::bench
