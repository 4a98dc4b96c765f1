/*
 * Asks the pro model, with Google Search enabled, for resources related to an idea, one
 * pipe-delimited line per resource, and parses the free text into a list of finding maps.
 * runResearchSweep sends the request uncached, maps send failures to OperationError codes, and
 * hands the text to parseResearchFindings. The parser splits the text into lines, filters out
 * headings and noise, splits each line on '|', and checks the name, URL and description. It then
 * maps the category and adds product details only when the line has at least nine fields.
 */
#include "ai/operations/research_sweep.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "ai/ai_call.h"
#include "ai/fields.h"
#include "ai/offline/offline_analyst.h"
#include "ai/operations/prompt_lines.h"
#include "ai/vocabulary.h"
#include "platform/ops/operations.h"

namespace quillmere::ai {
namespace {

using store::Value;

// Trims spaces, tabs, CR and LF from both ends; a string of only those characters becomes empty.
std::string trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

// Casts to unsigned char before std::tolower, because passing a negative char value is undefined.
std::string lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Any line containing "name" in any case passes at once, even without a bar. Such lines are then
// caught by the field checks, e.g. the header "CATEGORY | NAME | URL | …" is dropped because its
// name field is "NAME". Other lines must be non-empty, not start with ** or #, contain '|', and
// not mention "category".
bool passesFilter(const std::string& line) {
  const auto folded = lower(line);
  if (folded.find("name") != std::string::npos) return true;
  return !line.empty() && !line.starts_with("**") && !line.starts_with("#") &&
         line.find('|') != std::string::npos && folded.find("category") == std::string::npos;
}

// A line with n bars yields n+1 trimmed fields, and empty fields are kept, e.g. "a || b|" gives
// ["a", "", "b", ""].
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    auto bar = line.find('|', start);
    fields.push_back(trim(std::string_view(line).substr(
        start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}

// Exact, case-sensitive match: the six listed names are kept as written, "Research & Data" or
// "Research" map to the research-data category, and anything else, such as "tool" or "Components &
// Materials", falls back to kCategoryResearch.
std::string categoryOf(const std::string& field) {
  for (const char* same :
       {"Component", "Material", "Tool", "Supplier", "Competitor", "Inspiration"}) {
    if (field == same) return field;
  }
  if (field == "Research & Data" || field == "Research") {
    return std::string(vocabulary::kCategoryResearchData);
  }
  return std::string(vocabulary::kCategoryResearch);
}

// Treats "N/A" and "---" as absent, matching the placeholders the prompt asks for.
bool present(const std::string& field) {
  return !field.empty() && field != "N/A" && field != "---";
}

}  // namespace

std::string researchSweepPrompt(const store::Value& idea) {
  PromptLines p(4);
  p.add(
      "As an expert research analyst for Quillmere, your task is to find relevant online "
      "resources for a new project idea. Use Google Search to find information for the "
      "following three categories:");
  p.blank().add(
      "1.  **Components & Materials:** Search for specific tools, software libraries, "
      "hardware components, or raw materials.");
  p.add("    - For software: find GitHub repos or official documentation");
  p.add(
      "    - For hardware/physical components: find products on trusted marketplaces like "
      "Amazon India, Flipkart with best price, rating (4+ stars), availability, and delivery "
      "time");
  p.add("    - Include product links from Amazon, Flipkart, or other verified sellers");
  p.add(
      "2.  **Competitors & Inspiration:** Search for existing companies, products, open-source "
      "projects, or even YouTube videos that are similar to this idea or could serve as "
      "inspiration.");
  p.add(
      "3.  **Research & Data:** Search for technical blogs, research papers (from sites like "
      "arXiv, Semantic Scholar), or patents that are relevant to the core technology or "
      "concepts of the idea.");
  p.blank().add("**Project Idea:**");
  p.add("- Title: \"" + textOf(idea, "title") + "\"");
  p.add("- Overview: \"" + textOf(idea, "overview") + "\"");
  p.add("- Skills/Domains: \"" + join(textList(idea, "skillsRequired"), ", ") + "\"");
  p.blank().add("**Output Format (CRITICAL - Follow Exactly):**");
  p.add(
      "For each resource you find, provide ONE line in the following EXACT format (use pipe | "
      "as delimiter):");
  p.add(
      "CATEGORY | NAME | URL | DESCRIPTION | PRICE | RATING | AVAILABILITY | DELIVERY_TIME | "
      "MARKETPLACE");
  p.blank().add("**Requirements:**");
  p.add(
      "- NAME must be a clear, specific resource name (e.g., \"Raspberry Pi 4\", \"OpenAI API\", "
      "\"Arduino Uno\")");
  p.add("- URL must be a valid, complete URL starting with http:// or https://");
  p.add(
      "- DESCRIPTION must be a detailed explanation (at least 20 words) explaining what the "
      "resource is and how it helps the project");
  p.add(
      "- For non-product resources (competitors, research, etc.), use \"N/A\" for price, "
      "rating, availability, delivery_time, and marketplace");
  p.add("- Do NOT include header rows or column names in your output");
  p.add("- Do NOT use placeholder text like \"---\" or \"CATEGORY\" as actual values");
  p.blank().add("**Example Output (copy this format exactly):**");
  p.add(
      "Component | Raspberry Pi 4 Model B (4GB) | https://www.amazon.in/dp/B07TC2BK1X | A "
      "compact single-board computer that can run the project's control software and connect "
      "its sensors and camera modules. | ₹4,500 | 4.5/5 | In Stock | 2-3 days | Amazon");
  p.add(
      "Component | Arduino Uno R3 | https://www.flipkart.com/arduino-uno-r3-board/p/itm5a1c3 | "
      "A microcontroller board for prototyping the hardware and reading sensors in real time. "
      "| ₹850 | 4.7/5 | In Stock | 1-2 days | Flipkart");
  p.add(
      "Competitor | Boston Dynamics | https://bostondynamics.com | A robotics manufacturer whose "
      "mobile robots show what the market already offers and where it is heading. | N/A | N/A "
      "| N/A | N/A | N/A");
  p.add(
      "Research & Data | Attention Is All You Need | https://arxiv.org/abs/1706.03762 | The "
      "research paper that introduced the transformer architecture behind modern language "
      "models. | N/A | N/A | N/A | N/A | N/A");
  p.blank().add(
      "Find 2-3 high-quality resources for each category. For components, prioritize "
      "products with high ratings (4+ stars), good reviews, and reliable sellers from "
      "Amazon India or Flipkart. Always provide clear, descriptive names and detailed "
      "explanations.");
  return p.finish();
}

// The loop runs while start <= size, so a last line without a trailing newline is still read.
// After it, start is set to size+1 to stop. A trailing newline yields one final empty line, which
// the filter rejects.
store::Value parseResearchFindings(const std::string& text) {
  Value::List findings;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    auto line = trim(std::string_view(text).substr(
        start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    if (!passesFilter(line)) continue;
    auto fields = splitFields(line);
    // At least category, name, URL and description are needed; shorter lines are skipped silently.
    if (fields.size() < 4) continue;
    const auto& name = fields[1];
    const auto& url = fields[2];
    const auto& description = fields[3];
    if (name.empty() || name == "CATEGORY" || name == "NAME" || name == "---" ||
        characterCount(name) < 2) {
      spdlog::debug("ai: research sweep dropped a line without a usable name");
      continue;
    }
    if (url.empty() || url == "URL" || url == "---" || !url.starts_with("http")) {
      spdlog::debug("ai: research sweep dropped \"{}\" without a usable address", name);
      continue;
    }
    if (description.empty() || description == "DESCRIPTION" || description == "---" ||
        characterCount(description) < 10) {
      spdlog::debug("ai: research sweep dropped \"{}\" without a usable description", name);
      continue;
    }
    Value::Map finding{{"name", name},
                       {"url", url},
                       {"description", description},
                       {"category", categoryOf(fields[0])}};
    // Product details are read only from lines with nine or more fields; lines with five to eight
    // fields keep just the four basic keys, and fields past the ninth are ignored.
    if (fields.size() >= 9) {
      const char* keys[] = {"price", "rating", "availability", "deliveryTime"};
      for (std::size_t i = 0; i < 4; ++i) {
        if (present(fields[4 + i])) finding[keys[i]] = fields[4 + i];
      }
      if (present(fields[8])) {
        auto shop = lower(fields[8]);
        // Marketplace is normalized by substring, e.g. "Amazon India" gives "Amazon",
        // "flipkart.com" gives "Flipkart", any other shop gives "Other".
        finding["marketplace"] = shop.find("amazon") != std::string::npos     ? "Amazon"
                                 : shop.find("flipkart") != std::string::npos ? "Flipkart"
                                                                              : "Other";
      }
    }
    findings.push_back(std::move(finding));
  }
  return findings;
}

// The result is not cached. Only AiError is caught, so other exceptions from send propagate
// unchanged, and the original message is kept rather than replaced.
store::Value runResearchSweep(const AiCall& call, const store::Value& idea) {
  AiRequest request{.operation = "runResearchSweep",
                    .input = idea,
                    .model = std::string(kModelPro),
                    .contents = researchSweepPrompt(idea),
                    .config = GenerationConfig{.googleSearch = true}};
  std::string text;
  try {
    text = call.send(request);
  } catch (const AiError& error) {
    const std::string_view message = error.what();
    // An exact kOfflineSweepMessage maps to kFailedPrecondition, a message containing "rate limit"
    // (case-sensitive) to kResourceExhausted, and everything else to kUnavailable.
    auto code = message == kOfflineSweepMessage ? store::ErrorCode::kFailedPrecondition
                : message.find("rate limit") != std::string_view::npos
                    ? store::ErrorCode::kResourceExhausted
                    : store::ErrorCode::kUnavailable;
    throw ops::OperationError(code, error.what());
  }
  if (text.empty()) {
    throw ops::OperationError(store::ErrorCode::kUnavailable,
                              "AI research sweep returned no results.");
  }
  // A non-empty answer in which no line survives parsing returns an empty list, not an error.
  return parseResearchFindings(text);
}

}  // namespace quillmere::ai
