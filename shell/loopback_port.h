// The built-in server's port, kept from one run of the program to the next.
// The web view keys the page's storage (the signed-in session, settings kept
// in the page) on its origin, http://127.0.0.1:PORT, so a new port on every
// run would start the interface signed out each time.
#pragma once

#include <cstdint>
#include <filesystem>

namespace quillmere::shell {

// The port saved in `file` when it can still be bound on 127.0.0.1; 0 (any
// port) when there is none, the file is unreadable or another program has
// taken the port since.
std::uint16_t rememberedPort(const std::filesystem::path& file);

// Saves the port for the next run; a failure only costs that run its storage.
void rememberPort(const std::filesystem::path& file, std::uint16_t port);

}  // namespace quillmere::shell
