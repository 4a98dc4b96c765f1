/*
 * Converts Values to and from JSON text. Encoding walks a value recursively through appendValue,
 * passing a depth counter down, and writes text through appendJsonString. Decoding first runs
 * parseJson on a per-thread simdjson parser; if the parser rejects a number, it retries once on a
 * copy made by widenBigIntegers. toValue and toMap then build the Value, checking depth and
 * removing the extra "$" from map keys. fieldOf follows a path of keys through the parsed tree and
 * converts only the element it reaches. The parsed root belongs to the thread's parser, so it must
 * be converted before that thread parses again.
 */
#include "value_json.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>

#include "json_fields.h"
#include "store_error.h"

namespace quillmere::store {
namespace {

// Map keys beginning with "$" are always written with an extra "$", so a key reading exactly "$ts"
// can only come from a timestamp.
constexpr std::string_view kTimestampKey = "$ts";

[[noreturn]] void invalid(const std::string& message) {
  throw StoreError(ErrorCode::kInvalidArgument, message);
}

// ---- encoding ----

void appendDouble(std::string& out, double d) {
  // Checked before formatting because to_chars would otherwise write "nan" or "inf", which are not
  // JSON.
  if (!std::isfinite(d)) invalid("JSON cannot hold NaN or infinity");
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, d);
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  out.append(text);
  // With no format given, to_chars writes the shortest form that round-trips. For 2.0 that is "2",
  // which becomes "2.0". Text such as "1e+300" already has an exponent and stays as it is.
  if (text.find_first_of(".eE") == std::string_view::npos) out.append(".0");
}

void appendValue(std::string& out, const Value& value, int depth) {
  switch (value.type()) {
    case Value::Type::kNull:
      out.append("null");
      return;
    case Value::Type::kBool:
      out.append(value.boolean() ? "true" : "false");
      return;
    case Value::Type::kInt: {
      // 24 bytes hold INT64_MIN, which is 20 characters.
      char buffer[24];
      auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.integer());
      out.append(buffer, end);
      return;
    }
    case Value::Type::kDouble:
      appendDouble(out, value.real());
      return;
    case Value::Type::kString:
      appendJsonString(out, value.string());
      return;
    case Value::Type::kTimestamp: {
      Timestamp t = value.timestamp();
      out.append("{\"$ts\":[");
      out.append(std::to_string(t.seconds));
      out.push_back(',');
      out.append(std::to_string(t.nanoseconds));
      out.append("]}");
      return;
    }
    case Value::Type::kList: {
      // The top-level value has depth 0. A list at depth 63 is therefore the 64th level and is
      // still allowed, while one at depth 64 is refused.
      if (depth >= kMaxValueDepth) invalid("value nested too deeply");
      out.push_back('[');
      bool first = true;
      for (const Value& item : value.list()) {
        if (!std::exchange(first, false)) out.push_back(',');
        appendValue(out, item, depth + 1);
      }
      out.push_back(']');
      return;
    }
    case Value::Type::kMap: {
      if (depth >= kMaxValueDepth) invalid("value nested too deeply");
      out.push_back('{');
      bool first = true;
      for (const auto& [key, item] : value.map()) {
        if (!std::exchange(first, false)) out.push_back(',');
        // For example, the key "$x" is written as "$$x"; toMap removes the extra "$" when
        // decoding.
        appendJsonString(out, key.starts_with('$') ? "$" + key : key);
        out.push_back(':');
        appendValue(out, item, depth + 1);
      }
      out.push_back('}');
      return;
    }
  }
}

// ---- decoding ----

simdjson::dom::parser& threadParser() {
  // Each thread builds its own parser once, so concurrent decodes never share one.
  thread_local simdjson::dom::parser parser = [] {
    simdjson::dom::parser p;
    // Room for a timestamp (an object holding an array) inside the deepest
    // list, plus the parser's own root level; toValue enforces the real limit.
    if (p.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, kMaxValueDepth + 3)) {
      // allocate returns a nonzero error code when it cannot reserve the parser's buffers.
      throw StoreError(ErrorCode::kResourceExhausted, "cannot allocate a JSON parser");
    }
    return p;
  }();
  return parser;
}

std::string describe(simdjson::error_code error) {
  return std::string("malformed JSON: ") + simdjson::error_message(error);
}

// Integers beyond the int64 range are doubles by our rules, but the parser
// refuses them; give such literals a fraction so it reads them as doubles.
std::string widenBigIntegers(std::string_view json) {
  std::string out;
  out.reserve(json.size() + 16);
  bool in_string = false;
  for (std::size_t i = 0; i < json.size();) {
    char c = json[i];
    if (in_string) {
      out.push_back(c);
      ++i;
      // An escaped character is copied together with its backslash, so an escaped quote does not
      // end the string.
      if (c == '\\' && i < json.size()) {
        out.push_back(json[i++]);
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
      out.push_back(c);
      ++i;
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < json.size() &&
             std::string_view("-+.eE0123456789").find(json[end]) != std::string_view::npos) {
        ++end;
      }
      std::string_view token = json.substr(i, end - i);
      out.append(token);
      if (token.find_first_of(".eE") == std::string_view::npos) {
        std::int64_t ignored;
        auto result = std::from_chars(token.data(), token.data() + token.size(), ignored);
        if (result.ec == std::errc::result_out_of_range) out.append(".0");
      }
      i = end;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

Value toValue(simdjson::dom::element element, int depth);

std::optional<Value> asTimestamp(simdjson::dom::object object) {
  // Only an object with exactly one key, "$ts", is a timestamp. {"$ts":[1,0],"a":1} falls through
  // to toMap, which rejects "$ts" as an unknown reserved key.
  if (object.size() != 1) return std::nullopt;
  auto field = *object.begin();
  if (field.key != kTimestampKey) return std::nullopt;
  simdjson::dom::array parts;
  if (field.value.get_array().get(parts) || parts.size() != 2) {
    invalid("a timestamp is {\"$ts\":[seconds,nanoseconds]}");
  }
  std::int64_t seconds = 0, nanoseconds = 0;
  if (parts.at(0).get_int64().get(seconds) || parts.at(1).get_int64().get(nanoseconds) ||
      nanoseconds < 0 || nanoseconds > 999'999'999) {
    invalid(
        "a timestamp is {\"$ts\":[seconds,nanoseconds]} with integer seconds and "
        "0..999999999 nanoseconds");
  }
  return Value(Timestamp{seconds, static_cast<std::int32_t>(nanoseconds)});
}

Value toMap(simdjson::dom::object object, int depth) {
  // The timestamp check comes before the depth check, so a timestamp inside the deepest list is
  // still accepted.
  if (auto timestamp = asTimestamp(object)) return *timestamp;
  if (depth >= kMaxValueDepth) invalid("value nested too deeply");
  Value::Map map;
  for (auto [key, item] : object) {
    std::string name;
    if (key.starts_with("$$")) {
      name = key.substr(1);
    } else if (key.starts_with('$')) {
      invalid("unknown reserved key \"" + std::string(key) +
              "\" (a user key beginning with $ "
              "is written with $$)");
    } else {
      name = key;
    }
    // The key is inserted before its value is converted, so a repeated key is caught even when the
    // earlier value was null.
    auto [it, inserted] = map.emplace(std::move(name), Value());
    if (!inserted) invalid("duplicate key \"" + std::string(key) + "\"");
    it->second = toValue(item, depth + 1);
  }
  return Value(std::move(map));
}

Value toValue(simdjson::dom::element element, int depth) {
  using simdjson::dom::element_type;
  switch (element.type()) {
    case element_type::NULL_VALUE:
      return Value();
    case element_type::BOOL:
      return Value(element.get_bool().value_unsafe());
    case element_type::INT64:
      return Value(element.get_int64().value_unsafe());
    // Above 2^53 the conversion to double may round.
    case element_type::UINT64:  // above the int64 range: a double by our rules
      return Value(static_cast<double>(element.get_uint64().value_unsafe()));
    case element_type::DOUBLE:
      return Value(element.get_double().value_unsafe());
    case element_type::STRING:
      return Value(std::string(element.get_string().value_unsafe()));
    case element_type::ARRAY: {
      if (depth >= kMaxValueDepth) invalid("value nested too deeply");
      simdjson::dom::array array = element.get_array().value_unsafe();
      Value::List list;
      list.reserve(array.size());
      for (simdjson::dom::element item : array) list.push_back(toValue(item, depth + 1));
      return Value(std::move(list));
    }
    case element_type::OBJECT:
      return toMap(element.get_object().value_unsafe(), depth);
  }
  // Reached only for an element type not handled by the switch.
  invalid("unexpected JSON element");
}

simdjson::dom::element parseJson(std::string_view json, std::string& widened) {
  auto& parser = threadParser();
  simdjson::dom::element root;
  // The final true lets simdjson copy the input into a padded buffer, because a plain string_view
  // carries no padding.
  auto error = parser.parse(json.data(), json.size(), true).get(root);
  // Only a number error leads to the retry; any other failure is reported straight away.
  if (error == simdjson::NUMBER_ERROR) {
    widened = widenBigIntegers(json);
    error = parser.parse(widened.data(), widened.size(), true).get(root);
  }
  if (error == simdjson::DEPTH_ERROR) invalid("value nested too deeply");
  if (error) invalid(describe(error));
  return root;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  // The whole text is checked before anything is written, so a rejected text leaves `out`
  // unchanged.
  if (!simdjson::validate_utf8(text.data(), text.size())) invalid("text is not valid UTF-8");
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[(c >> 4) & 0xf]);
          out.push_back(kHex[c & 0xf]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void appendJson(std::string& out, const Value& value) { appendValue(out, value, 0); }

std::string encodeJson(const Value& value) {
  std::string out;
  appendJson(out, value);
  return out;
}

Value decodeJson(std::string_view json) {
  std::string widened;
  return toValue(parseJson(json, widened), 0);
}

namespace {

std::optional<Value> fieldOf(simdjson::dom::element element, std::span<const std::string> path) {
  int depth = 0;
  for (const std::string& key : path) {
    simdjson::dom::object object;
    if (element.get_object().get(object)) return std::nullopt;
    // Path keys are given in unescaped form, as in Value, so the stored "$" prefix is added back
    // before the lookup.
    std::string stored = key.starts_with('$') ? "$" + key : key;
    if (object.at_key(stored).get(element)) return std::nullopt;
    ++depth;
  }
  // Conversion starts at the depth of the element reached, so the nesting limit still counts from
  // the document root.
  return toValue(element, depth);
}

}  // namespace

std::optional<Value> decodeJsonField(std::string_view json, std::span<const std::string> path) {
  std::string widened;
  return fieldOf(parseJson(json, widened), path);
}

// The document is parsed once and then shared by all the paths. Each path gets nullopt when a step
// is missing or a step is not a map.
std::vector<std::optional<Value>> decodeJsonFields(std::string_view json,
                                                   std::span<const FieldPath> paths) {
  std::string widened;
  simdjson::dom::element root = parseJson(json, widened);
  std::vector<std::optional<Value>> values;
  values.reserve(paths.size());
  for (const FieldPath& path : paths) values.push_back(fieldOf(root, path.segments()));
  return values;
}

}  // namespace quillmere::store
