# Writes the C++ header and the TypeScript module of the shared vocabulary
# from one JSON file, so the server and the interface cannot drift.
#   cmake -DINPUT=vocabulary.json -DHEADER=out.h -DTYPESCRIPT=out.ts -P generate_vocabulary.cmake
cmake_minimum_required(VERSION 3.20)

file(READ "${INPUT}" json)

function(check_text text)
  if(text MATCHES "[\"'\\\\]")
    message(FATAL_ERROR "vocabulary text may not hold quotes or backslashes: ${text}")
  endif()
endfunction()

set(banner "Generated from server/core/vocabulary/vocabulary.json by tools/vocabulary; do not edit.")
set(cpp "// ${banner}\n#pragma once\n\n#include <array>\n#include <string_view>\n\nnamespace quillmere::core::vocab {\n")
set(ts "// ${banner}\n")

string(JSON enum_count LENGTH "${json}" enums)
math(EXPR enum_last "${enum_count} - 1")
foreach(e RANGE ${enum_last})
  string(JSON name GET "${json}" enums ${e} name)
  string(JSON member_count LENGTH "${json}" enums ${e} members)
  math(EXPR member_last "${member_count} - 1")
  set(cpp_members "")
  set(cpp_all "")
  set(ts_members "")
  foreach(m RANGE ${member_last})
    string(JSON member GET "${json}" enums ${e} members ${m} 0)
    string(JSON value GET "${json}" enums ${e} members ${m} 1)
    check_text("${value}")
    string(APPEND cpp_members "inline constexpr std::string_view ${member} = \"${value}\";\n")
    string(APPEND cpp_all "${member}, ")
    string(APPEND ts_members "  ${member}: '${value}',\n")
  endforeach()
  string(APPEND cpp "\nnamespace ${name} {\n${cpp_members}inline constexpr std::array<std::string_view, ${member_count}> kAll = {${cpp_all}};\n}  // namespace ${name}\n")
  string(APPEND ts "\nexport const ${name} = {\n${ts_members}} as const;\nexport type ${name} = (typeof ${name})[keyof typeof ${name}];\nexport const ${name}_VALUES: readonly ${name}[] = Object.values(${name});\n")
endforeach()

string(JSON stage_count LENGTH "${json}" stages)
math(EXPR stage_last "${stage_count} - 1")
set(cpp_stages "")
set(ts_stages "")
foreach(s RANGE ${stage_last})
  string(JSON member GET "${json}" stages ${s} member)
  string(JSON percentage GET "${json}" stages ${s} percentage)
  string(JSON hue GET "${json}" stages ${s} hue)
  check_text("${hue}")
  string(APPEND cpp_stages "    StageInfo{IdeaProgressStage::${member}, ${percentage}, \"${hue}\"},\n")
  string(APPEND ts_stages "  { stage: IdeaProgressStage.${member}, percentage: ${percentage}, hue: '${hue}' },\n")
endforeach()
string(JSON unknown_hue GET "${json}" unknownStageHue)
check_text("${unknown_hue}")

# Street names: five per domain (keyed by the Domain member) and a default list
# for any other value; the rule choosing among them lives with each side.
function(street_list out_cpp out_ts)
  string(JSON count LENGTH "${json}" ${ARGN})
  math(EXPR last "${count} - 1")
  set(cpp_names "")
  set(ts_names "")
  foreach(n RANGE ${last})
    string(JSON street GET "${json}" ${ARGN} ${n})
    check_text("${street}")
    list(APPEND cpp_names "\"${street}\"")
    list(APPEND ts_names "'${street}'")
  endforeach()
  list(JOIN cpp_names ", " cpp_names)
  list(JOIN ts_names ", " ts_names)
  set(${out_cpp} "${cpp_names}" PARENT_SCOPE)
  set(${out_ts} "${ts_names}" PARENT_SCOPE)
  set(street_count ${count} PARENT_SCOPE)
endfunction()

street_list(cpp_default ts_default streets default)
set(default_street_count ${street_count})
string(JSON street_domain_count LENGTH "${json}" streets domains)
math(EXPR street_domain_last "${street_domain_count} - 1")
set(cpp_streets "")
set(ts_streets "")
foreach(d RANGE ${street_domain_last})
  string(JSON member GET "${json}" streets domains ${d} 0)
  street_list(cpp_names ts_names streets domains ${d} 1)
  if(NOT street_count EQUAL default_street_count)
    message(FATAL_ERROR "street list of ${member} needs ${default_street_count} names")
  endif()
  string(APPEND cpp_streets "    DomainStreets{Domain::${member}, {${cpp_names}}},\n")
  string(APPEND ts_streets "  [Domain.${member}]: [${ts_names}],\n")
endforeach()

string(APPEND cpp "
// The street names of each domain's district; other values use kDefaultStreets.
using StreetNames = std::array<std::string_view, ${default_street_count}>;
struct DomainStreets {
  std::string_view domain;
  StreetNames streets;
};
inline constexpr std::array<DomainStreets, ${street_domain_count}> kDomainStreets = {{
${cpp_streets}}};
inline constexpr StreetNames kDefaultStreets = {${cpp_default}};
")
string(APPEND ts "
/** The street names of each domain's district; other values use DEFAULT_STREETS. */
export const DOMAIN_STREETS: Readonly<Record<Domain, readonly string[]>> = {
${ts_streets}};
export const DEFAULT_STREETS: readonly string[] = [${ts_default}];
")

# Building styles: display name and description of each, in the order the
# style picker offers them, and the texts for any other value.
string(JSON type_count LENGTH "${json}" buildingTypes texts)
math(EXPR type_last "${type_count} - 1")
set(cpp_types "")
set(ts_types "")
set(ts_type_order "")
foreach(t RANGE ${type_last})
  string(JSON member GET "${json}" buildingTypes texts ${t} 0)
  string(JSON name GET "${json}" buildingTypes texts ${t} 1)
  string(JSON description GET "${json}" buildingTypes texts ${t} 2)
  check_text("${name}")
  check_text("${description}")
  string(APPEND cpp_types "    BuildingTypeText{BuildingType::${member}, \"${name}\", \"${description}\"},\n")
  string(APPEND ts_types "  [BuildingType.${member}]: { name: '${name}', description: '${description}' },\n")
  list(APPEND ts_type_order "BuildingType.${member}")
endforeach()
list(JOIN ts_type_order ", " ts_type_order)
string(JSON unknown_type_name GET "${json}" buildingTypes unknown 0)
string(JSON unknown_type_description GET "${json}" buildingTypes unknown 1)
check_text("${unknown_type_name}")
check_text("${unknown_type_description}")

string(APPEND cpp "
// Display name and description of each building style, in the picker's order;
// other values use kUnknownBuildingTypeText.
struct BuildingTypeText {
  std::string_view type;
  std::string_view name;
  std::string_view description;
};
inline constexpr std::array<BuildingTypeText, ${type_count}> kBuildingTypeTexts = {{
${cpp_types}}};
inline constexpr BuildingTypeText kUnknownBuildingTypeText = {\"\", \"${unknown_type_name}\", \"${unknown_type_description}\"};
")
string(APPEND ts "
/** Display name and description of each building style; other values use UNKNOWN_BUILDING_TYPE_TEXT. */
export interface BuildingTypeText {
  readonly name: string;
  readonly description: string;
}
export const BUILDING_TYPE_TEXTS: Readonly<Record<BuildingType, BuildingTypeText>> = {
${ts_types}};
/** The order the building-style picker offers the styles in. */
export const BUILDING_TYPE_ORDER: readonly BuildingType[] = [${ts_type_order}];
export const UNKNOWN_BUILDING_TYPE_TEXT: BuildingTypeText = { name: '${unknown_type_name}', description: '${unknown_type_description}' };
")

string(APPEND cpp "
// Each progress stage with its percentage and the hue of its badge.
struct StageInfo {
  std::string_view stage;
  int percentage;
  std::string_view hue;
};
inline constexpr std::array<StageInfo, ${stage_count}> kStages = {{
${cpp_stages}}};
inline constexpr std::string_view kUnknownStageHue = \"${unknown_hue}\";

}  // namespace quillmere::core::vocab
")
string(APPEND ts "
/** Each progress stage with its percentage and the hue of its badge. */
export interface StageInfo {
  readonly stage: IdeaProgressStage;
  readonly percentage: number;
  readonly hue: string;
}
export const STAGES: readonly StageInfo[] = [
${ts_stages}];
export const UNKNOWN_STAGE_HUE = '${unknown_hue}';
")

# Rewrite only on change, so dependants rebuild only when the vocabulary moves.
foreach(pair "HEADER;cpp" "TYPESCRIPT;ts")
  list(GET pair 0 out_var)
  list(GET pair 1 text_var)
  if(DEFINED ${out_var})
    file(CONFIGURE OUTPUT "${${out_var}}" CONTENT "${${text_var}}" @ONLY)
  endif()
endforeach()
