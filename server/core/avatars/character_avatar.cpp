/*
 * Draws a cartoon portrait as SVG text that depends only on a seed string. lookFor turns the seed
 * into a Look through a Picker, which hashes the seed and then yields a stream of choices.
 * outfitFor turns the Look into clothes, headwear and a prop. drawCharacter stacks these with the
 * head and face inside a round clip, so the same seed always produces the same bytes. A seed that
 * exactly equals a trade name also gets that trade's outfit.
 */
#include "character_avatar.h"

#include <spdlog/fmt/fmt.h>

#include <array>
#include <cstdint>

namespace quillmere::core {
namespace {

// Drawn on a 280 x 280 canvas: the head centred at (140, 125), shoulders
// from y 190 down to the bottom edge, all clipped to the round frame.

enum class Trade {
  // Every seed gets this value unless it matches a trade name exactly; it draws the plain shirt
  // with a neckline.
  kNone,
  kScientist,
  kDoctor,
  kConstructionWorker,
  kEngineer,
  kFarmer,
  kHomemaker,
  kPolice,
  kMilitary,
  kArtist,
  kMusician
};

// Each choice that the seed decides; outfitFor and the drawing functions read nothing else.
struct Look {
  std::string_view background;
  std::string_view skin;
  std::string_view hair;
  int hair_style;  // 0 short, 1 long, 2 bun, 3 curly, 4 bald
  int eyes;        // 0 dots, 1 happy arcs, 2 wink
  int mouth;       // 0 smile, 1 open smile, 2 calm
  std::string_view shirt;
  bool glasses;
  Trade trade;
};

// The palettes hold hex digits without "#", which the drawing code adds. Each array's size is the
// modulus Picker::from uses, so resizing one changes the picks for existing seeds.
constexpr std::array<std::string_view, 8> kBackgrounds{"b6e3f4", "c0aede", "d1d4f9", "ffd5dc",
                                                       "ffdfbf", "c7f0d8", "f9e7a8", "e2e8f0"};
constexpr std::array<std::string_view, 6> kSkins{"ffdbb4", "edb98a", "d08b5b",
                                                 "ae5d29", "8d5524", "614335"};
constexpr std::array<std::string_view, 6> kHairs{"2c1b18", "4a312c", "a55728",
                                                 "d6b370", "b58143", "c93305"};
constexpr std::array<std::string_view, 8> kShirts{"264653", "2a9d8f", "e76f51", "3c4f76",
                                                  "8e5572", "5b8e7d", "d62828", "6d597a"};

struct TradeSeed {
  std::string_view seed;
  Trade trade;
};
// Seeds are matched in full and by case: "Doctor" gets the doctor outfit, while "doctor" and
// "Doctor1" do not.
constexpr std::array kTrades{TradeSeed{"Scientist", Trade::kScientist},
                             TradeSeed{"Doctor", Trade::kDoctor},
                             TradeSeed{"Construction-Worker", Trade::kConstructionWorker},
                             TradeSeed{"Engineer", Trade::kEngineer},
                             TradeSeed{"Farmer", Trade::kFarmer},
                             TradeSeed{"Homemaker", Trade::kHomemaker},
                             TradeSeed{"Police", Trade::kPolice},
                             TradeSeed{"Military", Trade::kMilitary},
                             TradeSeed{"Artist", Trade::kArtist},
                             TradeSeed{"Musician", Trade::kMusician}};

// FNV-1a over the seed's bytes, then a SplitMix64 stream for the choices, so
// every feature depends on the whole seed.
class Picker {
 public:
  // Each byte is folded into state_, so seeds that differ in one byte start different streams. An
  // empty seed leaves state_ at its starting value and still draws one fixed character.
  explicit Picker(std::string_view seed) {
    state_ = 1469598103934665603ULL;
    for (unsigned char c : seed) state_ = (state_ ^ c) * 1099511628211ULL;
  }
  // Each call advances state_ by a fixed step and scrambles the result, so the k-th value depends
  // only on the seed and k.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Returns 0..n-1 by remainder, so n must be positive or the modulo divides by zero.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // Picks an element by the next value modulo the array's size N, which is taken from the array
  // type.
  template <typename T, std::size_t N>
  T from(const std::array<T, N>& items) {
    return items[next() % N];
  }

 private:
  std::uint64_t state_;
};

Look lookFor(std::string_view seed) {
  Picker pick(seed);
  // Braced initialisers are evaluated in written order, so the picks always run as background,
  // skin, hair, hair style, eyes, mouth, shirt, glasses. Reordering or inserting a pick changes
  // every existing seed's avatar. Glasses appear when below(4) is 0, for about one seed in four.
  Look look{.background = pick.from(kBackgrounds),
            .skin = pick.from(kSkins),
            .hair = pick.from(kHairs),
            .hair_style = pick.below(5),
            .eyes = pick.below(3),
            .mouth = pick.below(3),
            .shirt = pick.from(kShirts),
            .glasses = pick.below(4) == 0,
            .trade = Trade::kNone};
  // Trade matching uses no picks, so a trade seed keeps the colours its hash gives and only its
  // outfit changes.
  for (const auto& [name, trade] : kTrades) {
    if (seed == name) look.trade = trade;
  }
  return look;
}

// Only long hair (style 1) has a part behind the head. It is drawn before the neck, clothes and
// head so that they cover it, leaving hair at the sides down to y 205.
std::string backHair(const Look& look) {
  if (look.hair_style != 1) return {};
  return fmt::format(
      R"svg(<path d="M80 125 C78 50 202 50 200 125 L206 205 L74 205 Z" fill="#{}"/>)svg",
      look.hair);
}

std::string topHair(const Look& look) {
  // Short and long hair share the same top. Bald, and any value outside 0..3, draws nothing.
  switch (look.hair_style) {
    case 0:
    case 1:
      return fmt::format(
          R"svg(<path d="M86 122 C82 58 198 58 194 122 C186 96 160 86 140 88 C116 88 94 98 86 122 Z" fill="#{}"/>)svg",
          look.hair);
    case 2:
      return fmt::format(
          R"svg(<circle cx="140" cy="60" r="20" fill="#{0}"/><path d="M86 120 C84 62 196 62 194 120 C182 94 98 94 86 120 Z" fill="#{0}"/>)svg",
          look.hair);
    // Seven curls sit at x 92, 108, …, 188. The outer pair is at cy 100, the next pair at cy 88
    // and the middle three at cy 82, so the curls follow the round top of the head.
    case 3: {
      std::string curls;
      for (int x = 92; x <= 188; x += 16) {
        curls += fmt::format(R"svg(<circle cx="{}" cy="{}" r="15" fill="#{}"/>)svg", x,
                             82 + (x == 92 || x == 188 ? 18 : (x == 108 || x == 172 ? 6 : 0)),
                             look.hair);
      }
      return curls;
    }
    default:
      return {};
  }
}

// Draws eyes, then brows (always), then the mouth, then glasses. The eyes are centred at (120,
// 126) and (160, 126), the same centres the glasses rings use.
std::string face(const Look& look) {
  std::string out;
  switch (look.eyes) {
    case 0:
      out +=
          R"svg(<circle cx="120" cy="126" r="6" fill="#2b2b2b"/><circle cx="160" cy="126" r="6" fill="#2b2b2b"/>)svg";
      break;
    case 1:
      out +=
          R"svg(<path d="M112 128 Q120 118 128 128 M152 128 Q160 118 168 128" stroke="#2b2b2b" stroke-width="4" fill="none" stroke-linecap="round"/>)svg";
      break;
    // Wink: the left eye is a dot and the right eye a short line.
    default:
      out +=
          R"svg(<circle cx="120" cy="126" r="6" fill="#2b2b2b"/><path d="M152 127 L168 127" stroke="#2b2b2b" stroke-width="4" stroke-linecap="round"/>)svg";
  }
  out +=
      R"svg(<path d="M110 110 L128 107 M152 107 L170 110" stroke="#3b2a22" stroke-width="4" stroke-linecap="round"/>)svg";
  switch (look.mouth) {
    case 0:
      out +=
          R"svg(<path d="M124 152 Q140 166 156 152" stroke="#7a2e2e" stroke-width="4" fill="none" stroke-linecap="round"/>)svg";
      break;
    case 1:
      out +=
          R"svg(<path d="M122 150 Q140 174 158 150 Z" fill="#7a2e2e"/><path d="M128 152 L152 152 L150 156 L130 156 Z" fill="#fff"/>)svg";
      break;
    default:
      out +=
          R"svg(<path d="M128 156 L152 156" stroke="#7a2e2e" stroke-width="4" stroke-linecap="round"/>)svg";
  }
  if (look.glasses) {
    out +=
        R"svg(<g fill="none" stroke="#333" stroke-width="3"><circle cx="120" cy="126" r="13"/><circle cx="160" cy="126" r="13"/><path d="M133 126 L147 126"/></g>)svg";
  }
  return out;
}

// Spans x 36..244 and reaches the canvas bottom at y 280. Its top at y 188 lies over the neck (y
// 160..196), and because the clothes are drawn after the neck, the shoulders hide its lower end.
constexpr std::string_view kShoulders = "M36 280 C36 214 84 188 140 188 C196 188 244 214 244 280 Z";

std::string body(std::string_view colour) {
  return fmt::format(R"svg(<path d="{}" fill="#{}"/>)svg", kShoulders, colour);
}

// A white coat over a coloured shirt, open at the collar.
std::string coat(std::string_view inner) {
  return body("f8f9fa") +
         fmt::format(R"svg(<path d="M116 190 L140 250 L164 190 Z" fill="#{}"/>)svg", inner) +
         R"svg(<path d="M116 190 L132 280 M164 190 L148 280" stroke="#ced4da" stroke-width="4"/>)svg";
}

// Everything below the face that marks the trade: clothes, headwear, prop.
struct Outfit {
  // The parts sit at different depths: clothes go under the head, while headwear and prop go over
  // the face. An empty string draws nothing.
  std::string clothes;
  std::string headwear;
  std::string prop;
};

Outfit outfitFor(const Look& look) {
  switch (look.trade) {
    case Trade::kScientist:
      return {
          coat("4dabf7"),
          R"svg(<rect x="98" y="86" width="84" height="22" rx="10" fill="#495057"/><circle cx="121" cy="97" r="9" fill="#a5d8ff"/><circle cx="159" cy="97" r="9" fill="#a5d8ff"/>)svg",
          R"svg(<path d="M208 196 L208 216 L188 256 L244 256 L224 216 L224 196 Z" fill="#e9ecef" stroke="#868e96" stroke-width="3"/><path d="M196 240 L236 240 L244 256 L188 256 Z" fill="#51cf66"/><circle cx="214" cy="232" r="4" fill="#51cf66"/>)svg"};
    case Trade::kDoctor:
      return {
          coat("74c0fc") +
              R"svg(<path d="M114 192 C104 236 176 236 166 192" stroke="#495057" stroke-width="5" fill="none"/><circle cx="140" cy="230" r="9" fill="#adb5bd" stroke="#495057" stroke-width="3"/>)svg",
          {},
          R"svg(<rect x="176" y="232" width="30" height="30" rx="4" fill="#fff" stroke="#dee2e6" stroke-width="2"/><path d="M191 238 L191 256 M182 247 L200 247" stroke="#e03131" stroke-width="6"/>)svg"};
    case Trade::kConstructionWorker:
      return {
          body("868e96") +
              R"svg(<path d="M60 222 C80 196 112 190 122 190 L122 280 L48 280 Z M218 222 C200 196 168 190 158 190 L158 280 L232 280 Z" fill="#fd7e14"/><path d="M52 246 L122 246 M158 246 L228 246" stroke="#ffe066" stroke-width="10"/>)svg",
          R"svg(<path d="M84 104 C84 50 196 50 196 104 Z" fill="#fcc419"/><rect x="74" y="100" width="132" height="12" rx="6" fill="#fab005"/><rect x="134" y="56" width="12" height="46" rx="5" fill="#fab005"/>)svg",
          {}};
    case Trade::kEngineer:
      return {
          body("1c7ed6") +
              R"svg(<path d="M120 190 L140 212 L160 190" stroke="#fff" stroke-width="5" fill="none"/><rect x="164" y="224" width="30" height="26" rx="3" fill="#1864ab"/><circle cx="96" cy="236" r="12" fill="#fab005"/><circle cx="96" cy="236" r="5" fill="#1c7ed6"/>)svg",
          R"svg(<g fill="none" stroke="#212529" stroke-width="4"><rect x="104" y="114" width="30" height="24" rx="6"/><rect x="146" y="114" width="30" height="24" rx="6"/><path d="M134 124 L146 124"/></g>)svg",
          R"svg(<g transform="rotate(-35 222 236)"><rect x="216" y="206" width="12" height="60" rx="5" fill="#868e96"/><path d="M206 206 C206 188 238 188 238 206 L230 206 L230 196 L214 196 L214 206 Z" fill="#868e96"/></g>)svg"};
    case Trade::kFarmer:
      return {
          body("c92a2a") +
              R"svg(<path d="M36 232 L244 232 M36 258 L244 258 M92 196 L92 280 M188 196 L188 280" stroke="#a61e1e" stroke-width="6"/><rect x="100" y="222" width="80" height="58" fill="#3b5bdb"/><path d="M100 224 L90 190 M180 224 L190 190" stroke="#3b5bdb" stroke-width="12"/><circle cx="110" cy="232" r="4" fill="#fcc419"/><circle cx="170" cy="232" r="4" fill="#fcc419"/>)svg",
          R"svg(<ellipse cx="140" cy="96" rx="84" ry="14" fill="#e9c46a"/><path d="M98 96 C98 52 182 52 182 96 Z" fill="#e9c46a"/><rect x="98" y="84" width="84" height="10" fill="#b08930"/>)svg",
          R"svg(<path d="M222 280 L222 196" stroke="#b08930" stroke-width="4"/><g fill="#e9c46a"><ellipse cx="216" cy="204" rx="5" ry="9"/><ellipse cx="228" cy="204" rx="5" ry="9"/><ellipse cx="216" cy="222" rx="5" ry="9"/><ellipse cx="228" cy="222" rx="5" ry="9"/><ellipse cx="222" cy="190" rx="5" ry="9"/></g>)svg"};
    // The only trade whose clothes use the seed's shirt colour; every other trade uses fixed
    // colours and ignores look.shirt.
    case Trade::kHomemaker:
      return {
          body(look.shirt) +
              R"svg(<path d="M104 196 L176 196 L184 280 L96 280 Z" fill="#fff0f6" stroke="#f783ac" stroke-width="3"/><path d="M104 196 L92 188 M176 196 L188 188" stroke="#f783ac" stroke-width="4"/><path d="M140 252 C130 240 118 250 140 266 C162 250 150 240 140 252 Z" fill="#f06595"/>)svg",
          R"svg(<path d="M82 112 C78 52 202 52 198 112 C186 84 94 84 82 112 Z" fill="#e64980"/><circle cx="196" cy="108" r="8" fill="#e64980"/>)svg",
          R"svg(<g transform="rotate(20 220 230)"><rect x="216" y="212" width="8" height="60" rx="4" fill="#b08930"/><ellipse cx="220" cy="204" rx="14" ry="18" fill="#b08930"/></g>)svg"};
    case Trade::kPolice:
      return {
          body("1b2a4a") +
              R"svg(<path d="M128 190 L140 204 L152 190 Z" fill="#dee2e6"/><path d="M136 204 L144 204 L148 246 L140 256 L132 246 Z" fill="#0b1a33"/><path d="M182 220 L186 230 L197 230 L188 237 L191 248 L182 241 L173 248 L176 237 L167 230 L178 230 Z" fill="#fcc419"/>)svg",
          R"svg(<path d="M86 104 C86 60 194 60 194 104 Z" fill="#1b2a4a"/><path d="M80 102 L200 102 L196 114 L84 114 Z" fill="#0b1a33"/><path d="M108 114 Q140 128 172 114 Z" fill="#0b1a33"/><circle cx="140" cy="84" r="9" fill="#fcc419"/>)svg",
          {}};
    case Trade::kMilitary:
      return {
          body("5c6b3a") +
              R"svg(<g fill="#3f4a26"><ellipse cx="80" cy="236" rx="16" ry="9"/><ellipse cx="200" cy="250" rx="18" ry="10"/><ellipse cx="150" cy="262" rx="14" ry="8"/><ellipse cx="110" cy="212" rx="12" ry="7"/></g><g fill="#8a9a5b"><ellipse cx="178" cy="218" rx="12" ry="7"/><ellipse cx="104" cy="262" rx="14" ry="8"/></g><path d="M128 192 L140 230 L152 192" stroke="#adb5bd" stroke-width="2" fill="none"/><rect x="134" y="228" width="12" height="16" rx="3" fill="#ced4da"/>)svg",
          R"svg(<path d="M80 110 C80 44 200 44 200 110 Z" fill="#5c6b3a"/><rect x="74" y="104" width="132" height="12" rx="6" fill="#3f4a26"/><ellipse cx="116" cy="78" rx="12" ry="6" fill="#3f4a26"/><ellipse cx="166" cy="70" rx="10" ry="5" fill="#8a9a5b"/>)svg",
          {}};
    case Trade::kArtist:
      return {
          body("f1f3f5") +
              R"svg(<g><circle cx="90" cy="236" r="7" fill="#e03131"/><circle cx="186" cy="224" r="6" fill="#1c7ed6"/><circle cx="120" cy="262" r="8" fill="#fab005"/><circle cx="170" cy="260" r="5" fill="#37b24d"/></g><path d="M124 190 Q140 206 156 190" stroke="#212529" stroke-width="6" fill="none"/>)svg",
          R"svg(<ellipse cx="132" cy="80" rx="60" ry="20" fill="#212529" transform="rotate(-10 132 80)"/><rect x="134" y="52" width="6" height="12" rx="3" fill="#212529"/>)svg",
          R"svg(<path d="M180 236 C180 206 250 206 252 236 C254 262 226 268 214 256 C206 248 196 262 186 256 C180 252 180 244 180 236 Z" fill="#e9c46a"/><circle cx="200" cy="226" r="6" fill="#e03131"/><circle cx="220" cy="220" r="6" fill="#1c7ed6"/><circle cx="238" cy="232" r="6" fill="#37b24d"/><circle cx="226" cy="248" r="5" fill="#7048e8"/>)svg"};
    case Trade::kMusician:
      return {
          body("212529") +
              R"svg(<path d="M132 226 L132 256 M132 226 L152 220 L152 250" stroke="#fcc419" stroke-width="4" fill="none"/><circle cx="127" cy="256" r="6" fill="#fcc419"/><circle cx="147" cy="250" r="6" fill="#fcc419"/>)svg",
          R"svg(<path d="M84 128 C80 48 200 48 196 128" stroke="#343a40" stroke-width="10" fill="none"/><rect x="72" y="112" width="22" height="36" rx="10" fill="#e03131"/><rect x="186" y="112" width="22" height="36" rx="10" fill="#e03131"/>)svg",
          R"svg(<path d="M214 250 L214 200 L244 192 L244 240" stroke="#7048e8" stroke-width="6" fill="none"/><circle cx="206" cy="250" r="10" fill="#7048e8"/><circle cx="236" cy="240" r="10" fill="#7048e8"/>)svg"};
    // Leaves the switch and falls through to the plain outfit below.
    case Trade::kNone:
      break;
  }
  // Plain shirt plus a skin-coloured curve at the collar that joins the neck to the shirt.
  return {body(look.shirt) +
              fmt::format(R"svg(<path d="M118 190 Q140 214 162 190" fill="#{}"/>)svg", look.skin),
          {},
          {}};
}

}  // namespace

// The append order is the depth order: background, back hair, neck, clothes, ears and head, top
// hair, face, headwear, prop. Each layer covers the ones before it.
std::string drawCharacter(std::string_view seed) {
  auto look = lookFor(seed);
  auto outfit = outfitFor(look);
  std::string svg =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="280" height="280" viewBox="0 0 280 280">)svg"
      R"svg(<clipPath id="frame"><circle cx="140" cy="140" r="140"/></clipPath>)svg";
  // The background circle is drawn outside the clip group because it already fills the frame
  // exactly.
  svg += fmt::format(R"svg(<circle cx="140" cy="140" r="140" fill="#{}"/>)svg", look.background);
  // Everything from here on is clipped to the circle of radius 140, so shoulders and props past
  // the edge are cut off.
  svg += R"svg(<g clip-path="url(#frame)">)svg";
  svg += backHair(look);
  svg += fmt::format(R"svg(<rect x="122" y="160" width="36" height="36" rx="10" fill="#{}"/>)svg",
                     look.skin);
  svg += outfit.clothes;
  // The ears at x 88 and 192 sit on the edges of the head ellipse (140 ± 52). They are drawn
  // first, so the head hides their inner halves.
  svg += fmt::format(
      R"svg(<circle cx="88" cy="128" r="11" fill="#{0}"/><circle cx="192" cy="128" r="11" fill="#{0}"/>)svg"
      R"svg(<ellipse cx="140" cy="126" rx="52" ry="58" fill="#{0}"/>)svg",
      look.skin);
  // The top hair comes after the head so that it covers the head's upper edge.
  svg += topHair(look);
  svg += face(look);
  // Headwear comes after the face, so hats and goggles cover the hair, brows and eyes beneath
  // them.
  svg += outfit.headwear;
  svg += outfit.prop;
  svg += "</g></svg>";
  return svg;
}

}  // namespace quillmere::core
