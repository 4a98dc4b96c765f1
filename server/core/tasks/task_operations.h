// The task board's operations: creating, changing and deleting tasks
// (`tasks`), with the milestone timeline, the completion awards and the
// notifications about assignments, help and requests to work on a task.
#pragma once

#include "platform/ops/operations.h"

namespace quillmere::core {

void addTaskOperations(ops::Operations& ops);

}  // namespace quillmere::core
