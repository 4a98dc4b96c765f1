/*
 * Compares the operation names a backend registered with the names in the generated manifest, and
 * turns each difference into one sentence. requireManifestRegistrations throws a single
 * logic_error that lists them all, so a start-up check reports every mismatch at once instead of
 * stopping at the first.
 */
#include "core/operations/registration_check.h"

#include <set>
#include <stdexcept>
#include <string_view>

#include "core/operations/operations.generated.h"

namespace quillmere::core {

std::vector<std::string> manifestMismatches(const ops::Operations& operations) {
  // Ordered sets drop duplicate names. Registered-only names come first, then manifest-only names,
  // each group in name order.
  std::set<std::string_view> listed;
  for (const auto& entry : manifest::kOperations) listed.insert(entry.name);
  std::set<std::string_view> registered;
  for (const auto& [name, operation] : operations.all()) registered.insert(name);

  std::vector<std::string> mismatches;
  for (auto name : registered) {
    if (!listed.contains(name)) {
      mismatches.push_back(std::string(name) + " is registered but not in the manifest");
    }
  }
  for (auto name : listed) {
    if (!registered.contains(name)) {
      mismatches.push_back(std::string(name) + " is in the manifest but not registered");
    }
  }
  return mismatches;
}

void requireManifestRegistrations(const ops::Operations& operations) {
  auto mismatches = manifestMismatches(operations);
  if (mismatches.empty()) return;
  std::string message = "the operations disagree with the manifest:";
  for (const auto& mismatch : mismatches) message += "\n  " + mismatch;
  throw std::logic_error(message);
}

}  // namespace quillmere::core
