// A provider for tests: answers from a script, counts calls, and can hold a
// call open until the test releases it.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <string>

#include "ai/ai_request.h"

namespace quillmere::ai::testing {

class ScriptedProvider : public Provider {
 public:
  std::function<std::string(const AiRequest&)> answer = [](const AiRequest&) {
    return std::string("[\"a\"]");
  };
  std::atomic<int> calls{0};
  bool is_metered = true;

  // While held, calls block until release().
  void hold() {
    release_ = std::promise<void>();
    released_ = release_.get_future().share();
    held_ = true;
  }
  void release() { release_.set_value(); }

  std::string generate(const AiRequest& request) override {
    ++calls;
    if (held_) released_.wait();
    return answer(request);
  }
  bool metered() const override { return is_metered; }

 private:
  bool held_ = false;
  std::promise<void> release_;
  std::shared_future<void> released_;
};

}  // namespace quillmere::ai::testing
