// Process-wide limits the server needs: one descriptor per client
// connection, so the soft limit on open files (often 1024) is raised to the
// hard limit at start.
#pragma once

namespace quillmere::platform {

// Returns the soft limit now in force.
unsigned long raiseOpenFileLimit();

}  // namespace quillmere::platform
