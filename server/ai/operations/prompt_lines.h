// PromptLines: builds a prompt the way its template reads — each line with
// the template's indentation, blank lines between sections.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::ai {

class PromptLines {
 public:
  explicit PromptLines(std::size_t indent) : indent_(indent, ' ') {}

  PromptLines& add(std::string_view line) {
    text_ += indent_;
    text_ += line;
    text_ += '\n';
    return *this;
  }
  PromptLines& blank() {
    text_ += '\n';
    return *this;
  }
  // A line without the template's indentation.
  PromptLines& raw(std::string_view line) {
    text_ += line;
    text_ += '\n';
    return *this;
  }
  std::string finish() {
    if (!text_.empty()) text_.pop_back();
    return std::move(text_);
  }

 private:
  std::string indent_;
  std::string text_;
};

}  // namespace quillmere::ai
